/*
 * Distorts two channels in place, each through its own high-pass, gain, bandwidth limit, slew
 * limiter, clipper and tone low-pass. The gain and slew smoothers advance once per sample and
 * serve both channels. prepare must run before process, since it sets the rate and the fixed
 * filters.
 */
#include "RodentPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
void RodentPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = slew.coefficient = smoothingCoefficient (rate);
    for (int ch = 0; ch < 2; ++ch)
    {
        onePoleCoefficient (inputHighPass[ch], 55.0f, rate);
        onePoleCoefficient (toneLowPass[ch], 7500.0f, rate);
    }
    // No real bandwidth is negative, so the next process call has to compute the coefficients for
    // the new rate.
    gainBandwidthFrequency = -1.0f;
}

void RodentPedal::reset()
{
    gain.first = slew.first = true;
    for (int ch = 0; ch < 2; ++ch)
    {
        inputHighPass[ch].state = gainBandwidth[ch].state = toneLowPass[ch].state = 0.0f;
        slewOutput[ch] = slewInput[ch] = clipInput[ch] = 0.0f;
    }
}

void RodentPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    const float d = clamp01 (drive);
    const float c = clamp01 (character);

    // Runs from 6 dB to 60 dB; drive 0.5 gives 33 dB, a factor of about 45.
    const float targetGain = decibelsToGain (6.0f + 54.0f * d);
    gain.setTarget (targetGain);
    // Slew rate in full-scale units per second: 90000 at Slew 0 down to 1200 at Slew 1.
    slew.setTarget (90000.0f * std::pow (1.0f / 75.0f, c));

    // A fixed gain-bandwidth product of 2 MHz, held inside the audible range.
    const float bandwidth = std::clamp (2000000.0f / targetGain, 2000.0f, 20000.0f);
    // Recomputes only after a change of more than 0.5 Hz. A gain of 1000 gives 2000 Hz; gains of
    // 100 or less stay at 20 kHz.
    if (std::fabs (bandwidth - gainBandwidthFrequency) > 0.5f)
    {
        gainBandwidthFrequency = bandwidth;
        onePoleCoefficient (gainBandwidth[0], bandwidth, sampleRate);
        onePoleCoefficient (gainBandwidth[1], bandwidth, sampleRate);
    }

    // Turns the slew rate into a limit per sample: at 48 kHz, 90000 allows 1.875 and 1200 only
    // 0.025.
    const float step = (float) (1.0 / sampleRate);
    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        const float maxStep = slew.next() * step;

        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            const float h = x - inputHighPass[ch].lowPass (x);
            const float w = gainBandwidth[ch].lowPass (h * g);

            const float a = slewStep (slewOutput[ch], slewInput[ch], w, maxStep);
            slewOutput[ch] = a;
            slewInput[ch] = w;

            const float q = clipInput[ch];
            // Outputs the average of the clipped line from the previous input to this one, which
            // softens the corner that causes aliasing. From 0.5 to 2 that is 1.375 / 1.5, about
            // 0.92. Nearly equal inputs would divide by almost zero, so their clamped midpoint is
            // used.
            const float y = std::fabs (a - q) > 0.0001f
                                ? (clipAntiderivative (a) - clipAntiderivative (q)) / (a - q)
                                : std::clamp (0.5f * (q + a), -1.0f, 1.0f);
            clipInput[ch] = a;

            channels[ch][i] = 0.42f * toneLowPass[ch].lowPass (y);
        }
    }
}
} // namespace trov::dsp
