/*
 * Drives a resonating pedal with unit impulses and noise and checks pitch, harmonics, decay,
 * damping, chord voicing, output bounds and memory use. The audio cases build a pedal, usually
 * ready it with a memory pool, render a buffer through run with normalised knob values, then
 * reduce the output to a figure such as a period, a peak or a decibel ratio. Ratios are preferred
 * to raw levels because output gain cancels out of them. A pool belongs to the caller and has to
 * stay alive until the last run. Chord spelling and catalogue entries are checked by direct calls,
 * without audio.
 */
#include "PedalTestSupport.h"

#include "catalogue/ChoiceNames.h"
#include "catalogue/PedalInfo.h"
#include "dsp/ResonatorPedal.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using trov::dsp::ResonatorPedal;
using namespace pedaltest;

namespace
{
double noteFrequency (double note)
{
    // Equal temperament around note 69 at 440 Hz. Note 45 is 24 semitones lower, so it gives 440 /
    // 4 = 110 Hz, the fundamental used by several cases below.
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

// Normalised knob position of a whole note on the 24..84 Note range.
float noteKnob (int note)
{
    // Note 69 gives 45 / 60 = 0.75. Notes outside 24..84 would land outside the knob's 0..1 range,
    // so callers keep within it.
    return (float) (note - 24) / 60.0f;
}

using Extras = std::array<float, 4>;

// Both channels get a unit impulse at the start; the extras are set before every chunk.
Stereo impulseResponse (ResonatorPedal& pedal, double rate, float drive, float character, Extras extras,
                        double seconds, int chunk = 32)
{
    Stereo audio ((size_t) (rate * seconds));
    // An impulse contains all frequencies equally, so whatever rings afterwards is the pedal's own
    // response. Both channels are driven because the chord case reads left and right separately.
    // The buffer needs at least one sample.
    audio.left[0] = audio.right[0] = 1.0f;
    run (pedal, audio, drive, character, chunk, [&extras] (trov::dsp::Pedal& p) { p.setExtraControls (extras.data()); });
    return audio;
}

// Hann-windowed power of x[from, to) at one frequency.
double powerAt (const std::vector<float>& x, size_t from, size_t to, double frequency, double rate)
{
    // A single-frequency Fourier sum, so the frequency need not fall on a bin grid. Dividing by n
    // squared makes the result independent of length: a steady sine of amplitude 1 gives about
    // 1/16. The range must not be empty.
    const double w = 2.0 * pi * frequency / rate;
    const double n = (double) (to - from);
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        const double k = (double) (i - from);
        // The taper keeps strong neighbouring partials from leaking into the measured one. Its
        // first zeros lie 2 / duration away, so a 0.05 s span separates components more than 40 Hz
        // apart, enough for harmonics of 110 Hz. It is also zero at k = 0, which matters when the
        // range starts on the impulse.
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * k / n);
        re += window * x[i] * std::cos (w * k);
        im -= window * x[i] * std::sin (w * k);
    }
    return (re * re + im * im) / (n * n);
}

// Takes a ratio of powers, not amplitudes, hence 10 rather than 20: a power ratio of 0.001 is -30
// dB. A zero numerator gives minus infinity, which still passes an upper limit.
double db (double powerRatio)
{
    return 10.0 * std::log10 (powerRatio);
}

// The lag of the strongest self-similarity between minLag and maxLag, refined to a
// fraction of a sample: the period of a steady ring.
double ringPeriod (const std::vector<float>& x, size_t from, size_t to, int minLag, int maxLag)
{
    auto correlation = [&] (int lag) {
        double sum = 0.0;
        // The bound is on i + lag, so both factors stay inside [from, to). Longer lags therefore
        // sum slightly fewer products.
        for (size_t i = from; i + (size_t) lag < to; ++i)
            sum += (double) x[i] * x[i + (size_t) lag];
        return sum;
    };
    int best = minLag;
    // Starts below any real correlation, so the first lag is accepted even when its sum is
    // negative. A silent buffer returns minLag, which the pitch check then rejects as too short a
    // period.
    double bestValue = -1.0e300;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const double value = correlation (lag);
        if (value > bestValue)
        {
            bestValue = value;
            best = lag;
        }
    }
    // Fits a parabola through the best lag and its two neighbours and takes its vertex. With a =
    // 0.90, b = 1.00 and c = 0.95 the offset is 0.5 * -0.05 / -0.15 = +0.17, towards the stronger
    // neighbour. Since best - 1 is evaluated, minLag must be at least 1.
    const double a = correlation (best - 1), b = bestValue, c = correlation (best + 1);
    const double denominator = a - 2.0 * b + c;
    // Three equal values have no vertex, so the whole-sample lag is kept instead of dividing by
    // zero.
    return best + (denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0);
}

