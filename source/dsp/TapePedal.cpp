#include "TapePedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
void TapePedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = wear.coefficient = smoothingCoefficient (rate);
    onePoleCoefficient (envelope[0], 30.0f, rate);
    onePoleCoefficient (envelope[1], 30.0f, rate);
    designBiquad (bump, peak, 75.0, 0.9, 2.0, rate);
}

void TapePedal::reset()
{
    gain.first = wear.first = true;
    bump.clearState();
    for (int ch = 0; ch < 2; ++ch)
        treble[ch].state = envelope[ch].state = 0.0f;
}

void TapePedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (24.0f * d));
    wear.setTarget (c);

    // The treble corner runs from 18 kHz down to 2.5 kHz as k goes from 0 to 1.
    const float cornerRatio = 2500.0f / 18000.0f;
    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        const float w = wear.next();
        const float r = std::sqrt (g);

        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            const float u = g * bump.process (x, ch);
            const float s = u / std::sqrt (1.0f + u * u);
            const float e = envelope[ch].lowPass (std::fabs (s));
            const float k = std::clamp (0.5f * e + 0.65f * w, 0.0f, 1.0f);
            onePoleCoefficient (treble[ch], 18000.0f * std::pow (cornerRatio, k), sampleRate);
            channels[ch][i] = treble[ch].lowPass (s) / r;
        }
    }
}
} // namespace trov::dsp
