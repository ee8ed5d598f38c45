#include "dsp/ModPedal.h"
#include "dsp/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using trov::dsp::ModPedal;

namespace
{
enum Row
{
    chorus, ensemble, dimension, detuneRow, flanger, jet, zero, metal, vibrato, wowRow, rotaryRow, warbleRow
};

const char* const rowNames[] = { "Chorus", "Ensemble", "Dimension", "Detune", "Flanger", "Jet",
                                 "Zero",   "Metal",    "Vibrato",   "Wow",    "Rotary", "Warble" };

// A pedal with the pool the engine would lend it, prepared and reset.
struct PreparedPedal
{
    std::unique_ptr<ModPedal> pedal;
    std::vector<float> pool;

    explicit PreparedPedal (int row, double rate = 48000.0, double baseRate = 0.0, const float* extras = nullptr)
        : pedal (std::make_unique<ModPedal> (row))
    {
        // Extras given before prepare are in place at the clear, so the feedback starts on them.
        if (extras != nullptr)
            pedal->setExtraControls (extras);
        pool = pedaltest::preparePedal (*pedal, rate, baseRate);
    }
};

// The Feedback extra's position that gives the row's own feedback.
float feedbackPosition (int row)
{
    return 0.5f + 0.5f * ModPedal::variant (row).feedback / 0.95f;
}

pedaltest::Stereo monoNoise (double rate, double seconds, unsigned seed = 3)
{
    auto s = pedaltest::noise (rate, seconds, 0.5f, seed);
    s.right = s.left;
    return s;
}

bool identical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a == b;
}

double differenceRms (const pedaltest::Stereo& s)
{
    double sum = 0.0;
    for (size_t i = 0; i < s.size(); ++i)
        sum += ((double) s.left[i] - s.right[i]) * ((double) s.left[i] - s.right[i]);
    return std::sqrt (sum / (double) s.size());
}

// Magnitude of a Hann-windowed DFT at one frequency, scaled so a sine of amplitude A gives A.
double toneAmplitude (const std::vector<float>& x, size_t from, double rate, double frequency)
{
    const size_t n = x.size() - from;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pedaltest::pi * (double) i / (double) (n - 1));
        const double phase = 2.0 * pedaltest::pi * frequency * (double) i / rate;
        re += w * x[from + i] * std::cos (phase);
        im -= w * x[from + i] * std::sin (phase);
        windowSum += w;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}
} // namespace

TEST (ModPedalVariants, IndexIsClamped)
{
    EXPECT_EQ (&ModPedal::variant (-5), &ModPedal::variant (0));
    EXPECT_EQ (&ModPedal::variant (12), &ModPedal::variant (11));
    EXPECT_EQ (&ModPedal (-1).getVariant(), &ModPedal::variant (0));
    EXPECT_EQ (&ModPedal (40).getVariant(), &ModPedal::variant (11));
    EXPECT_EQ (ModPedal::variant (detuneRow).type, ModPedal::detune);
    EXPECT_EQ (ModPedal::variant (rotaryRow).type, ModPedal::rotary);
}

TEST (ModPedalMemory, RequiredMemoryForRate)
{
    struct Case { double maxRate; int floats; };
    for (const auto& c : { Case { 384000.0, 55424 }, Case { 352800.0, 50931 }, Case { 1536000.0, 221312 }, Case { 0.0, 128 } })
        EXPECT_EQ (ModPedal (0).requiredMemory (c.maxRate), c.floats) << c.maxRate;
}

TEST (ModPedalMemory, EveryLineFitsThePoolAtTheHighestRate)
{
    for (double base : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        const double rate = 8.0 * base;
        PreparedPedal p (rotaryRow, rate, base);
        auto length = [rate] (double seconds) { return (int) std::ceil (seconds * rate) + 8; };
        EXPECT_EQ (p.pedal->getLineMemoryUsed(), 2 * length (0.064) + 2 * length (0.008)) << base;
        EXPECT_LE (p.pedal->getLineMemoryUsed(), (int) p.pool.size()) << base;
    }
}