constexpr float longDecay = 1.0f; // eight seconds
// No detuning. The pitch cases show the ends of this knob as 50 cents down at 0 and 50 cents up at
// 1.
constexpr float fineCentre = 0.5f;
constexpr float dampDefault = 0.651f; // 7000 Hz
} // namespace

struct PitchCase
{
    int mode;
    double rate;
    // Drive and fine are knob positions in 0..1, not notes or cents. Drive 0.5 is note 24 + 0.5 *
    // 60 = 54.
    float drive;
    float fine;
    double expectedHz;
};

class ResonatorPitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (ResonatorPitch, RingsAtTheNote)
{
    const auto c = GetParam();
    ResonatorPedal pedal (c.mode);
    // The delay lines live in the returned pool, so it is held in a local while the pedal runs,
    // though nothing here reads it.
    auto pool = preparePedal (pedal, c.rate);
    const auto out = impulseResponse (pedal, c.rate, c.drive, longDecay, { c.fine, dampDefault, 0.0f, 0.0f }, 0.5);

    const double expectedPeriod = c.rate / c.expectedHz;
    // Searching 0.8 to 1.2 of the expected period shuts out double and half periods, since a ring
    // also matches itself at twice its period. The extra 2 lags leave room around the peak for
    // short periods: 1046.5 Hz at 48 kHz is 45.9 samples, searched from 36 to 57. The first 0.05 s
    // is skipped to leave out the onset.
    const double measured = ringPeriod (out.left, (size_t) (0.05 * c.rate), out.size(), (int) (0.8 * expectedPeriod),
                                        (int) (1.2 * expectedPeriod) + 2);
    // A tolerance of 0.1 percent is about 1.7 cents. For the 45.9-sample period that is under 0.05
    // of a sample, which a whole-sample lag could not resolve.
    EXPECT_NEAR (measured / expectedPeriod, 1.0, 0.001) << "measured " << c.rate / measured << " Hz";
}

INSTANTIATE_TEST_SUITE_P (
    Notes, ResonatorPitch,
    ::testing::Values (PitchCase { 0, 48000.0, 0.0f, fineCentre, 32.7032 },  // C1
                       PitchCase { 0, 48000.0, 0.5f, fineCentre, 184.997 },  // note 54
                       PitchCase { 0, 48000.0, 1.0f, fineCentre, 1046.50 },  // C6
                       PitchCase { 0, 192000.0, 1.0f, fineCentre, 1046.50 },
                       PitchCase { 0, 44100.0, 0.51f, fineCentre, 195.998 }, // 30.6 rounds to note 55
                       PitchCase { 0, 48000.0, noteKnob (69), 1.0f, 452.893 }, // A4 + 50 cents
                       PitchCase { 0, 48000.0, noteKnob (69), 0.0f, 427.474 }, // A4 - 50 cents
                       PitchCase { 1, 48000.0, 0.5f, fineCentre, 184.997 })); // odd harmonics, same fundamental

