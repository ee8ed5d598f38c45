#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Sine wavefolder: up to six folds, crossfading smoothly between whole numbers of them.
class FoldPedal : public Pedal
{
public:
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    double sampleRate = 48000.0;
    Smoother gain, folds;
    OnePole dcBlock[2];
};
} // namespace trov::dsp
