#include "WarmPedal.h"

#include "DspHelpers.h"

#include <cmath>

namespace trov::dsp
{
void WarmPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = tone.coefficient = smoothingCoefficient (rate);
    for (int ch = 0; ch < 2; ++ch)
    {
        onePoleCoefficient (lowSplit[ch], 250.0f, rate);
        onePoleCoefficient (smoothing[ch], 5500.0f, rate);
    }
}

void WarmPedal::reset()
{
    gain.first = tone.first = true;
    for (int ch = 0; ch < 2; ++ch)
        lowSplit[ch].state = smoothing[ch].state = toneFilter[ch].state = 0.0f;
}

void WarmPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (6.0f + 36.0f * d));
    tone.setTarget (900.0f * std::pow (10.0f, c));

    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        // Recomputed every sample so that a moving Tone glides without zipper noise;
        // both channels share the value.
        onePoleCoefficient (toneFilter[0], tone.next(), sampleRate);
        toneFilter[1].coefficient = toneFilter[0].coefficient;

        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            const float low = lowSplit[ch].lowPass (x);
            const float s = smoothing[ch].lowPass (std::tanh ((x - low) * g));
            channels[ch][i] = 0.55f * toneFilter[ch].lowPass (0.5f * x + s);
        }
    }
}
} // namespace trov::dsp
