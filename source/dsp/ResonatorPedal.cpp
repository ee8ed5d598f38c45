/*
 * Turns the input into ringing notes, either through feedback delay lines (combs) or, in bell
 * mode, through a bank of decaying two-pole resonators. Each process() call maps the knobs to a
 * note and a decay time, expands the note into a chord in chord mode, and hands over to one of
 * those two paths. clearLines() puts impossible values into the remembered settings, so the next
 * block recomputes its coefficients and starts on its targets.
 */
#include "ResonatorPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586476925;

// One row per chord kind, in the order of the catalogue's chord names; -1 ends a row.
struct ChordShape
{
    int intervals[ResonatorPedal::maxChordNotes]; // semitones above the note
    int degrees[ResonatorPedal::maxChordNotes];   // scale steps above the note's degree
};

constexpr ChordShape chordShapes[] = {
    { { 0, 12, -1, -1 }, { 0, 7, -1, -1 } },  // Octave
    { { 0, 7, -1, -1 }, { 0, 4, -1, -1 } },   // Fifth
    { { 0, 2, 7, -1 }, { 0, 1, 4, -1 } },     // Sus2
    { { 0, 5, 7, -1 }, { 0, 3, 4, -1 } },     // Sus4
    { { 0, 4, 7, -1 }, { 0, 2, 4, -1 } },     // Major
    { { 0, 3, 7, -1 }, { 0, 2, 4, -1 } },     // Minor
    { { 0, 4, 7, 11 }, { 0, 2, 4, 6 } },      // Maj7
    { { 0, 3, 7, 10 }, { 0, 2, 4, 6 } },      // Min7
    { { 0, 4, 7, 10 }, { 0, 2, 4, 6 } },      // Dom7
    { { 0, 3, 6, -1 }, { 0, 2, 4, -1 } },     // Dim
    { { 0, 4, 8, -1 }, { 0, 2, 4, -1 } },     // Aug
};
// process() picks a row with roundedIndex (characterKnob, 10), so a new row stays out of the
// knob's reach until that 10 is raised too.
constexpr int numChordShapes = (int) (sizeof (chordShapes) / sizeof (chordShapes[0]));

// Scales 1 to 10 (0 is no scale), in the order of the catalogue's scale names.
constexpr int scaleSteps[10][7] = {
    { 0, 2, 4, 5, 7, 9, 11 }, // Major
    { 0, 2, 3, 5, 7, 8, 10 }, // Minor
    { 0, 2, 3, 5, 7, 9, 10 }, // Dorian
    { 0, 1, 3, 5, 7, 8, 10 }, // Phrygian
    { 0, 2, 4, 6, 7, 9, 11 }, // Lydian
    { 0, 2, 4, 5, 7, 9, 10 }, // Mixolydian
    { 0, 1, 3, 5, 6, 8, 10 }, // Locrian
    { 0, 2, 3, 5, 7, 8, 11 }, // Harmonic Minor
    { 0, 1, 4, 5, 7, 8, 10 }, // Phrygian Dominant
    { 0, 2, 3, 5, 7, 9, 11 }, // Melodic Minor
};

// The inharmonic partials of a struck bar.
struct BellPartialShape
{
    double ratio;
    double gain;
};

constexpr BellPartialShape bellPartials[ResonatorPedal::numBellPartials] = {
    { 1.0, 1.0 }, { 2.76, 0.8 }, { 5.4, 0.6 }, { 8.93, 0.45 }, { 13.34, 0.35 }, { 18.64, 0.25 },
};

// Maps 0..1 to the nearest of last + 1 positions: 0.26 with last 10 gives 2.6 and so 3. The two
// end positions get half the knob travel of the others.
int roundedIndex (float normalised, int last)
{
    return std::clamp ((int) std::nearbyint (clamp01 (normalised) * (float) last), 0, last);
}
} // namespace

ResonatorPedal::ResonatorPedal (int modeToUse) : mode (modeToUse) {}

double ResonatorPedal::longestCombSeconds()
{
    // The first term is the period of note 24, the lowest the Drive knob gives: 32.7 Hz, or 30.6
    // ms. The extra 4 ms leaves room for tuning half a semitone down (31.5 ms) or for a scale
    // moving the root down to note 23 (32.4 ms).
    return 1.0 / (440.0 * std::pow (2.0, -3.75)) + 0.004;
}

int ResonatorPedal::requiredMemory (double maxRate)
{
    const double floats = 8.0 * maxRate * longestCombSeconds();
    // Written as a negated test so that a NaN rate is caught along with zero and negative ones.
    // The 2.0e9 cap below keeps the sum inside the range of int.
    if (! (floats > 0.0))
        return 256;
    return 256 + (int) std::min (floats, 2.0e9);
}