TEST (ResonatorPedal, HollowRingsOnlyAtOddHarmonics)
{
    const double rate = 48000.0;
    const float drive = noteKnob (45); // 110 Hz
    const double f0 = noteFrequency (45);
    const Extras extras { fineCentre, 1.0f, 0.0f, 0.0f };

    ResonatorPedal all (ResonatorPedal::allHarmonics), hollow (ResonatorPedal::oddHarmonics);
    auto poolA = preparePedal (all, rate);
    auto poolH = preparePedal (hollow, rate);
    const auto a = impulseResponse (all, rate, drive, longDecay, extras, 0.6);
    const auto h = impulseResponse (hollow, rate, drive, longDecay, extras, 0.6);

    const size_t from = (size_t) (0.1 * rate), to = a.size();
    // Compares harmonics 2 and 4 with 1 and 3 inside one render, so a level difference between the
    // two modes has no effect. The hollow limit of -30 dB means even harmonics hold less than a
    // thousandth of the odd ones' power.
    auto evenOverOdd = [&] (const Stereo& s) {
        return db ((powerAt (s.left, from, to, 2.0 * f0, rate) + powerAt (s.left, from, to, 4.0 * f0, rate))
                   / (powerAt (s.left, from, to, f0, rate) + powerAt (s.left, from, to, 3.0 * f0, rate)));
    };
    EXPECT_GT (evenOverOdd (a), -6.0);
    EXPECT_LT (evenOverOdd (h), -30.0);
}

struct DecayCase
{
    int mode;
    float character;
    float firstExtra; // Fine, or for the chord its Decay
    double seconds;   // time to fall by 60 dB
};

class ResonatorDecay : public ::testing::TestWithParam<DecayCase>
{
};

TEST_P (ResonatorDecay, FundamentalFallsSixtyDecibelsInTheDecayTime)
{
    const auto c = GetParam();
    const double rate = 48000.0, f0 = noteFrequency (45);
    ResonatorPedal pedal (c.mode);
    auto pool = preparePedal (pedal, rate);
    const auto out = impulseResponse (pedal, rate, noteKnob (45), c.character, { c.firstExtra, 1.0f, 0.0f, 0.0f }, 0.5);

    // An exponential decay loses the same decibels over equal times, so 0.3 of the 60 dB time must
    // cost 18 dB wherever it starts. For 0.632 s the gap is 0.19 s, and the second window ends at
    // 0.29 s, inside the 0.5 s render. A decay time above about 1.33 s would read past the buffer.
    const double gap = 0.3 * c.seconds;
    auto powerFrom = [&] (double start) {
        return powerAt (out.left, (size_t) (start * rate), (size_t) ((start + 0.05) * rate), f0, rate);
    };
    EXPECT_NEAR (db (powerFrom (0.05) / powerFrom (0.05 + gap)), 60.0 * 0.3, 0.5);
}

// The expected time is 0.05 s times 160 to the power of the decay knob: 0.05 s at 0, 0.178 s at
// 0.25, 0.632 s at 0.5 and 8 s at 1.
INSTANTIATE_TEST_SUITE_P (
    Times, ResonatorDecay,
    ::testing::Values (DecayCase { 0, 0.5f, fineCentre, 0.05 * std::sqrt (160.0) },
                       DecayCase { 0, 0.25f, fineCentre, 0.05 * std::pow (160.0, 0.25) },
                       DecayCase { 1, 0.5f, fineCentre, 0.05 * std::sqrt (160.0) },
                       DecayCase { 2, 0.0f, 0.5f, 0.05 * std::sqrt (160.0) }, // the chord's Decay is its first extra
                       DecayCase { 3, 0.5f, fineCentre, 0.05 * std::sqrt (160.0) }));

TEST (ResonatorPedal, DampTakesTheTopOffTheRing)
{
    const double rate = 48000.0, f0 = noteFrequency (45);
    auto highOverLow = [&] (float dampKnob) {
        ResonatorPedal pedal (ResonatorPedal::allHarmonics);
        auto pool = preparePedal (pedal, rate);
        const auto out = impulseResponse (pedal, rate, noteKnob (45), longDecay, { fineCentre, dampKnob, 0.0f, 0.0f }, 0.5);
        const size_t from = (size_t) (0.2 * rate), to = out.size();
        return db (powerAt (out.left, from, to, 30.0 * f0, rate) / powerAt (out.left, from, to, f0, rate));
    };
    // Each call compares the 30th harmonic, 3300 Hz, with the 110 Hz fundamental. Subtracting the
    // two results leaves just the change caused by the damping knob, with 1 the bright end and 0
    // the dark one.
    EXPECT_GT (highOverLow (1.0f) - highOverLow (0.0f), 20.0);
}

