#pragma once

#include "DspHelpers.h"
#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// Three-band equaliser: Low and Mid on the knobs, High on the slot's Level knob, the
// bands' frequencies and the Mid Q on the extra controls.
class EqPedal final : public Pedal
{
public:
    struct Variant
    {
        float lowFrequency;
        float midFrequency;
        float midQ;
        float highFrequency;
        bool lowIsPeak;  // a peak (Q 1) instead of a shelf
        bool highIsPeak;
        float gainRange; // dB the Low and Mid knobs reach at their ends
    };

    static constexpr int numVariants = 4;

    // The row of index clamped to 0..3.
    static const Variant& variant (int index) noexcept;

    explicit EqPedal (int variantIndex);

    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;
    void setLevel (float dB) override;
    void setExtraControls (const float* values) override;

private:
    void designBands();
    void filterBlock (float* left, float* right, int numSamples) noexcept;

    const Variant* row;
    float lowFrequency, midFrequency, midQ, highFrequency;
    float lowFrequencyDesigned = 0.0f, midFrequencyDesigned = 0.0f, highFrequencyDesigned = 0.0f, midQDesigned = 0.0f;
    double sampleRate = 48000.0;
    Biquad lowBand, midBand, highBand;
    float highTarget = 0.0f;
    float lowGainDesigned = 100.0f, midGainDesigned = 100.0f, highGainDesigned = 100.0f;
    float lowGainDb = 0.0f, midGainDb = 0.0f, highGainDb = 0.0f;
    bool smoothFirst = true;
};
} // namespace trov::dsp
