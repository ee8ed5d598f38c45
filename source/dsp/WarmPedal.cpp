/*
 * Overdrives the part of each channel above 250 Hz and mixes it with the dry signal before a tone
 * low-pass. Gain and tone are smoothed once per sample and shared, while filter states are kept
 * per channel. prepare must come before process, as it sets the coefficients for the rate.
 */
#include "WarmPedal.h"

#include "DspHelpers.h"
#include "FastMath.h"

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
    // Tone is never below 900 Hz, so -1 forces a design on the first sample.
    toneDesigned = -1.0f;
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
    // 6 to 42 dB; the middle is 24 dB, a factor of about 15.8.
    gain.setTarget (decibelsToGain (6.0f + 36.0f * d));
    tone.setTarget (900.0f * std::pow (10.0f, c));

    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        // Follows the smoothed Tone sample by sample, so a moving Tone glides without zipper
        // noise; the tangent is skipped while the value stands still.
        const float t = tone.next();
        if (t != toneDesigned)
        {
            toneDesigned = t;
            onePoleCoefficient (toneFilter[0], t, sampleRate);
            toneFilter[1].coefficient = toneFilter[0].coefficient;
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            const float low = lowSplit[ch].lowPass (x);
            const float s = smoothing[ch].lowPass (fastTanh ((x - low) * g));
            // The dry half brings back the lows that were removed ahead of the tanh.
            channels[ch][i] = 0.55f * toneFilter[ch].lowPass (0.5f * x + s);
        }
    }
}
} // namespace trov::dsp
