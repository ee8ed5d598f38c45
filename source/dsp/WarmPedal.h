#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Soft overdrive of everything above 250 Hz; the lows stay clean underneath.
class WarmPedal : public Pedal
{
public:
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    double sampleRate = 48000.0;
    Smoother gain, tone;
    OnePole lowSplit[2], smoothing[2], toneFilter[2];
    float toneDesigned = -1.0f; // the Tone frequency toneFilter holds; -1 after prepare
};
} // namespace trov::dsp