void ResonatorPedal::prepareLines()
{
    for (int i = 0; i < 2 * combsPerChannel; ++i)
    {
        lines[i] = allocateLine (longestCombSeconds());
        onePoleCoefficient (dampers[i], damp, sampleRate);
    }
    period.coefficient = smoothingCoefficient (sampleRate);
    glide = (float) (1.0 - std::exp (-1.0 / (0.02 * sampleRate)));
}

void ResonatorPedal::clearLines()
{
    for (auto& line : lines)
        line.writePosition = 0;
    for (auto& damper : dampers)
        damper.state = 0.0f;
    for (int c = 0; c < 2; ++c)
    {
        for (auto& partial : partials)
            partial.y1[c] = partial.y2[c] = 0.0;
        bellInput1[c] = bellInput2[c] = 0.0;
    }

    period.first = true;
    decayFirst = true;
    // setExtraControls() yields 1500 to 16000 Hz, so 0 matches none of its values and process()
    // sets the dampers again.
    dampComputedFor = 0.0f;
    // -2 stands for no note yet: processCombs() then jumps to its chord instead of gliding, and
    // updateBell() cannot take its early exit.
    rememberedNote = -2;
    bellDecay = -1.0f;
}

void ResonatorPedal::setExtraControls (const float* values)
{
    if (values == nullptr)
        return;

    // Clamped (NaN to 0) so nothing outside 0..1 reaches a tuning, a delay or a table row.
    const float x0 = clamp01 (values[0]), x1 = clamp01 (values[1]);
    if (mode == chord)
    {
        chordDecay = x0;
        scaleIndex = roundedIndex (values[2], 10);
        rootIndex = roundedIndex (values[3], 11);
    }
    else
    {
        // Half a semitone either way: 0 gives a ratio of 0.972, 0.5 gives 1 and 1 gives 1.029.
        fineRatio = std::exp2 ((x0 - 0.5f) / 12.0f);
    }
    damp = 1500.0f * std::pow (10.666667f, x1);
}

// Writes the chord's notes to out and returns how many there are; entries past the count are left
// alone. The root comes first because every shape starts with 0, and process() tunes to out[0].
// With a scale the shape's degrees are walked along it, so a Major shape on D (62) in C major
// gives 62, 65, 69, a minor chord.
int ResonatorPedal::chordNotes (int note, int kind, int scale, int key, int out[maxChordNotes])
{
    const auto& shape = chordShapes[std::clamp (kind, 0, numChordShapes - 1)];

    if (1 <= scale && scale <= 10)
    {
        const int* steps = scaleSteps[scale - 1];
        // Nearest first, and down before up on a tie: in C major, note 61 becomes 60, not 62.
        for (int offset : { 0, -1, 1, -2, 2 })
        {
            // The remainder of a negative number is negative in C++, so 12 is added before the
            // second one: -1 becomes 11.
            const int pitchClass = ((note + offset - key) % 12 + 12) % 12;
            const int* step = std::find (steps, steps + 7, pitchClass);
            if (step == steps + 7)
                continue;

            const int root = note + offset;
            const int degree = (int) (step - steps);
            int count = 0;
            for (int e : shape.degrees)
            {
                if (e < 0)
                    continue;
                const int n = degree + e;
                // Degrees past the seventh wrap into the next octave. From B (71, degree 6) in C
                // major, e = 4 gives n = 10, and 71 + 5 - 11 + 12 = 77, an F.
                out[count++] = root + steps[n % 7] - steps[degree] + 12 * (n / 7);
            }
            return count;
        }
        // Every scale has a member within two semitones, so this is not reached.
    }

    int count = 0;
    for (int e : shape.intervals)
        if (e >= 0)
            out[count++] = note + e;
    return count;
}

