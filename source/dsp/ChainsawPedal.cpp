/*
 * Distorts the sound in two steps, a soft tanh and a hard clip, then shapes it with four peak
 * filters and a low-pass. process smooths the second knob once per call and has designTeeth
 * rebuild the peaks when it has moved. prepare must run before the first process call, because it
 * sets the filter and smoothing coefficients.
 */
#include "ChainsawPedal.h"

#include "DspHelpers.h"
#include "FastMath.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
void ChainsawPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = smoothingCoefficient (rate);
    for (int ch = 0; ch < 2; ++ch)
    {
        onePoleCoefficient (inputHighPass[ch], 90.0f, rate);
        onePoleCoefficient (fizz[ch], 9000.0f, rate);
        onePoleCoefficient (outputLowPass[ch], 9500.0f, rate);
    }
    // The knob never goes below 0, so -1 forces a new design at the current rate.
    teethDesigned = -1.0f;
}

void ChainsawPedal::reset()
{
    gain.first = true;
    for (int ch = 0; ch < 2; ++ch)
        inputHighPass[ch].state = fizz[ch].state = outputLowPass[ch].state = 0.0f;
    for (auto& peakFilter : teeth)
        peakFilter.clearState();
    teethFirst = true;
    teethDesigned = -1.0f;
}

// At 0 all four peaks are flat and the output scale is 0.42. At 1 the gains are the full figures
// and the scale falls to 0.42 / 3.2, about 0.13.
void ChainsawPedal::designTeeth (float amount)
{
    teethDesigned = amount;
    designBiquad (teeth[0], BiquadType::peak, 95.0, 0.9, 13.0 * amount, sampleRate);
    designBiquad (teeth[1], BiquadType::peak, 420.0, 1.0, -7.0 * amount, sampleRate);
    designBiquad (teeth[2], BiquadType::peak, 1150.0, 1.3, 17.0 * amount, sampleRate);
    designBiquad (teeth[3], BiquadType::peak, 3100.0, 1.0, 9.0 * amount, sampleRate);
    outputScale = 0.42f / (1.0f + 2.2f * amount);
}

void ChainsawPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    // A negative count would make the block smoothing below overshoot.
    if (numSamples <= 0)
        return;

    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (20.0f + 36.0f * d));

    // Teeth is smoothed once per block, so the four peaks are redesigned only while it moves.
    const float amount = teethFirst ? c : blockSmooth (teethAmount, c, numSamples, sampleRate, 0.005);
    teethAmount = amount;
    teethFirst = false;
    if (std::fabs (amount - teethDesigned) > 0.0001f)
        designTeeth (amount);

    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        // Taken once per sample outside the channel loop, so both channels get the same gain and
        // the glide keeps its speed.
        const float g = gain.next();
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            // Subtracting the low-passed signal leaves a 90 Hz high-pass.
            const float h = x - inputHighPass[ch].lowPass (x);
            const float v = fizz[ch].lowPass (fastTanh (0.25f * g * h));
            // The factor 4 undoes the 0.25 above, so quiet signals see the gain g as it is.
            // Clipping begins where v reaches 0.25 either way.
            float w = std::clamp (4.0f * v, -1.0f, 1.0f);
            for (auto& peakFilter : teeth)
                w = peakFilter.process (w, ch);
            channels[ch][i] = outputScale * outputLowPass[ch].lowPass (w);
        }
    }
}
} // namespace trov::dsp
