#pragma once

#include "Filters.h"
#include "Pedal.h"

#include <cstdint>

namespace trov::dsp
{
// Frequency factor of each stage for lopsided rows; other rows put every stage at 1.
inline constexpr float phaserStageRatios[8] = { 1.0f, 2.2f, 4.7f, 11.0f, 1.0f, 1.0f, 1.0f, 1.0f };

// A chain of first-order allpass stages per channel, swept by an LFO, with feedback
// around the chain; the output is an equal blend of input and chain, so the notches
// sit where the chain's phase reaches half a turn.
class PhaserPedal : public Pedal
{
public:
    static constexpr int maxStages = 8;

    struct Variant
    {
        int stages;
        float minFrequency, maxFrequency; // Hz, the sweep of the first stage
        float feedback;
        float stereoPhase; // cycles between the two channels' LFOs
        float minRate, maxRate; // Hz, the Rate knob's range
        std::uint8_t lopsided; // squared sweep and stages spread by phaserStageRatios
    };

    // Rows in catalogue order: Phaser, Phase 8, Vibe, Reso. The index is clamped to 0..3.
    static const Variant& variant (int index) noexcept;

    explicit PhaserPedal (int variantIndex);

    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;
    void setExtraControls (const float* values) override;

private:
    void updateCoefficients (double phase, float depth) noexcept;

    const Variant& row;
    float feedback;
    const float logRatio;
    float shiftRatio = 1.0f;
    float stereoScale = 1.0f;

    double sampleRate = 48000.0;
    double lfoPhase = 0.0;

    float smoothedRate = 1.0f;
    bool rateFirst = true;
    Smoother depth;

    int updateCounter = 0;

    struct Stage
    {
        float coefficient = 0.0f;
        float previousInput = 0.0f;
        float previousOutput = 0.0f;
    };
    Stage stages[2][maxStages] {};
    float feedbackMemory[2] {};
};
} // namespace trov::dsp