TEST (ResonatorPedal, ChordNotes)
{
    struct Case
    {
        int note, kind, scale, key;
        std::vector<int> expected;
    };
    // With a scale, the kind picks scale degrees rather than fixed semitones. Kind 4 takes degrees
    // 0, 2 and 4 above the note, so E in C major gives E, G, B. In the seventh on B, the last note
    // is degree 6 + 6 = 12, which wraps to degree 5 an octave up: 81. For note 5 in key 11, 5 - 11
    // wraps to 6, which is outside the major scale, drops to 5 and yields note 4.
    const Case cases[] = {
        { 60, 4, 0, 0, { 60, 64, 67 } },       // C major, no scale
        { 60, 6, 0, 0, { 60, 64, 67, 71 } },   // Cmaj7
        { 60, 0, 0, 0, { 60, 72 } },           // octave
        { 60, 20, 0, 0, { 60, 64, 68 } },      // kind clamped to Aug
        { 60, -3, 0, 0, { 60, 72 } },          // kind clamped to Octave
        { 60, 4, 11, 0, { 60, 64, 67 } },      // a scale outside 1..10 is no scale
        { 64, 4, 1, 0, { 64, 67, 71 } },       // on E in C major: E minor
        { 62, 4, 1, 0, { 62, 65, 69 } },       // on D: D minor
        { 67, 4, 1, 0, { 67, 71, 74 } },       // on G: G major
        { 71, 4, 1, 0, { 71, 74, 77 } },       // on B: B diminished
        { 61, 4, 1, 0, { 60, 64, 67 } },       // C# moves down to C before trying D
        { 64, 0, 1, 0, { 64, 76 } },           // octave is seven degrees up
        { 71, 7, 1, 0, { 71, 74, 77, 81 } },   // degrees past the seventh wrap an octave up
        { 57, 4, 2, 9, { 57, 60, 64 } },       // A minor on A
        { 66, 4, 8, 9, { 65, 69, 72 } },       // A harmonic minor: F# moves to F, F A C
        { 63, 4, 4, 2, { 63, 67, 70 } },       // D Phrygian on its second degree: Eb major
        { 5, 0, 1, 11, { 4, 16 } },            // below the key: pitch classes wrap into 0..11
    };
    for (const auto& c : cases)
    {
        int out[ResonatorPedal::maxChordNotes] {};
        const int count = ResonatorPedal::chordNotes (c.note, c.kind, c.scale, c.key, out);
        // The return value says how many entries of out are filled, so just that part is compared,
        // in order.
        EXPECT_EQ (std::vector<int> (out, out + count), c.expected)
            << "note " << c.note << " kind " << c.kind << " scale " << c.scale << " key " << c.key;
    }
}

TEST (ResonatorPedal, ChordFollowsScaleAndRoot)
{
    // Major chord on E: without a scale E G# B; in C major E G B; in E major E G# B again.
    struct Case
    {
        float scale, root;
        int present, absent;
    };
    // Knob positions select list entries: scale 0.1 of 11 entries is index 1, and root 4/11 of 12
    // entries is index 4, E.
    const Case cases[] = {
        { 0.0f, 0.0f, 68, 67 },
        { 0.1f, 0.0f, 67, 68 },
        { 0.1f, 4.0f / 11.0f, 68, 67 },
    };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        ResonatorPedal pedal (ResonatorPedal::chord);
        auto pool = preparePedal (pedal, rate);
        // For the chord the character knob chooses the kind, 0.4 * 10 = 4 for Major, and the decay
        // moves to the first extra.
        const auto out = impulseResponse (pedal, rate, noteKnob (64), 0.4f, { longDecay, 1.0f, c.scale, c.root }, 0.6);
        const size_t from = (size_t) (0.1 * rate), to = out.size();
        const double present = powerAt (out.left, from, to, noteFrequency (c.present), rate);
        const double absent = powerAt (out.left, from, to, noteFrequency (c.absent), rate);
        EXPECT_GT (db (present / absent), 20.0) << "scale " << c.scale << " root " << c.root;
        // The third is looked for on the left, the root and fifth on the right. All three are
        // measured against the left channel's level at the third that should be missing.
        EXPECT_GT (db (powerAt (out.right, from, to, noteFrequency (64), rate) / absent), 20.0);
        EXPECT_GT (db (powerAt (out.right, from, to, noteFrequency (71), rate) / absent), 20.0);
    }
}

