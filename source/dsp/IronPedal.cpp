/*
 * Splits each channel with three cascaded one-pole low-passes, saturates the low part and adds it
 * back to the remainder. Drive and Core set smoother targets once per block, and both channels
 * then share the smoothed values sample by sample. prepare() comes first, because it sets the
 * smoothing coefficients for the rate.
 */
#include "IronPedal.h"

#include "DspHelpers.h"
#include "FastMath.h"

#include <cmath>

namespace trov::dsp
{
void IronPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = core.coefficient = smoothingCoefficient (rate);
    // No corner is negative, so the first sample after a rate change redesigns the stages.
    coreDesigned = -1.0f;
}

void IronPedal::reset()
{
    gain.first = core.first = true;
    for (auto& channel : stages)
        for (auto& stage : channel)
            stage.state = 0.0f;
}

void IronPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (26.0f * d));
    // 60 Hz at 0, 500 Hz at 1, about 173 Hz at 0.5.
    core.setTarget (60.0f * std::pow (500.0f / 60.0f, c));

    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        // All six stages share one corner that follows the smoothed Core sample by sample, so
        // it glides smoothly; the tangent is skipped while the value stands still.
        const float f = core.next();
        if (f != coreDesigned)
        {
            coreDesigned = f;
            OnePole corner;
            onePoleCoefficient (corner, f, sampleRate);
            for (auto& channel : stages)
                for (auto& stage : channel)
                    stage.coefficient = corner.coefficient;
        }
        const float r = std::sqrt (g);

        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            float low = x;
            for (auto& stage : stages[ch])
                low = stage.lowPass (low);
            // Quiet lows rise by sqrt(g) while loud ones level off near 1/sqrt(g).
            channels[ch][i] = (x - low) + fastTanh (g * low) * r / g;
        }
    }
}
} // namespace trov::dsp
