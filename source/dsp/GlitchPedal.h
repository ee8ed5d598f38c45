#pragma once

#include "Filters.h"
#include "Pedal.h"

#include <cmath>
#include <vector>

namespace trov::dsp
{
// Bit-level corruption: the 11-bit magnitude of each sample is xor-ed with that of the
// same channel up to 3 ms earlier (the Gap knob).
class GlitchPedal : public Pedal
{
public:
    void allocate (double maxRate, int maxBlock) override;
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

    // Floats in each ring; 0 until allocate().
    int ringSize() const noexcept { return (int) rings[0].size(); }

    // The delay in samples the Gap knob asks for at the rate, before the ring limits it.
    static int gapDelay (float gap, double rate) noexcept;

    // Both inputs within +-1: the xor of their magnitudes in steps of 1/2047, signed
    // negative when the two signs differ, at half level.
    static float combine (float delayed, float current) noexcept
    {
        const int bits = toSteps (delayed) ^ toSteps (current);
        const float sign = (delayed < 0.0f) == (current < 0.0f) ? 1.0f : -1.0f;
        return (float) bits * sign / 2047.0f * 0.5f;
    }

private:
    // |v| * 2047 rounded to the nearest integer, ties to even: adding 1.5 * 2^23 leaves no
    // fraction bits, so the addition itself rounds (|v| <= 1 keeps the sum below 2^24).
    static int toSteps (float v) noexcept
    {
        const float magic = 12582912.0f;
        return (int) ((std::fabs (v) * 2047.0f + magic) - magic);
    }

    double sampleRate = 48000.0;
    Smoother gain;
    std::vector<float> rings[2];
    int mask = 15;
    int writePosition = 0;
};
} // namespace trov::dsp
