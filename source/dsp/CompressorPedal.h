#pragma once

#include "DspHelpers.h"
#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Feed-forward compressor with one detector for both channels: Amount sets the threshold
// (with an automatic make-up that grows as it falls), Release the release time; ratio,
// attack, knee and extra make-up on the extra controls.
class CompressorPedal final : public Pedal
{
public:
    struct Variant
    {
        float ratio;
        float kneeDb;
        float attackMs;
        float sidechainHighPass; // Hz; 0 = the detector hears the full range
        float rmsMs;             // 0 = peak detector
        bool optoRelease;        // release speeds up with the reduction
        bool grit;               // a soft saturation after the gain
    };

    static constexpr int numVariants = 4;

    // The row of index clamped to 0..3.
    static const Variant& variant (int index) noexcept;

    explicit CompressorPedal (int variantIndex);

    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;
    void setExtraControls (const float* values) override;
    float getReduction() override { return reductionDb; }

private:
    const Variant* row;
    float ratio, kneeDb, attackMs;
    float makeupDb = 0.0f;
    float reductionDb = 0.0f;
    double sampleRate = 48000.0;
    OnePole sidechainHighPass[2];
    float meanSquare = 0.0f;
    float envelopeDb = 0.0f;
    // Block coefficients, worked out again only when their inputs move.
    CachedCoefficient attackCoefficient, releaseCoefficient, rmsCoefficient;
    float releaseKnobUsed = -1.0f;
    float releaseMs = 30.0f;
    Smoother threshold;
};
} // namespace trov::dsp
