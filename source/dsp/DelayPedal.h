#pragma once

#include "Filters.h"
#include "LinePedal.h"
#include "SineRotor.h"

namespace trov::dsp
{
// The delay models: two lines of up to 2 s, the repeats filtered and saturated inside the
// loop, optional tape wow, a ping-pong crossing, and rows whose time follows the host tempo.
// Only the echoes come out; the slot's Mix blends them with the dry signal.
class DelayPedal : public LinePedal
{
public:
    struct Variant
    {
        bool synced;
        bool pingPong;
        float feedbackMax;
        float highCut; // Hz, 0 = none
        float lowCut;  // Hz, 0 = none
        float drive;
        float wow;     // ms
    };

    static constexpr int numVariants = 8;
    static const Variant& variant (int index) noexcept;

    // The time the Time knob asks for, in seconds: a tempo division for synced rows (the
    // tempo clamped to 20..999 BPM, halved until it fits 2 s), else 30 ms to 1 s.
    static double targetSeconds (const Variant& row, float timeKnob, double bpm) noexcept;

    explicit DelayPedal (int variantIndex);

    void setExtraControls (const float* values) override;
    void setTempo (double bpm) override;
    int requiredMemory (double maxRate) override;
    void prepareLines() override;
    void clearLines() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    const Variant* row;
    float lowCut;
    float highCut;
    float drive;
    float wow;
    float lowCutComputed = 0.0f;
    // Inputs of the block values last worked out, and the values.
    float lowCutKnob = -1.0f, highCutKnob = -1.0f;
    float targetKnob = -1.0f;
    double targetBpm = -1.0, targetTime = -1.0;
    double glideRate = 0.0, glideCoefficient = 0.0;
    float highCutComputed = 0.0f;
    double bpm = 120.0;
    Line lines[2];
    OnePole highCutFilters[2];
    OnePole lowCutFilters[2];
    Smoother feedback;
    // Double: at 8 x 192 kHz a float time stalls thousands of samples short of its target
    // under the 200 ms glide.
    double time = 0.3;
    bool timeFirst = true;
    double wowPhase = 0.0;
    // The per-sample angles of the 0.8 Hz wow and its 3.2 Hz component.
    SineStep wowSteps[2];
};
} // namespace trov::dsp