struct BellCase
{
    double rate;
    int note;
    float fine;
    int soundingPartials; // the lowest ones sound, the rest are silent
};

class BellPartials : public ::testing::TestWithParam<BellCase>
{
};

TEST_P (BellPartials, PartialsAboveTheLimitAreSilent)
{
    static constexpr double ratios[] = { 1.0, 2.76, 5.4, 8.93, 13.34, 18.64 };
    const auto c = GetParam();
    ResonatorPedal pedal (ResonatorPedal::bell);
    auto pool = preparePedal (pedal, c.rate);
    const auto out = impulseResponse (pedal, c.rate, noteKnob (c.note), 0.5f, { c.fine, 0.0f, 0.0f, 0.0f }, 0.25, 128);
    ASSERT_TRUE (allFinite (out));

    // Fine spans one semitone centred on 0.5, so 1.0 raises note 84 from 1046.5 to about 1077.2
    // Hz. The top partial then moves from 19.51 to 20.08 kHz, across the limit.
    const double f0 = noteFrequency (c.note) * std::pow (2.0, (c.fine - 0.5) / 12.0);
    const size_t to = out.size();
    // Starting at sample 0 catches the earliest part of the ring, while the window's zero there
    // removes the impulse itself. The fundamental is the reference, so its own level is 0 dB by
    // definition.
    const double reference = powerAt (out.left, 0, to, f0 * ratios[0], c.rate);
    for (int i = 0; i < 6; ++i)
    {
        const double level = db (powerAt (out.left, 0, to, f0 * ratios[i], c.rate) / reference);
        // Halfway to the next partial, nothing rings.
        const double between = db (powerAt (out.left, 0, to, f0 * (ratios[i] + 0.5), c.rate) / reference);
        if (i < c.soundingPartials)
        {
            EXPECT_GT (level, -30.0) << "partial " << i;
            // Level alone could be met by broadband energy. Standing 20 dB above a nearby
            // frequency shows a distinct partial.
            EXPECT_GT (level - between, 20.0) << "partial " << i;
        }
        else
        {
            EXPECT_LT (level, -60.0) << "partial " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Rates, BellPartials,
    ::testing::Values (BellCase { 44100.0, 84, 1.0f, 5 },      // 20.08 kHz is over 0.45 x rate
                       BellCase { 44100.0, 84, 0.5f, 6 },      // 19.51 kHz is under it
                       BellCase { 192000.0, 84, 1.0f, 5 },     // and over 20 kHz
                       BellCase { 1536000.0, 84, 1.0f, 5 },
                       BellCase { 1536000.0, 84, 0.5f, 6 },
                       BellCase { 48000.0, 54, 0.5f, 6 }));

TEST (ResonatorPedal, FullScaleNoiseStaysFiniteAndBoundedAtEveryRate)
{
    struct Setting
    {
        float drive, character;
        Extras extras;
    };
    // Longest and shortest rings, lowest and highest notes, darkest and brightest damping,
    // and for the chord the widest shape with a scale.
    const Setting settings[] = {
        { 0.0f, 1.0f, { 1.0f, 0.0f, 1.0f, 1.0f } },
        { 1.0f, 0.0f, { 0.0f, 1.0f, 0.0f, 0.0f } },
        { 0.37f, 0.7f, { 1.0f, 1.0f, 0.5f, 0.3f } },
    };
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 8.0 * 192000.0 })
        for (int mode = 0; mode < 4; ++mode)
            for (const auto& s : settings)
            {
                ResonatorPedal pedal (mode);
                auto pool = preparePedal (pedal, rate, rate >= 8.0 * 192000.0 ? 192000.0 : rate);
                auto audio = noise (rate, 0.25);
                run (pedal, audio, s.drive, s.character, 128,
                     [&s] (trov::dsp::Pedal& p) { p.setExtraControls (s.extras.data()); });
                // Finiteness is asserted before the peak is read, because a peak means little once
                // a sample is NaN.
                ASSERT_TRUE (allFinite (audio)) << "rate " << rate << " mode " << mode;
                // Each comb's feedback is held under 8, so no output can exceed the sum of
                // four combs of 8 plus the input at the chord's output gain.
                EXPECT_LT (peak (audio), 41.0f) << "rate " << rate << " mode " << mode;
            }
}

