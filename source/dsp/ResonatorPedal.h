#pragma once

#include "Filters.h"
#include "LinePedal.h"

namespace trov::dsp
{
// Tuned comb filters ringing at a note (every harmonic, the odd ones, or a chord of up
// to four notes, optionally fitted to a scale), or a six-partial modal bell. The combs
// pass their input on, so the output already holds the dry sound.
class ResonatorPedal : public LinePedal
{
public:
    enum Mode : int
    {
        allHarmonics = 0,
        oddHarmonics = 1,
        chord = 2,
        bell = 3
    };

    static constexpr int maxChordNotes = 4;
    static constexpr int numBellPartials = 6;

    // The mode is kept as given; a value outside 0..3 rings at every harmonic.
    explicit ResonatorPedal (int mode);

    int requiredMemory (double maxRate) override;
    void prepareLines() override;
    void clearLines() override;
    void setExtraControls (const float* values) override;
    void process (float* left, float* right, int numSamples, float drive, float character) override;

    // The notes of a chord of the kind (clamped to 0..10) on the note, written to out
    // lowest first; returns their count. With a scale (1..10) on the key (0..11) the note
    // first moves to the nearest scale member and the chord is stacked from scale degrees.
    static int chordNotes (int note, int kind, int scale, int key, int out[maxChordNotes]);

    // The longest comb: the period of C1 plus 4 ms for the damping delay and the tuning.
    static double longestCombSeconds();

private:
    void processCombs (float* left, float* right, int numSamples, const int* notes, int count);
    void processBell (float* left, float* right, int numSamples);
    void updateBell (int baseNote, double f0);

    static constexpr int combsPerChannel = 4;
    static constexpr int combStretch = 64;

    // Per sample and comb: read the line one period (less the damping delay) back, damp
    // it, scale by the loop gain, bound it softly, add the input at the comb's level and
    // write the result back; the channel's output is the weighted sum of the combs.
    template <int used>
    void runCombs (float* left, float* right, int n, const double (*delay)[combsPerChannel],
                   const float (*level)[combsPerChannel], const float* loopGain, const float* weight, float outputGain);

    struct BellPartial
    {
        double gain = 0.0, a1 = 0.0, a2 = 0.0;
        double y1[2] {};
        double y2[2] {};
    };

    int mode;
    float fineRatio = 1.0f;
    float damp = 7000.0f;
    float dampComputedFor = 0.0f;
    float bellFineRatio = 1.0f;
    float chordDecay = 0.5f;
    int scaleIndex = 0;
    int rootIndex = 0;
    float combRatio[combsPerChannel] { 1.0f, 1.0f, 1.0f, 1.0f };
    float combLevel[combsPerChannel] { 1.0f, 0.0f, 0.0f, 0.0f };
    Line lines[2 * combsPerChannel];
    OnePole dampers[2 * combsPerChannel];
    Smoother period;
    float decay = 0.05f;
    bool decayFirst = true;
    float glide = 0.0f;
    BellPartial partials[numBellPartials];
    double bellInput1[2] {};
    double bellInput2[2] {};
    int rememberedNote = -1;
    float bellDecay = -1.0f;
};
} // namespace trov::dsp