void ResonatorPedal::process (float* left, float* right, int numSamples, float driveKnob, float characterKnob)
{
    if (! linesReady() || numSamples <= 0 || left == nullptr || right == nullptr
        || ! (sampleRate > 0.0 && sampleRate < 1.0e9))
        return;

    clearPendingMemory();

    // Drive covers notes 24 to 84 in semitone steps; 0.75 gives 45 + 24 = 69, which is 440 Hz.
    const int note = (int) std::nearbyint (clamp01 (driveKnob) * 60.0f) + 24;
    int notes[maxChordNotes] { note, note, note, note };
    int count = 1;
    float decayControl = characterKnob;
    if (mode == chord)
    {
        count = chordNotes (note, roundedIndex (characterKnob, 10), scaleIndex, rootIndex, notes);
        // Character already selects the chord here, so the decay comes from the extra controls.
        decayControl = chordDecay;
    }

    const double f0 = 440.0 * std::exp2 ((notes[0] - 69) / 12.0) * (double) fineRatio;
    period.setTarget ((float) (sampleRate / f0));

    if (damp != dampComputedFor)
    {
        for (auto& damper : dampers)
            onePoleCoefficient (damper, damp, sampleRate);
        dampComputedFor = damp;
    }

    // The time in seconds for the ring to fall by 60 dB: 0.05 at 0, about 0.63 at 0.5 and 8 at 1.
    const float decayTarget = 0.05f * std::pow (160.0f, clamp01 (decayControl));
    if (decayFirst)
    {
        decay = decayTarget;
        decayFirst = false;
    }
    else
    {
        decay = blockSmooth (decay, decayTarget, numSamples, sampleRate, 0.02);
    }

    if (mode == bell)
    {
        updateBell (notes[0], f0);
        processBell (left, right, numSamples);
    }
    else
    {
        processCombs (left, right, numSamples, notes, count);
    }
}

void ResonatorPedal::updateBell (int baseNote, double f0)
{
    // Decay is compared with the value last designed for, so small steps of its glide add up until
    // they pass 0.1 percent and force a redesign.
    if (baseNote == rememberedNote && fineRatio == bellFineRatio && std::fabs (decay - bellDecay) <= 0.001f * decay)
        return;

    // Partials above this would alias or sit where nothing is heard: they stay silent.
    const double limit = std::min (0.45 * sampleRate, 20000.0);
    for (int i = 0; i < numBellPartials; ++i)
    {
        auto& partial = partials[i];
        const double f = f0 * bellPartials[i].ratio;
        if (f > limit)
        {
            // Clearing the feedback terms as well as the gain silences a ringing partial from the
            // next sample on.
            partial.gain = partial.a1 = partial.a2 = 0.0;
            continue;
        }
        // Higher partials die sooner: at a decay of 8 s the sixth one (i = 5) gets 8 / 2.75, about
        // 2.9 s.
        const double partialDecay = (double) decay / (1.0 + 0.35 * i);
        // The factor per sample that reaches 10^-3, or -60 dB, after partialDecay seconds. It
        // stays below 1 for any positive decay, which keeps the resonator stable.
        const double r = std::pow (10.0, -3.0 / (partialDecay * sampleRate));
        partial.a1 = 2.0 * r * std::cos (twoPi * f / sampleRate);
        partial.a2 = -r * r;
        // A longer ring holds more energy, so the gain shrinks as r nears 1 and a click sounds
        // about equally strong at any decay.
        partial.gain = std::sqrt ((1.0 - r * r) / 2.0) * bellPartials[i].gain;
    }

    rememberedNote = baseNote;
    bellFineRatio = fineRatio;
    bellDecay = decay;
}

void ResonatorPedal::processBell (float* left, float* right, int numSamples)
{
    float* channels[2] = { left, right };
    for (int c = 0; c < 2; ++c)
    {
        float* samples = channels[c];
        for (int i = 0; i < numSamples; ++i)
        {
            // The two-sample difference removes DC and the very top before the modes ring.
            const double x = samples[i];
            const double excitation = x - bellInput2[c];
            bellInput2[c] = bellInput1[c];
            bellInput1[c] = x;

            double sum = 0.0;
            for (auto& partial : partials)
            {
                double y = partial.gain * excitation + partial.a1 * partial.y1[c] + partial.a2 * partial.y2[c];
                // Stops a dying ring from sinking into denormal numbers, which many processors
                // handle slowly.
                if (std::fabs (y) < 1.0e-30)
                    y = 0.0;
                partial.y2[c] = partial.y1[c];
                partial.y1[c] = y;
                sum += y;
            }
            // Soft limit at +-6: small sums pass almost unchanged, while a sum of 6 comes out as
            // about 4.24.
            samples[i] = (float) (sum / std::sqrt (sum * sum / 36.0 + 1.0));
        }
    }
}

