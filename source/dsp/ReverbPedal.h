#pragma once

#include "Filters.h"
#include "LinePedal.h"
#include "SineRotor.h"

namespace trov::dsp
{
// The reverb models: a feedback delay network with a Householder reflection (eight lines,
// three for the spring), fed through a pre-delay and allpass diffusers, each line damped.
// Hall and Plate move two lines; the spring runs each line through an allpass dispersion
// chain. Only the reverb comes out; the slot's Mix blends it with the dry signal.
class ReverbPedal : public LinePedal
{
public:
    static constexpr int maxLines = 8;
    static constexpr int maxDiffusers = 4;
    static constexpr int springLines = 3;
    static constexpr int springStages = 12;

    struct Variant
    {
        int lineCount;
        float lineMs[maxLines];
        float decayMin, decayMax; // s
        int diffuserCount;
        float diffuserMs[maxDiffusers];
        float diffusion;
        float preDelayMs;
        float modDepthMs;
        float modRate; // Hz
        float toneMin, toneMax; // Hz
        float lowCut; // Hz
        int spring;
        float gain;
    };

    static constexpr int numVariants = 4;
    static const Variant& variant (int index) noexcept;

    explicit ReverbPedal (int variantIndex);

    void setExtraControls (const float* values) override;
    int requiredMemory (double maxRate) override;
    void prepareLines() override;
    void clearLines() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

private:
    struct AllpassStage
    {
        float previousInput = 0.0f;
        float previousOutput = 0.0f;
    };

    Line carveLine (double seconds, int index);
    void updateDecayAndTone (int numSamples, float drive, float character, double rate) noexcept;
    struct CallSettings
    {
        double preDelayGlide;
        double samplesPerMs;
        double preDelaySnapMs;
        double modStep;
        double modSamples;
    };

    template <int count, bool spring, bool modulated>
    void render (float* left, float* right, int numSamples, const CallSettings& settings) noexcept;

    const Variant* row;
    float preDelayMs;
    float lowCut;
    float width = 1.0f;
    float modScale = 1.0f;
    // Double: at 8 x 192 kHz a float pre-delay stalls hundreds of samples short under its glide.
    double smoothedPreDelayMs = -1.0;
    float lowCutComputed = 0.0f;

    static constexpr int maxLineCount = maxLines + 2 * maxDiffusers + 2;
    static constexpr int shortLineLength = 8;

    Line network[maxLines];
    Line diffusers[2][maxDiffusers];
    Line preDelayLines[2];
    // A line that does not fit the memory gets 8 samples of its own here: lines sharing one
    // buffer would break the network's energy balance and let it run away.
    float shortLines[maxLineCount][shortLineLength] {};
    int networkDelay[maxLines] {};
    int diffuserDelay[2][maxDiffusers] {};

    OnePole damping[maxLines];
    float decayGain[maxLines] {};
    OnePole lowCutFilters[2];
    float decay = 1.0f;
    float tone = 5000.0f;
    bool decayToneFirst = true;
    // Inputs and results of the block values last worked out.
    float decayKnob = -1.0f, toneKnob = -1.0f, decayTarget = 1.0f, toneTarget = 5000.0f;
    int followLength = -1;
    double followRate = 0.0;
    float follow = 0.0f;
    float designedDecay = -1.0f, designedTone = -1.0f;
    double designedRate = 0.0;
    float norm = 0.0f;
    double modPhase = 0.0;
    SineStep modulationStep;

    float springCoefficients[springLines] {};
    AllpassStage springState[springLines][springStages];
};
} // namespace trov::dsp
