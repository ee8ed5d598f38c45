#pragma once

#include "DspHelpers.h"
#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Peak limiter and clipper: Gain drives the input against the Ceiling (the one extra
// control); Release sets the release, or in the clip mode how soft the clip is.
class LimiterPedal final : public Pedal
{
public:
    enum Mode
    {
        limit = 0,
        maximize = 1,
        clip = 2,
        vintage = 3
    };

    // A mode outside 0..3 runs as the plain limiter.
    explicit LimiterPedal (int modeNumber);

    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;
    void setExtraControls (const float* values) override;
    float getReduction() override { return reductionDb; }

private:
    void processClip (float* left, float* right, int numSamples, float ceilingGain, float& minGain);
    void processLimit (float* left, float* right, int numSamples, float ceilingGain, float release, float& minGain);

    int mode;
    double sampleRate = 48000.0;
    Smoother gain, softness;
    float limitGain = 1.0f;
    float ceiling = 0.89125f; // -1 dB
    float reductionDb = 0.0f;
};
} // namespace trov::dsp