void ResonatorPedal::processCombs (float* left, float* right, int numSamples, const int* notes, int count)
{
    const bool chordMode = mode == chord;
    const bool odd = mode == oddHarmonics;
    const float sign = odd ? -1.0f : 1.0f;
    const int used = chordMode ? combsPerChannel : 1;

    float ratioTarget[combsPerChannel], levelTarget[combsPerChannel];
    for (int k = 0; k < combsPerChannel; ++k)
    {
        if (k < count)
        {
            // A loop that inverts its signal resonates at odd multiples of half its repeat rate,
            // so half the period keeps the pitch: 440 Hz at 48 kHz needs 54.5 samples instead of
            // 109.1.
            ratioTarget[k] = chordMode ? (float) std::exp2 ((notes[0] - notes[k]) / 12.0) : (odd ? 0.5f : 1.0f);
            levelTarget[k] = 1.0f;
        }
        else
        {
            // A comb the new chord doesn't use keeps its pitch while its input fades, so its old
            // note rings out in tune.
            ratioTarget[k] = combRatio[k];
            levelTarget[k] = 0.0f;
        }
    }

    if (rememberedNote == -2 || ! chordMode)
    {
        std::copy (ratioTarget, ratioTarget + combsPerChannel, combRatio);
        std::copy (levelTarget, levelTarget + combsPerChannel, combLevel);
    }
    rememberedNote = notes[0];

    float loopGain[combsPerChannel], weight[combsPerChannel];
    for (int k = 0; k < used; ++k)
    {
        const double loopSeconds = (double) period.target * ratioTarget[k] / sampleRate;
        // One trip round the loop loses its share of the 60 dB, so high and low notes fade in the
        // same time. At 440 Hz and a 1 s decay the gain is about 0.984.
        loopGain[k] = sign * (float) std::pow (10.0, -3.0 * loopSeconds / (double) decay);
        // An undamped comb's ring energy grows as 1 / (1 - g * g). A square root would level that
        // fully; the fourth root goes halfway in decibels, so long decays still sound somewhat
        // louder.
        weight[k] = (float) std::pow (1.0 - (double) loopGain[k] * loopGain[k], 0.25);
    }

    const float outputGain = 1.6f / std::sqrt ((float) count);
    // The damping one-pole delays the loop by this much at low frequencies; the read
    // is that much shorter so the ring stays in tune.
    const double dampingDelay = 0.5 / (double) dampers[0].coefficient - 0.5;

    // The values the combs share (pitch glide, chord cross-fade) are worked out for a
    // stretch of samples first, which keeps the comb loop short enough to run fast.
    alignas (16) double delay[combStretch][combsPerChannel];
    alignas (16) float level[combStretch][combsPerChannel];

    for (int done = 0; done < numSamples; done += combStretch)
    {
        const int n = std::min (combStretch, numSamples - done);
        for (int i = 0; i < n; ++i)
        {
            // Advanced once per sample for both channels, which then read the same delays and stay
            // in tune with each other.
            const float p = period.next();
            for (int k = 0; k < used; ++k)
            {
                if (chordMode)
                {
                    combRatio[k] += (ratioTarget[k] - combRatio[k]) * glide;
                    combLevel[k] += (levelTarget[k] - combLevel[k]) * glide;
                }
                delay[i][k] = (double) (p * combRatio[k]) - dampingDelay;
                level[i][k] = combLevel[k];
            }
        }

        if (chordMode)
            runCombs<combsPerChannel> (left + done, right + done, n, delay, level, loopGain, weight, outputGain);
        else
            runCombs<1> (left + done, right + done, n, delay, level, loopGain, weight, outputGain);
    }
}

// The number of combs is a template argument so that the innermost loop has a fixed length.
template <int used>
void ResonatorPedal::runCombs (float* left, float* right, int n, const double (*delay)[combsPerChannel],
                               const float (*level)[combsPerChannel], const float* loopGain, const float* weight,
                               float outputGain)
{
    float* channels[2] = { left, right };
    for (int c = 0; c < 2; ++c)
    {
        float* samples = channels[c];
        // The left channel's combs come first in the arrays, followed by the right channel's.
        Line* combLines = lines + c * combsPerChannel;
        OnePole* combDampers = dampers + c * combsPerChannel;
        for (int i = 0; i < n; ++i)
        {
            const float input = samples[i];
            float sum = 0.0f;
            for (int k = 0; k < used; ++k)
            {
                const float r = loopGain[k] * combDampers[k].lowPass (readCubic (combLines[k], delay[i][k]));
                // Only the recirculated part is limited, and it stays within +-8 however hard the
                // loop is driven. Level scales the input rather than the output, so a comb that is
                // faded out still finishes ringing.
                const float v = r / std::sqrt (1.0f + r * r * (1.0f / 64.0f)) + level[i][k] * input;
                writeLine (combLines[k], v);
                sum += v * weight[k];
            }
            samples[i] = sum * outputGain;
        }
    }
}
} // namespace trov::dsp
