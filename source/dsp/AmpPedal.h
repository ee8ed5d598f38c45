#pragma once

#include "DspHelpers.h"
#include "Filters.h"
#include "Pedal.h"

namespace trov::dsp
{
// A whole guitar amp: input high-pass, pre-stage peak, saturating preamp stages with
// coupling high-passes and inter-stage low-passes, two mid peaks, a tone shelf on the
// second knob, a sagging power stage, a four-filter speaker and a three-band tone stack
// on the extra controls. One class serves every amp model through its Voice record.
class AmpPedal final : public Pedal
{
public:
    static constexpr int maxStages = 4;

    // What makes one amp model. Plain record; the constructor copies it.
    struct Voice
    {
        float inputHighPassHz;
        float preFrequency;
        float preGainDb;
        float preQ;
        int stageCount;          // 2..4
        float driveMinDb;        // total preamp gain at Drive 0
        float driveMaxDb;        // total preamp gain at Drive 1
        float bias;              // offset inside each stage's tanh
        float couplingHz;
        float stageLowPassHz;
        float mid1Frequency;     // Q 0.8
        float mid1GainDb;
        float mid2Frequency;     // Q 1.0
        float mid2GainDb;
        float powerDrive;
        float sag;
        float speakerHighPassHz; // Q 0.9
        float speakerPeakFrequency; // Q 1.2
        float speakerPeakGainDb;
        float speakerLowPassHz;  // and a second low-pass at 1.15 times it
        float outputGain;
    };

    static const Voice tweed;
    static const Voice chime;
    static const Voice stack;
    static const Voice lead;
    static const Voice modern;

    // A null voice builds the Tweed; a stage count outside 1..4 is clamped.
    explicit AmpPedal (const Voice* voiceToCopy);

    void prepare (double rate) override;
    void reset() override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;
    void setExtraControls (const float* values) override;

private:
    // Voicing sections in signal order.
    enum Section
    {
        preStagePeak,
        firstMidPeak,
        secondMidPeak,
        characterShelf,
        speakerHighPass,
        speakerPeak,
        speakerLowPass,
        secondSpeakerLowPass,
        numSections
    };

    static constexpr int blockCapacity = 256;

    void processSamples (float* left, float* right, int numSamples);
    void updateCharacterShelf (float character, int numSamples);
    void applyToneStack (float* left, float* right, int numSamples);

    Biquad bassFilter, midFilter, trebleFilter;
    float bassDb = 0.0f, midDb = 0.0f, trebleDb = 0.0f;
    float bassDesigned = 100.0f, midDesigned = 100.0f, trebleDesigned = 100.0f;

    Voice voice;
    double sampleRate = 48000.0;
    Smoother gain;

    OnePole inputHighPass[2];
    OnePole coupling[maxStages][2];
    OnePole stageLowPass[maxStages][2];
    Biquad voicing[numSections];

    float sagEnvelope[2] {};
    float sagAttack = 0.0f, sagRelease = 0.0f;

    float characterDesigned = 100.0f;
    float characterDb = 0.0f;
    bool characterFirst = true;
};
} // namespace trov::dsp