// At Character 0 the taps sit still, so an impulse comes out at the rows' base delays.
TEST (ModPedalImpulse, PositionsAndAmplitudesAt48k)
{
    struct Tap { int channel; int from, to; float amplitude; }; // amplitude summed over from..to
    struct Case
    {
        int row;
        bool leftOnly;
        bool withExtras; // the row's feedback, Delay 125 %, Stereo 100 %
        std::vector<Tap> taps;
        size_t silentUpTo = 672; // every other sample before this is silent (later feedback repeats are not listed)
    };

    const float ensembleVoice = 0.75f / std::sqrt (3.0f);
    const std::vector<Case> cases = {
        { chorus, false, false, { { 0, 0, 0, 0.71f }, { 0, 576, 576, 0.71f }, { 1, 0, 0, 0.71f }, { 1, 576, 576, 0.71f } } },
        // Voices at 9, 10.9 and 12.8 ms: the two later ones fall between samples.
        { ensemble, true, false, { { 0, 0, 0, 0.6f }, { 0, 432, 432, ensembleVoice }, { 0, 520, 526, ensembleVoice }, { 0, 611, 617, ensembleVoice } } },
        // Cross -0.3 puts a third of the left copy, inverted, on the right.
        { dimension, true, false, { { 0, 0, 0, 0.8f }, { 0, 384, 384, 0.55f }, { 1, 384, 384, -0.3f * 0.55f } } },
        // Feedback goes round one sample after the copy is read: repeats every delay + 1.
        { flanger, true, true, { { 0, 0, 0, 0.71f }, { 0, 24, 24, 0.6f }, { 0, 49, 49, 0.6f * 0.55f }, { 0, 74, 74, 0.6f * 0.55f * 0.55f }, { 0, 99, 99, 0.6f * 0.55f * 0.55f * 0.55f } }, 124 },
        { metal, true, true, { { 0, 0, 0, 0.5f }, { 0, 48, 48, 0.35f }, { 0, 97, 97, -0.9f * 0.35f }, { 0, 146, 146, 0.81f * 0.35f } }, 195 },
        { jet, true, true, { { 0, 0, 0, 0.5f }, { 0, 9, 9, 0.35f }, { 0, 19, 19, 0.88f * 0.35f }, { 0, 29, 29, 0.88f * 0.88f * 0.35f } }, 39 },
        { vibrato, false, false, { { 0, 192, 192, 1.0f }, { 1, 192, 192, 1.0f } } },
        // Both taps 3 ms back: the input 3 ms late at 1.2 times its level.
        { zero, false, false, { { 0, 144, 144, 1.2f }, { 1, 144, 144, 1.2f } } },
        { wowRow, false, false, { { 0, 576, 576, 1.0f }, { 1, 576, 576, 1.0f } } },
        { warbleRow, false, false, { { 0, 384, 384, 1.0f }, { 1, 384, 384, 1.0f } } },
    };

    constexpr size_t length = 672;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (rowNames[c.row]);
        const float extras[4] = { feedbackPosition (c.row), 0.5f, 0.5f, 0.0f };
        PreparedPedal p (c.row, 48000.0, 0.0, c.withExtras ? extras : nullptr);

        pedaltest::Stereo audio (length);
        audio.left[0] = 1.0f;
        audio.right[0] = c.leftOnly ? 0.0f : 1.0f;
        pedaltest::run (*p.pedal, audio, 0.5f, 0.0f, 32, [&] (trov::dsp::Pedal& pedal) {
            if (c.withExtras)
                pedal.setExtraControls (extras);
        });

        std::vector<bool> covered[2] = { std::vector<bool> (length), std::vector<bool> (length) };
        for (const auto& tap : c.taps)
        {
            double sum = 0.0;
            for (int i = tap.from; i <= tap.to; ++i)
            {
                sum += (tap.channel == 0 ? audio.left : audio.right)[(size_t) i];
                covered[tap.channel][(size_t) i] = true;
            }
            EXPECT_NEAR (sum, tap.amplitude, 2e-5) << "channel " << tap.channel << " at " << tap.from;
        }
        for (size_t i = 0; i < c.silentUpTo; ++i)
        {
            if (! covered[0][i])
                ASSERT_NEAR (audio.left[i], 0.0f, 1e-6f) << "left " << i;
            if (! covered[1][i])
                ASSERT_NEAR (audio.right[i], 0.0f, 1e-6f) << "right " << i;
        }
    }
}