TEST (ResonatorPedal, LeavesAudioUntouchedBeforePrepare)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        // Allocating alone does not count as preparing: both states must pass audio through.
        // Controls and tempo are set first to show that these calls are accepted early and do not
        // start processing. The comparison is exact, sample for sample.
        for (bool allocated : { false, true })
        {
            ResonatorPedal pedal (mode);
            if (allocated)
                pedal.allocate (384000.0, 256);
            const float extras[4] { 1.0f, 1.0f, 1.0f, 1.0f };
            pedal.setExtraControls (extras);
            pedal.setTempo (120.0);
            auto audio = noise (48000.0, 0.01);
            const auto original = audio;
            run (pedal, audio, 0.5f, 0.5f);
            EXPECT_EQ (audio.left, original.left) << mode;
            EXPECT_EQ (audio.right, original.right) << mode;
        }
    }
}

TEST (ResonatorPedal, NonFiniteControlsActAsTheNearestEnd)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float bad, same; // a bad value and the in-range value it must behave as
    };
    // 1e30 and -7 are finite, so a check for NaN and infinity would not be enough; they need
    // clamping. NaN has no nearest end and is taken as 0.
    const Case cases[] = { { nan, 0.0f }, { inf, 1.0f }, { -inf, 0.0f }, { 1.0e30f, 1.0f }, { -7.0f, 0.0f } };

    for (int mode = 0; mode < 4; ++mode)
        for (const auto& c : cases)
        {
            auto render = [mode] (float knob, float extra) {
                ResonatorPedal pedal (mode);
                auto pool = preparePedal (pedal, 48000.0);
                auto audio = noise (48000.0, 0.05);
                const float extras[4] { extra, extra, extra, extra };
                run (pedal, audio, knob, knob, 32, [&extras] (trov::dsp::Pedal& p) { p.setExtraControls (extras); });
                return audio;
            };
            const auto bad = render (c.bad, c.bad);
            ASSERT_TRUE (allFinite (bad)) << "mode " << mode << " value " << c.bad;
            const auto same = render (c.same, c.same);
            // Exact equality also relies on noise returning the same samples on each call.
            EXPECT_EQ (bad.left, same.left) << "mode " << mode << " value " << c.bad;
        }
}

TEST (ResonatorPedal, MemoryHoldsEightCombsOfTheLowestNote)
{
    ResonatorPedal pedal (ResonatorPedal::allHarmonics);
    EXPECT_EQ (pedal.requiredMemory (384000.0), 106479);
    EXPECT_NEAR (ResonatorPedal::longestCombSeconds(), 0.0345781, 1.0e-7);

    // At the highest rate every line gets its full length from the pool.
    auto pool = preparePedal (pedal, 384000.0, 48000.0);
    // About 0.0345781 * 384000 = 13278 samples, plus 8 more per line. Eight such lines come to
    // roughly 106300 floats, just under the 106479 requested above.
    const int lineLength = (int) std::ceil (ResonatorPedal::longestCombSeconds() * 384000.0) + 8;
    EXPECT_EQ (pedal.getLineMemoryUsed(), 8 * lineLength);
    EXPECT_LE (pedal.getLineMemoryUsed(), (int) pool.size());
}

