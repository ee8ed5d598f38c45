/*
 * Boosts both channels by up to 12 dB and passes them through one tunable peak filter. The gain
 * glides per sample, while the filter follows knob values smoothed once per block.
 */
#include "PushPedal.h"

#include "DspHelpers.h"

#include <cmath>

namespace trov::dsp
{
void PushPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = smoothingCoefficient (rate);
    // Knob values lie in 0..1, so -1 forces the next block to design the peak for the new rate.
    designedDrive = designedFrequency = -1.0f;
}

void PushPedal::reset()
{
    gain.first = true;
    peak.clearState();
    blockFirst = true;
    designedDrive = designedFrequency = -1.0f;
}

void PushPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    // A negative count would make the block smoothing below overshoot.
    if (numSamples <= 0)
        return;

    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (12.0f * d));

    // The peak follows block-smoothed knobs and is redesigned only while they move.
    if (blockFirst)
    {
        blockDrive = d;
        blockFrequency = c;
        blockFirst = false;
    }
    blockDrive = blockSmooth (blockDrive, d, numSamples, sampleRate, 0.005);
    blockFrequency = blockSmooth (blockFrequency, c, numSamples, sampleRate, 0.005);

    // Comparing with the last designed values, not the previous block's, lets a slow drift add up
    // until it triggers a redesign.
    if (std::fabs (blockDrive - designedDrive) > 0.0001f || std::fabs (blockFrequency - designedFrequency) > 0.0001f)
    {
        designedDrive = blockDrive;
        designedFrequency = blockFrequency;
        // Equal knob steps give equal ratios: 0 is 150 Hz, 0.5 about 866 Hz and 1 is 5000 Hz.
        const double frequency = 150.0 * std::pow (5000.0 / 150.0, (double) clamp01 (blockFrequency));
        designBiquad (peak, BiquadType::peak, frequency, 1.4, 18.0 * blockDrive, sampleRate);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        left[i] = g * peak.process (left[i], 0);
        right[i] = g * peak.process (right[i], 1);
    }
}
} // namespace trov::dsp
