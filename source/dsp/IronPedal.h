#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Transformer-style saturation of the band below Core; everything above it passes clean.
class IronPedal : public Pedal
{
public:
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    double sampleRate = 48000.0;
    Smoother gain, core;
    OnePole stages[2][3];
    float coreDesigned = -1.0f; // the Core frequency the stages hold; -1 after prepare
};
} // namespace trov::dsp
