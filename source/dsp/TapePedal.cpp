#include "TapePedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
TapePedal::TapePedal()
{
    designTrebleTable();
}

// The corner runs from 18 kHz down to 2.5 kHz as k goes from 0 to 1. It moves with the
// envelope on every sample of each channel, so its tangent comes from a table made here.
void TapePedal::designTrebleTable()
{
    for (int i = 0; i <= trebleSteps; ++i)
    {
        OnePole corner;
        const float k = (float) i / (float) trebleSteps;
        onePoleCoefficient (corner, 18000.0f * std::pow (2500.0f / 18000.0f, k), sampleRate);
        trebleTable[i] = corner.coefficient;
    }
}

// Linear between the grid points: the corner frequency it gives is within 2e-5 of the
// exact one (relative) at any rate, a response error below 0.0002 dB.
float TapePedal::trebleCoefficient (float k) const noexcept
{
    const float position = clamp01 (k) * (float) trebleSteps;
    const int index = std::min ((int) position, trebleSteps - 1);
    const float fraction = position - (float) index;
    return trebleTable[index] + (trebleTable[index + 1] - trebleTable[index]) * fraction;
}

void TapePedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = wear.coefficient = smoothingCoefficient (rate);
    onePoleCoefficient (envelope[0], 30.0f, rate);
    onePoleCoefficient (envelope[1], 30.0f, rate);
    designBiquad (bump, peak, 75.0, 0.9, 2.0, rate);
    designTrebleTable();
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
            treble[ch].coefficient = trebleCoefficient (0.5f * e + 0.65f * w);
            channels[ch][i] = treble[ch].lowPass (s) / r;
        }
    }
}
} // namespace trov::dsp