// Detune shifts one tap pair up and one down by 3 to 40 cents. A 4 kHz tone is chosen so
// that the two taps of a pair, half a 30 ms window apart, are in phase.
TEST (ModPedalDetune, TapsShiftUpOnTheLeftAndDownOnTheRight)
{
    constexpr double rate = 48000.0, tone = 4000.0;
    for (float drive : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (drive);
        const double cents = 37.0 * drive + 3.0;
        const double up = tone * std::pow (2.0, cents / 1200.0);
        const double down = tone * std::pow (2.0, -cents / 1200.0);

        PreparedPedal p (detuneRow);
        auto audio = pedaltest::sine (rate, tone, 0.5f, 2.5);
        pedaltest::run (*p.pedal, audio, drive, 1.0f);
        const size_t from = (size_t) (0.5 * rate);

        EXPECT_NEAR (toneAmplitude (audio.left, from, rate, up), 0.71 * 0.5, 0.02);
        EXPECT_NEAR (toneAmplitude (audio.right, from, rate, down), 0.71 * 0.5, 0.02);
        EXPECT_LT (toneAmplitude (audio.left, from, rate, down), 0.01);
        EXPECT_LT (toneAmplitude (audio.right, from, rate, up), 0.01);
        EXPECT_NEAR (toneAmplitude (audio.left, from, rate, tone), 0.71 * 0.5, 0.01); // the dry part
    }
}