TEST (ResonatorPedal, ShortPoolOnlyShortensTheEffect)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        ResonatorPedal pedal (mode);
        // 100 floats are far too few: the lowest note alone has a period of about 1468 samples at
        // 48 kHz. The pool is handed over before allocate, then prepare and reset follow, and the
        // knobs ask for the lowest note.
        std::vector<float> pool (100);
        pedal.setExternalMemory (pool.data(), (int) pool.size());
        pedal.allocate (384000.0, 256);
        pedal.prepare (48000.0);
        pedal.reset();
        auto audio = noise (48000.0, 0.1);
        run (pedal, audio, 0.0f, 1.0f);
        EXPECT_TRUE (allFinite (audio)) << mode;
        EXPECT_LT (peak (audio), 41.0f) << mode;
    }
}

TEST (ResonatorPedal, ResetSilencesTheRing)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        ResonatorPedal pedal (mode);
        auto pool = preparePedal (pedal, 48000.0);
        auto ringing = noise (48000.0, 0.1);
        run (pedal, ringing, 0.3f, 1.0f);

        pedal.reset();
        // Drive 0.3 is note 42, about 92.5 Hz or 519 samples per period, so 4800 samples of
        // silence give leftovers in the delay lines time to emerge. The peak must be exactly zero,
        // not merely small.
        Stereo silence (4800);
        run (pedal, silence, 0.3f, 1.0f);
        EXPECT_EQ (peak (silence), 0.0f) << mode;
    }
}

TEST (ResonatorCatalogue, EntriesFollowTheModels)
{
    const auto* resonator = findPedalInfo (39);
    const auto* hollow = findPedalInfo (40);
    const auto* chord = findPedalInfo (41);
    const auto* bellEntry = findPedalInfo (42);
    // Asserted rather than expected, because the pointers are dereferenced from here on.
    ASSERT_TRUE (resonator && hollow && chord && bellEntry);

    using Kind = ControlSpec::Kind;
    for (const auto* info : { resonator, hollow, chord, bellEntry })
    {
        EXPECT_EQ (info->driveSpec.kind, Kind::note);
        // These limits must agree with noteKnob, which has 24 and the 60-note span written in.
        EXPECT_EQ (info->driveSpec.minValue, 24.0f);
        EXPECT_EQ (info->driveSpec.maxValue, 84.0f);
        EXPECT_EQ (info->defaultMix, 0.5f);
        auto first = info->create(), second = info->create();
        EXPECT_NE (dynamic_cast<ResonatorPedal*> (first.get()), nullptr);
        // Two calls must build two separate pedals, so that instances never share delay lines or
        // state.
        EXPECT_NE (first.get(), second.get());
    }

    auto names = [] (const PedalInfo* info) {
        std::vector<std::string> list;
        // Unused slots have a null name and are skipped, which is how the bell can list one
        // control and the chord four.
        for (const auto& extra : info->extras)
            if (extra.name != nullptr)
                list.emplace_back (extra.name);
        return list;
    };
    EXPECT_EQ (names (resonator), (std::vector<std::string> { "Fine", "Damp" }));
    EXPECT_EQ (names (hollow), (std::vector<std::string> { "Fine", "Damp" }));
    EXPECT_EQ (names (bellEntry), (std::vector<std::string> { "Fine" }));
    EXPECT_EQ (names (chord), (std::vector<std::string> { "Decay", "Damp", "Scale", "Root" }));

    EXPECT_EQ (resonator->characterSpec.kind, Kind::time);
    EXPECT_EQ (chord->characterSpec.kind, Kind::choice);
    // Eleven kinds make a knob step of 0.1, so the 0.4 used in the chord case lands on index 4,
    // checked next.
    EXPECT_EQ (chord->characterSpec.numChoices, 11);
    EXPECT_STREQ (chord->characterSpec.choices[4], "Major");
    EXPECT_EQ (chord->extras[2].spec.choices, trov::scaleNames);
    EXPECT_EQ (chord->extras[3].spec.numChoices, 12);
    EXPECT_STREQ (chord->extras[3].spec.choices[11], "B");
    EXPECT_NEAR (chord->extras[1].defaultValue, 0.651f, 0.001f);
    EXPECT_EQ (resonator->extras[0].spec.kind, Kind::linear);
    EXPECT_STREQ (resonator->extras[0].spec.unit, "ct");
    EXPECT_EQ (resonator->extras[0].spec.decimals, 0);
}
