#pragma once

#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// A state-variable filter moved by the Pedal knob and by an envelope follower on the
// playing. The wah has no dry share of its own; the slot's Mix blends it in.
class WahPedal : public Pedal
{
public:
    struct Mode
    {
        enum : int
        {
            bandPass = 0,
            acidLowPass = 1,
            talk = 2
        };
    };

    struct Variant
    {
        int mode;
        float minFrequency, maxFrequency; // Hz, the Pedal knob's sweep (unused by talk)
        float q;
        float outputGain;
    };

    // Rows in catalogue order: Wah, Growl, Acid Wah, Talk. The index is clamped to 0..3.
    static const Variant& variant (int index) noexcept;

    explicit WahPedal (int variantIndex);

    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;
    void setExtraControls (const float* values) override;

private:
    void updateCoefficients (float pedalPosition) noexcept;

    const Variant& row;
    float q;
    float attackMs = 4.0f;
    float releaseMs = 140.0f;
    double sampleRate = 48000.0;

    Svf filter;   // every mode
    Svf formant2; // talk only

    float envelope = 0.0f;
    float position = 0.0f;
    bool first = true;
    int updateCounter = 0;

    // What the filters were last designed for, so a settled sweep skips the redesign.
    bool coefficientsValid = false;
    float coefficientPosition = 0.0f;
    float coefficientQ = 0.0f;
};
} // namespace trov::dsp