// Rows whose right channel moves like the left keep a mono input mono, bit for bit; the
// others spread it.
TEST (ModPedalStereo, MonoInputStaysMonoOnlyWhereBothSidesMoveAlike)
{
    struct Case { int row; float character; bool mono; };
    const Case cases[] = {
        { wowRow, 1.0f, true },     { warbleRow, 1.0f, true },  { vibrato, 1.0f, true },    { jet, 1.0f, true },
        { detuneRow, 0.0f, true },  { detuneRow, 1.0f, false }, { chorus, 1.0f, false },    { ensemble, 1.0f, false },
        { dimension, 1.0f, false }, { flanger, 1.0f, false },   { metal, 1.0f, false },     { zero, 1.0f, false },
        { rotaryRow, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (rowNames[c.row]);
        PreparedPedal p (c.row);
        auto audio = monoNoise (48000.0, 0.5);
        pedaltest::run (*p.pedal, audio, 0.5f, c.character);
        ASSERT_TRUE (pedaltest::allFinite (audio));
        if (c.mono)
            EXPECT_TRUE (identical (audio.left, audio.right));
        else
            EXPECT_GT (differenceRms (audio), 0.01);
    }
}

// A reset puts back every running value: the random generator, phases, rates, feedback
// memory and the lines' contents, so the same input gives the same output again.
TEST (ModPedalReset, OutputRepeatsExactlyAfterReset)
{
    const float extras[4] = { 0.8f, 0.7f, 0.9f, 0.0f };
    for (int row = 0; row < ModPedal::numVariants; ++row)
    {
        SCOPED_TRACE (rowNames[row]);
        PreparedPedal p (row, 48000.0, 0.0, extras);
        const auto input = pedaltest::noise (48000.0, 0.3, 0.5f, 11);
        auto setExtras = [&] (trov::dsp::Pedal& pedal) { pedal.setExtraControls (extras); };

        auto first = input;
        pedaltest::run (*p.pedal, first, 0.7f, 0.9f, 32, setExtras);
        p.pedal->reset();
        auto second = input;
        pedaltest::run (*p.pedal, second, 0.7f, 0.9f, 32, setExtras);

        EXPECT_TRUE (identical (first.left, second.left));
        EXPECT_TRUE (identical (first.right, second.right));
    }
}

TEST (ModPedalReset, WarbleModulatesTheDelay)
{
    // Against the same row at Depth 0 (a plain 8 ms delay) the warble must differ.
    PreparedPedal moving (warbleRow), still (warbleRow);
    const auto input = pedaltest::sine (48000.0, 1000.0, 0.5f, 0.5);
    auto a = input, b = input;
    pedaltest::run (*moving.pedal, a, 1.0f, 1.0f);
    pedaltest::run (*still.pedal, b, 1.0f, 0.0f);
    EXPECT_FALSE (identical (a.left, b.left));
}

TEST (ModPedalRates, RotarySpeedsGlideWithTheirTimeConstants)
{
    PreparedPedal p (rotaryRow);
    pedaltest::Stereo silence (48000);
    pedaltest::run (*p.pedal, silence, 0.0f, 1.0f);
    EXPECT_NEAR (p.pedal->getLfoRate(), 0.7f, 1e-5f);
    EXPECT_NEAR (p.pedal->getDrumRate(), 0.85f * 0.7f, 1e-5f);

    // 1.2 s and 2.5 s at Drive 1 (7 Hz): about 63 % of the way.
    pedaltest::Stereo horn ((size_t) (1.2 * 48000.0));
    pedaltest::run (*p.pedal, horn, 1.0f, 1.0f);
    EXPECT_NEAR (p.pedal->getLfoRate(), 7.0 - 6.3 * std::exp (-1.0), 0.01);

    pedaltest::Stereo drum ((size_t) (1.3 * 48000.0));
    pedaltest::run (*p.pedal, drum, 1.0f, 1.0f);
    EXPECT_NEAR (p.pedal->getDrumRate(), 0.85 * (7.0 - 6.3 * std::exp (-1.0)), 0.01);

    // Other rows glide over about 50 ms; after a reset the rate jumps.
    PreparedPedal chorusPedal (chorus);
    pedaltest::Stereo shortRun (480);
    pedaltest::run (*chorusPedal.pedal, shortRun, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ (chorusPedal.pedal->getLfoRate(), 6.0f);
    pedaltest::Stereo fiftyMs (2400);
    pedaltest::run (*chorusPedal.pedal, fiftyMs, 0.0f, 1.0f);
    EXPECT_NEAR (chorusPedal.pedal->getLfoRate(), 0.1 + 5.9 * std::exp (-1.0), 0.01);
}

// Full-scale noise at every rate from 44.1 kHz to 8 x 192 kHz, with the extras at their
// ends (feedback +-95 %, Delay 200 %, Stereo 200 %): nothing may blow up.
TEST (ModPedalStability, FullScaleNoiseStaysFiniteAndBoundedAtEveryRate)
{
    struct Rate { double rate, base; };
    const Rate rates[] = { { 44100.0, 44100.0 }, { 48000.0, 48000.0 }, { 96000.0, 48000.0 }, { 192000.0, 192000.0 },
                           { 352800.0, 44100.0 }, { 1536000.0, 192000.0 } };
    for (const auto& r : rates)
        for (int row = 0; row < ModPedal::numVariants; ++row)
            for (float feedback : { 0.0f, 1.0f })
                for (float drive : { 0.0f, 1.0f })
                {
                    SCOPED_TRACE (std::string (rowNames[row]) + " at " + std::to_string (r.rate) + " feedback "
                                  + std::to_string (feedback) + " drive " + std::to_string (drive));
                    const float extras[4] = { feedback, 1.0f, 1.0f, 1.0f };
                    PreparedPedal p (row, r.rate, r.base, extras);
                    auto audio = pedaltest::noise (r.rate, 0.06, 1.0f, 5);
                    pedaltest::run (*p.pedal, audio, drive, 1.0f, (int) (32 * r.rate / r.base),
                                    [&] (trov::dsp::Pedal& pedal) { pedal.setExtraControls (extras); });
                    ASSERT_TRUE (pedaltest::allFinite (audio));
                    ASSERT_LT (pedaltest::peak (audio), 12.0f);
                }
}

TEST (ModPedalStability, EnsembleAtStrongestFeedbackRingsButStaysBounded)
{
    for (float feedback : { 0.0f, 1.0f })
    {
        const float extras[4] = { feedback, 0.0f, 1.0f, 0.0f };
        PreparedPedal p (ensemble, 192000.0, 48000.0, extras);
        auto audio = pedaltest::noise (192000.0, 1.0, 1.0f, 9);
        for (size_t i = audio.size() / 2; i < audio.size(); ++i)
            audio.left[i] = audio.right[i] = 1.0f; // a held full-scale input drives the loop hardest
        pedaltest::run (*p.pedal, audio, 1.0f, 1.0f, 128, [&] (trov::dsp::Pedal& pedal) { pedal.setExtraControls (extras); });
        ASSERT_TRUE (pedaltest::allFinite (audio));
        EXPECT_LT (pedaltest::peak (audio), 12.0f);
    }
}

TEST (ModPedalSafety, ProcessBeforePrepareLeavesAudioUntouched)
{
    for (int row = 0; row < ModPedal::numVariants; ++row)
    {
        SCOPED_TRACE (rowNames[row]);
        const auto input = pedaltest::noise (48000.0, 0.01);

        ModPedal fresh (row);
        auto a = input;
        pedaltest::run (fresh, a, 0.5f, 1.0f);
        EXPECT_TRUE (identical (a.left, input.left) && identical (a.right, input.right));

        // Memory sized but not yet prepared, and a reset on its own, change nothing either.
        ModPedal allocated (row);
        allocated.allocate (384000.0, 256);
        allocated.reset();
        auto b = input;
        pedaltest::run (allocated, b, 0.5f, 1.0f);
        EXPECT_TRUE (identical (b.left, input.left) && identical (b.right, input.right));
    }
}

// A pool too small for the lines: what fits is carved, the rest falls back to the 8-float
// buffer, and nothing is written past the lent size.
TEST (ModPedalSafety, TinyPoolFallsBackAndNeverWritesPastIt)
{
    constexpr int lent = 400; // fits one short line (392 floats at 48 kHz) and nothing more
    constexpr float sentinel = 7.0f;
    for (int row = 0; row < ModPedal::numVariants; ++row)
    {
        SCOPED_TRACE (rowNames[row]);
        std::vector<float> memory (2000, sentinel);
        ModPedal pedal (row);
        pedal.setExternalMemory (memory.data(), lent);
        pedal.allocate (384000.0, 256);
        pedal.prepare (48000.0);
        pedal.reset();
        EXPECT_EQ (pedal.getLineMemoryUsed(), 392);

        const float extras[4] = { 1.0f, 1.0f, 1.0f, 0.0f };
        auto audio = pedaltest::noise (48000.0, 0.2, 1.0f, 2);
        pedaltest::run (pedal, audio, 1.0f, 1.0f, 32, [&] (trov::dsp::Pedal& p) { p.setExtraControls (extras); });

        ASSERT_TRUE (pedaltest::allFinite (audio));
        EXPECT_LT (pedaltest::peak (audio), 12.0f);
        for (size_t i = lent; i < memory.size(); ++i)
            ASSERT_EQ (memory[i], sentinel) << i;
    }
}

TEST (ModPedalSafety, NoMemoryAtAllStillProcessesSafely)
{
    for (int row = 0; row < ModPedal::numVariants; ++row)
    {
        SCOPED_TRACE (rowNames[row]);
        ModPedal pedal (row); // never lent memory and never allocated: every line falls back
        pedal.prepare (48000.0);
        pedal.reset();
        EXPECT_EQ (pedal.getLineMemoryUsed(), 0);
        auto audio = pedaltest::noise (48000.0, 0.1, 1.0f, 4);
        pedaltest::run (pedal, audio, 1.0f, 1.0f);
        ASSERT_TRUE (pedaltest::allFinite (audio));
        EXPECT_LT (pedaltest::peak (audio), 12.0f);
    }
}

// Non-finite extras are ignored and non-finite knobs read as 0, so neither can reach a
// read position or the feedback gain.
TEST (ModPedalSafety, NonFiniteControlsNeverReachTheLines)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float badExtras[4] = { nan, inf, -inf, nan };
    for (int row = 0; row < ModPedal::numVariants; ++row)
    {
        SCOPED_TRACE (rowNames[row]);
        const auto input = pedaltest::noise (48000.0, 0.2, 0.5f, 8);

        PreparedPedal reference (row);
        auto expected = input;
        pedaltest::run (*reference.pedal, expected, 0.0f, 0.0f);

        PreparedPedal p (row);
        p.pedal->setExtraControls (nullptr);
        auto audio = input;
        pedaltest::run (*p.pedal, audio, nan, nan, 32, [&] (trov::dsp::Pedal& pedal) { pedal.setExtraControls (badExtras); });

        ASSERT_TRUE (pedaltest::allFinite (audio));
        EXPECT_TRUE (identical (audio.left, expected.left));
        EXPECT_TRUE (identical (audio.right, expected.right));
    }
}

TEST (ModPedalSafety, NonsenseRateFallsBackToDefault)
{
    for (double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        ModPedal pedal (chorus);
        std::vector<float> pool ((size_t) pedal.requiredMemory (384000.0));
        pedal.setExternalMemory (pool.data(), (int) pool.size());
        pedal.allocate (384000.0, 256);
        pedal.prepare (rate);
        pedal.reset();
        auto audio = pedaltest::noise (48000.0, 0.05);
        pedaltest::run (pedal, audio, 1.0f, 1.0f);
        ASSERT_TRUE (pedaltest::allFinite (audio)) << rate;
    }
}
