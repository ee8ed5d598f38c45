#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Tape saturation: a low bump, a soft curve, and treble that falls as the level and the
// Wear knob rise.
class TapePedal : public Pedal
{
public:
    TapePedal();

    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    // The treble coefficient as a function of k (0..1), on a grid of trebleSteps intervals.
    static constexpr int trebleSteps = 256;
    void designTrebleTable();
    float trebleCoefficient (float k) const noexcept;

    double sampleRate = 48000.0;
    Smoother gain, wear;
    OnePole treble[2], envelope[2];
    Biquad bump;
    float trebleTable[trebleSteps + 1] {};
};
} // namespace trov::dsp
