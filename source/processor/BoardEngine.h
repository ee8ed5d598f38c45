#pragma once

#include "BoardParams.h"
#include "DecibelGain.h"
#include "FiniteProbe.h"
#include "LatencyDelay.h"
#include "LinearRamp.h"
#include "../catalogue/PedalInfo.h"
#include "../dsp/Filters.h"
#include "../dsp/LinePedal.h"
#include "../dsp/Pedal.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace juce::dsp
{
template <typename SampleType>
class Oversampling;
}

namespace trov
{
// The board's whole audio path: input gain, six slots of pedals around an oversampled
// chain with Low Keep and a DC blocker, the gate, the board mix, the output gain and the
// limiter, plus the meters. Each slot owns one instance of every catalogue model, so a
// model change only picks another pedal. The audio thread calls process() in chunks of
// at most 32 samples; nothing on that path allocates, locks or waits.
class BoardEngine
{
public:
    static constexpr int numSlots = 6;
    static constexpr int maxOversamplingIndex = 3;
    // Floats of line memory zeroed per chunk, over all slots, before new line pedals start
    // (1 MB: about a tenth of a millisecond).
    static constexpr int lineClearBudgetPerChunk = 262144;

    struct Slot
    {
        std::vector<std::unique_ptr<dsp::Pedal>> pedals; // in registry order
        std::vector<dsp::LinePedal*> linePedals;          // the same pedals where they have lines, else null
        int active = -1;                                 // running pedal, -1 none
        float fade = 0.0f;
        float fadeTarget = 0.0f;
        DecibelGain levelDecibels; // the board's level gain when the model has no Level of its own
        LinearRamp level { 1.0f };
        LinearRamp mix { 1.0f };
        dsp::Svf highPass, lowPass;
        float hpFrequency = 20.0f, lpFrequency = 20000.0f;
        float hpFade = 0.0f, lpFade = 0.0f;
        float hpDesignedHz = -1.0f, lpDesignedHz = -1.0f; // frequencies the filters hold coefficients for, -1 none
        bool firstUse = true;
        std::vector<float> memory; // line-memory pool lent to every pedal of the slot
        float peak = 0.0f;         // largest absolute sample leaving the slot, last chunk
        float reduction = 0.0f;    // running pedal's gain reduction, last chunk, dB
    };

    BoardEngine();
    ~BoardEngine();
    BoardEngine (const BoardEngine&) = delete;
    BoardEngine& operator= (const BoardEngine&) = delete;

    // Builds the oversamplers, buffers, delays and pools. Never concurrent with process().
    void prepare (double newSampleRate, int newOversamplingIndex);
    // Processes min(numSamples, 32) samples of both channels in place. Passing the same
    // buffer twice processes it as mono (left channel result).
    void process (float* left, float* right, int numSamples, const BlockParams& params) noexcept;
    void reset() noexcept;

    int latencyFor (int index) const noexcept;
    // Position of the type id in the registry order, or -1.
    int indexOfPedal (int type) const noexcept
    {
        return type >= 0 && type < (int) positionOfType.size() ? positionOfType[(size_t) type] : -1;
    }
    int numModels() const noexcept { return (int) pedalIds.size(); }
    int currentOversamplingIndex() const noexcept { return oversamplingIndex; }
    bool isPrepared() const noexcept { return prepared; }

    float slotPeak (int slot) const noexcept { return slots[std::clamp (slot, 0, numSlots - 1)].peak; }
    float slotReduction (int slot) const noexcept { return slots[std::clamp (slot, 0, numSlots - 1)].reduction; }

    // Meters, read by the processor after each chunk.
    float inputPeak = 0.0f;          // after the input gain
    float outputPeak = 0.0f;
    float limiterReductionDb = 0.0f; // largest of the last chunk, positive dB
    bool gateOpen = true;

    Slot slots[numSlots];

private:
    using Oversampler = juce::dsp::Oversampling<float>;

    void preparePedals() noexcept;
    void switchOversampling (int index) noexcept;
    bool selectSlots (const BlockParams& params) noexcept;
    void splitLowKeep (float* left, float* right, int n, float frequency, bool on) noexcept;
    void runSlot (Slot& slot, const SlotParams& settings, double bpm, float* left, float* right, int n,
                  float& runningPeak, FiniteProbe& probe) noexcept;
    void applyInputGain (float* left, float* right, int n, float inputDb, FiniteProbe& probe) noexcept;
    float slotFilterFollow (int n) noexcept;
    void fadeChain (float* left, float* right, int n) noexcept;
    void applyDcBlocker (float* left, float* right, int n, bool enabled) noexcept;
    void applyGate (float* left, float* right, int n, float thresholdDb) noexcept;
    void applyOutputStage (float* left, float* right, int n, const BlockParams& params, FiniteProbe& probe) noexcept;
    void mixAndGainOutput (float* left, float* right, int n) noexcept;
    float applyLimiter (float* left, float* right, int n, bool limiterOn) noexcept;

    double sampleRate = 48000.0;
    int blockSize = 32;
    std::unique_ptr<Oversampler> oversamplers[maxOversamplingIndex + 1];
    int latency[maxOversamplingIndex + 1] {};
    int padSamples[maxOversamplingIndex + 1] {};
    int oversamplingIndex = 0;
    float switchFade = 1.0f;
    bool switching = false;
    int silenceCounter = 0;

    std::vector<int> pedalIds;
    std::vector<int> positionOfType; // indexed by type id: position in pedalIds, -1 none
    std::vector<const PedalInfo*> pedalInfos;
    std::vector<bool> takesLevel;

    float chainFade = 0.0f, chainTarget = 0.0f;
    int chainWarmup = 0;   // samples the chain fade waits while a freshly reset oversampler fills
    int slotFadeHold = 0;  // the same wait for the slots' fades, at the oversampled rate
    LinearRamp inputGain { 1.0f }, outputGain { 1.0f }, boardMix { 1.0f };
    DecibelGain inputDecibels, outputDecibels, gateOpenDecibels, gateCloseDecibels;
    LatencyDelay dryDelay, preChainDelay, padDelay, lowDelay;
    std::vector<float> lowLeft, lowRight;
    dsp::Biquad crossover[4]; // two low-pass, then two high-pass sections
    bool crossoverReady = false;
    float lowKeepFrequency = 0.0f;
    float lowKeepFade = 0.0f; // share of the split path; Low Keep fades out, it starts at once
    float gateEnvelope = 0.0f;
    float gateGain = 1.0f;
    int gateHold = 0;
    dsp::OnePole dcFilter[2];
    float dcFade = 0.0f;
    float limiterGain = 1.0f;
    std::vector<float> dryLeft, dryRight, preLeft, preRight;
    std::vector<float> slotInputLeft, slotInputRight;
    std::vector<float> aliasedRight; // right channel when the caller passes one buffer twice

    // Per-sample steps and coefficients, derived from the rates in prepare().
    float chainFadeStep = 0.0f, dcFadeStep = 0.0f, switchFadeStep = 0.0f;
    float gateReleaseMultiplier = 0.0f, gateAttack = 0.0f, gateRelease = 0.0f;
    int gateHoldSamples = 0;
    float limiterRelease = 0.0f;
    float slotFadeStep = 0.0f, slotFilterFadeStep = 0.0f; // at the oversampled rate
    int slotFollowLength = -1;  // chunk length the slot filter glide coefficient is for
    float slotFollow = 0.0f;
    bool prepared = false;
};
} // namespace trov
