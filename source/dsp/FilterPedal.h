#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Resonant low-pass: Reso from a Butterworth Q of 0.7071 up to 10, Cutoff 60 Hz to 18 kHz.
class FilterPedal : public Pedal
{
public:
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    double sampleRate = 48000.0;
    Smoother cutoff, damping;
    Svf filter;
    float cutoffDesigned = -1.0f, dampingDesigned = -1.0f; // what filter holds; -1 after prepare
};
} // namespace trov::dsp
