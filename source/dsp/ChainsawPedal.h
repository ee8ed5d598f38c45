#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Hard fuzz. The Teeth knob blends in a voicing of three boosts and a 420 Hz cut after the
// clip, with the output scaled down as the boosts grow.
class ChainsawPedal : public Pedal
{
public:
    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    void designTeeth (float amount);

    double sampleRate = 48000.0;
    Smoother gain;
    OnePole inputHighPass[2], fizz[2], outputLowPass[2];
    Biquad teeth[4];
    float teethDesigned = -1.0f;
    float teethAmount = 0.0f;
    float outputScale = 0.42f;
    bool teethFirst = true;
};
} // namespace trov::dsp
