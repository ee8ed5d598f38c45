#include "FilterPedal.h"

#include "DspHelpers.h"

#include <cmath>

namespace trov::dsp
{
void FilterPedal::prepare (double rate)
{
    sampleRate = rate;
    cutoff.coefficient = damping.coefficient = smoothingCoefficient (rate);
    cutoffDesigned = dampingDesigned = -1.0f;
}

void FilterPedal::reset()
{
    cutoff.first = damping.first = true;
    filter.clearState();
}

void FilterPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    const float q = 0.7071f * std::pow (10.0f / 0.7071f, d);
    damping.setTarget (1.0f / q);
    cutoff.setTarget (60.0f * std::pow (300.0f, c));

    for (int i = 0; i < numSamples; ++i)
    {
        // Follows the smoothed values sample by sample, so that cutoff and resonance glide
        // without steps; the tangent is skipped while they stand still.
        const float f = cutoff.next();
        const float k = damping.next();
        if (f != cutoffDesigned || k != dampingDesigned)
        {
            cutoffDesigned = f;
            dampingDesigned = k;
            svfCoefficients (filter, f, k, sampleRate);
        }
        left[i] = filter.process (left[i], 0).low;
        right[i] = filter.process (right[i], 1).low;
    }
}
} // namespace trov::dsp
