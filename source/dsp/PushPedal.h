#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Clean boost with a presence peak that Drive raises and Freq tunes. At Drive 0 it passes
// the signal unchanged.
class PushPedal : public Pedal
{
public:
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    double sampleRate = 48000.0;
    Smoother gain;
    Biquad peak;
    float designedDrive = -1.0f, designedFrequency = -1.0f;
    float blockDrive = 0.0f, blockFrequency = 0.0f;
    bool blockFirst = true;
};
} // namespace trov::dsp
