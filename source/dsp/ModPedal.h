#pragma once

#include "Filters.h"
#include "LinePedal.h"

#include <cstdint>

namespace trov::dsp
{
// The modulated-delay models: choruses, flangers, vibratos, a pitch detuner, a
// through-zero flanger, tape wow and warble, and a rotary speaker. One class serves
// all of them; the variant row fixed at construction picks the algorithm and its
// constants.
class ModPedal : public LinePedal
{
public:
    enum Type : int
    {
        voices = 0,
        detune = 1,
        throughZero = 2,
        wow = 3,
        warble = 4,
        rotary = 5
    };

    struct Variant
    {
        int type;
        int voices;             // modulated taps per channel (voices type)
        bool exponential;       // sweep runs exponentially from delayMs up to depthMs
        float delayMs;
        float depthMs;
        float rateMin, rateMax; // Hz at Drive 0 and 1; rateMax 0 means a fixed 1 Hz
        float depthRateLimit;   // above this rate the depth shrinks as limit / rate; 0 = never
        float feedback;         // initial feedback of the voices type
        float dry, wet;
        float spread;           // right channel LFO offset, in cycles
        float cross;            // share of the other channel's wet signal
        float secondLfoMix;     // share of the fast second LFO in each voice
        bool triangle;
    };

    static constexpr int numVariants = 12;
    // The row for the index clamped to 0..11, in catalogue order.
    static const Variant& variant (int index) noexcept;

    explicit ModPedal (int variantIndex);

    void process (float* left, float* right, int numSamples, float drive, float character) override;
    void setExtraControls (const float* values) override;
    int requiredMemory (double maxRate) override;

    void prepareLines() override;
    void clearLines() override;

    static constexpr int maxVoiceCount = 3; // voices per channel of the chorus family

    const Variant& getVariant() const noexcept { return *row; }
    float getLfoRate() const noexcept { return lfoRate; }
    float getDrumRate() const noexcept { return drumRate; }

private:
    void updateRates (float targetRate, int numSamples) noexcept;
    void processVoices (float* left, float* right, int numSamples, double increment, float depthScale) noexcept;
    void processDetune (float* left, float* right, int numSamples, float drive) noexcept;
    void processThroughZero (float* left, float* right, int numSamples, double increment) noexcept;
    void processWowWarble (float* left, float* right, int numSamples, double increment, float depthScale) noexcept;
    void processRotary (float* left, float* right, int numSamples) noexcept;
    float nextRandomTarget() noexcept;

    static constexpr std::uint32_t randomSeed = 0x12345678u;

    const Variant* row;

    float feedback;
    float feedbackTarget;
    float delayScale = 1.0f;
    float spreadScale = 1.0f;
    bool extrasSet = false;

    Line mainLine[2];
    Line shortLine[2];

    Smoother depthSmoother;

    float lfoRate = 1.0f;
    float drumRate = 1.0f;
    bool rateFirst = true;

    double mainPhase = 0.0;
    double secondPhase = 0.0;
    double flutterPhase = 0.0;

    float lastWet[2] {};

    std::uint32_t randomState = randomSeed;
    float randomTarget = 0.0f;
    int holdCounter = 0;
    OnePole noiseFilter;
    float noiseFilterFrequency = -1.0f; // frequency the noise filter's coefficient was set for

    double upPhase = 0.0;
    double downPhase = 0.0;

    OnePole rotaryCrossover[2];

    // Phase offsets of the voices' LFOs and their sines, for the spread they were made for.
    struct VoiceOffset
    {
        double cycles, sine, cosine, secondSine, secondCosine;
    };
    VoiceOffset voiceOffsets[2][maxVoiceCount] {};
    double offsetSpread = -1.0;
};
} // namespace trov::dsp
