/*
 * Checks the EQ, compressor and limiter pedals against gains, levels and times worked out by hand,
 * and the catalogue entries that expose their controls. A typical test constructs a pedal for a
 * variant or mode, prepares it at a rate, pushes constant levels or noise through it in place,
 * then compares samples or the reported reduction with the expected number. Pedals carry state
 * from one run to the next, so a test that measures a glide or a release makes two runs on the
 * same pedal. Drive and character travel with the call, while Level and the extra controls reach
 * the pedal through setters.
 */
#include "catalogue/PedalInfo.h"
#include "dsp/CompressorPedal.h"
#include "dsp/EqPedal.h"
#include "dsp/LimiterPedal.h"
#include "dsp/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

using trov::dsp::CompressorPedal;
using trov::dsp::EqPedal;
using trov::dsp::LimiterPedal;
using namespace pedaltest;

namespace
{
using Extras = std::array<float, 4>;

// Runs a pedal with its Level and extra controls set before every chunk, as the engine does.
void runWith (trov::dsp::Pedal& pedal, Stereo& audio, float drive, float character,
              std::optional<Extras> extras = std::nullopt, std::optional<float> level = std::nullopt, int chunk = 32)
{
    // An empty optional leaves its setter uncalled, which is not the same as passing a default:
    // the pedal then works from its variant's own values, and several tests below depend on that
    // difference.
    run (pedal, audio, drive, character, chunk, [&] (trov::dsp::Pedal& p) {
        if (level)
            p.setLevel (*level);
        if (extras)
            p.setExtraControls (extras->data());
    });
}

Stereo constant (size_t n, float left, float right)
{
    Stereo s (n);
    std::fill (s.left.begin(), s.left.end(), left);
    std::fill (s.right.begin(), s.right.end(), right);
    return s;
}

// Maps the Ceiling control linearly in decibels: 0 gives -12 dB (a gain of about 0.251), 0.5 gives
// -6 dB and 1 gives 0 dB, a gain of exactly 1.
float limiterCeiling (float control)
{
    return trov::dsp::decibelsToGain (-12.0f * (1.0f - control));
}
} // namespace

// ---------------------------------------------------------------------------------------- EQ

TEST (EqPedal, FlatSettingsPassTheSignalBitForBit)
{
    // The 48000 here only sets how many samples are made, 4800 for 0.1 s. The pedal itself is
    // prepared at 96 kHz, and a flat EQ has to be transparent at that rate too.
    const auto input = noise (48000.0, 0.1, 1.0f);
    for (int variant = 0; variant < EqPedal::numVariants; ++variant)
        for (bool withExtras : { false, true })
        {
            EqPedal eq (variant);
            preparePedal (eq, 96000.0);
            auto audio = input;
            // Low and Mid are flat at 0.5, the middle of their -12..+12 dB travel, and High is
            // flat at a Level of 0 dB. The extras move frequencies and Q, which must not matter
            // while the gains are zero.
            runWith (eq, audio, 0.5f, 0.5f, withExtras ? std::optional (Extras { 0.2f, 0.7f, 0.4f, 0.9f }) : std::nullopt, 0.0f);
            // Whole vectors are compared exactly, so a band at 0 dB may not even round a sample.
            EXPECT_EQ (audio.left, input.left) << variant;
            EXPECT_EQ (audio.right, input.right) << variant;
        }
}

TEST (EqPedal, EachBandHasItsGainAtItsFrequency)
{
    // Shelves give half their gain at their corner, peaks all of it at their centre.
    struct Case
    {
        // The low and mid fields are knob positions, where 0 is -12 dB, 0.5 is flat and 1 is +12
        // dB. The high band is given in decibels because it arrives through setLevel. An empty
        // extras field means setExtraControls is not called for that row.
        const char* what;
        int variant;
        float low, mid, highDb;
        std::optional<Extras> extras;
        double frequency, expectedDb, rate;
    };
    const Extras centred { 0.5f, 0.5f, 0.5f, 0.5f }; // 134.2 Hz, 1095.4 Hz, Q 3.15, 4899 Hz
    // A row raises or cuts a single band and leaves the other two flat, so the measured gain
    // belongs to that band alone. The two Bass EQ rows show the effect of the first extra
    // controls: the High peak sits at 900 Hz until they arrive, then at 1500 Hz, the bottom of the
    // shared range. In the last row the corner is limited to 0.45 x 22050 = 9922.5 Hz, where the
    // shelf shows its 6 dB.
    const Case cases[] = {
        { "EQ low shelf", 0, 1.0f, 0.5f, 0.0f, {}, 120.0, 6.0, 48000.0 },
        { "EQ mid peak", 0, 0.5f, 0.0f, 0.0f, {}, 1000.0, -12.0, 48000.0 },
        { "EQ high shelf", 0, 0.5f, 0.5f, 12.0f, {}, 5000.0, 6.0, 48000.0 },
        { "Mid EQ low peak", 2, 1.0f, 0.5f, 0.0f, {}, 350.0, 12.0, 48000.0 },
        { "Bass EQ high peak before any extra control", 1, 0.5f, 0.5f, -12.0f, {}, 900.0, -12.0, 48000.0 },
        { "Bass EQ high peak at its default High Freq", 1, 0.5f, 0.5f, -12.0f, Extras { 0.202f, 0.028f, 0.123f, 0.0f },
          1500.0, -12.0, 48000.0 },
        { "low band moved", 0, 1.0f, 0.5f, 0.0f, centred, 134.164, 6.0, 48000.0 },
        { "mid band moved", 0, 0.5f, 1.0f, 0.0f, centred, 1095.445, 12.0, 48000.0 },
        { "high band moved", 0, 0.5f, 0.5f, 12.0f, centred, 4898.979, 6.0, 48000.0 },
        { "Air EQ high shelf held to 0.45 x rate", 3, 0.5f, 0.5f, 12.0f, {}, 9922.5, 6.0, 22050.0 },
    };
    for (const auto& c : cases)
    {
        EqPedal eq (c.variant);
        preparePedal (eq, c.rate);
        const auto gain = gainAt (eq, c.rate, c.frequency, 0.5f, c.low, c.mid, [&] (trov::dsp::Pedal& p) {
            p.setLevel (c.highDb);
            if (c.extras)
                p.setExtraControls (c.extras->data());
        });
        EXPECT_NEAR (gain.left, c.expectedDb, 0.05) << c.what;
        EXPECT_NEAR (gain.right, c.expectedDb, 0.05) << c.what;
    }
}

TEST (EqPedal, HighBandFollowsTheLevelKnobWithinItsClamp)
{
    // Mid EQ's High band is a peak at 3200 Hz: its full gain shows at that frequency.
    const float nan = std::nanf ("");
    // Levels pass unchanged from -24 to +12 dB and stop at those ends, so -40 gives -24 and 20
    // gives 12. NaN has to come out as a flat band, because a plain comparison-based clamp could
    // let it through into the filter coefficients.
    const std::pair<float, double> cases[] = { { -40.0f, -24.0 }, { -24.0f, -24.0 }, { -6.0f, -6.0 }, { 0.0f, 0.0 },
                                               { 7.5f, 7.5 },     { 12.0f, 12.0 },   { 20.0f, 12.0 }, { nan, 0.0 } };
    for (const auto& [level, expected] : cases)
    {
        EqPedal eq (2);
        preparePedal (eq, 48000.0);
        const auto gain = gainAt (eq, 48000.0, 3200.0, 0.05f, 0.5f, 0.5f, [&] (trov::dsp::Pedal& p) { p.setLevel (level); });
        EXPECT_NEAR (gain.left, expected, 0.05) << level;
    }
}

TEST (EqPedal, VariantOutsideTheTableUsesTheNearestRow)
{
    // Comparing addresses shows that an index past either end returns the very same table row, not
    // just an equal copy.
    EXPECT_EQ (&EqPedal::variant (7), &EqPedal::variant (3));
    EXPECT_EQ (&EqPedal::variant (-1), &EqPedal::variant (0));

    const auto input = noise (48000.0, 0.05);
    // The constructor must apply the same limiting as variant(), so a pedal built with 7 has to
    // sound exactly like one built with 3, and -1 like 0.
    for (const auto& [outside, inside] : { std::pair { 7, 3 }, std::pair { -1, 0 } })
    {
        EqPedal a (outside), b (inside);
        preparePedal (a, 48000.0);
        preparePedal (b, 48000.0);
        auto outA = input, outB = input;
        runWith (a, outA, 0.9f, 0.2f, std::nullopt, 6.0f);
        runWith (b, outB, 0.9f, 0.2f, std::nullopt, 6.0f);
        EXPECT_EQ (outA.left, outB.left) << outside;
    }
}

TEST (EqPedal, OutOfRangeExtraControlsStaySafe)
{
    EqPedal eq (0);
    auto audio = noise (48000.0, 0.05);
    // The noise is processed in place, so the run after prepare takes this run's output as its
    // input.
    run (eq, audio, 0.8f, 0.2f); // before prepare
    EXPECT_TRUE (allFinite (audio));

    preparePedal (eq, 48000.0);
    const float nan = std::nanf ("");
    // NaN reaches Low, Level and two extras at once, while the -5 and 40 lie far outside the 0..1
    // control range. A bad coefficient would stay in the filter state and spread to later samples,
    // which the check over the whole buffer would show.
    runWith (eq, audio, nan, 1.0f, Extras { nan, -5.0f, nan, 40.0f }, nan);
    EXPECT_TRUE (allFinite (audio));
}

// -------------------------------------------------------------------------------- Compressor

TEST (CompressorPedal, SteadyLevelSettlesOnTheStaticCurve)
{
    struct Case
    {
        const char* what;
        int variant;
        float amount, level;
        std::optional<Extras> extras;
        double reductionDb, output;
    };
    // The first row in full: a level of 0.5 is -6.0206 dB, 11.9794 dB over the threshold, and
    // 11.9794 x 0.75 = 8.98455 dB of reduction. The make-up adds 7.425 dB, so the output is -7.58
    // dB, or 0.4178. In the Opto row the level is 3.04 dB under its -9 dB threshold but inside the
    // knee, so a little reduction already applies. The extra-control row has a slope of 0.95, and
    // its 12 dB of Makeup comes on top of 0.55 x 18 x 0.95 = 9.405 dB of automatic make-up.
    const Case cases[] = {
        // threshold -18 dB, 12 dB over at 4 : 1; make-up 0.55 x 18 x 0.75 dB
        { "Comp above the knee", 0, 0.5f, 0.5f, {}, 8.98455, 0.417823 },
        // threshold 0 dB: a full-scale level lies inside the 6 dB knee, kneeDb x slope / 8
        { "Comp inside the knee", 0, 0.0f, 1.0f, {}, 0.5625, 0.937292 },
        { "Squash with grit", 1, 1.0f, 0.1f, {}, 15.2, 0.150793 },
        { "Opto inside its 12 dB knee", 3, 0.25f, 0.25f, {}, 0.243181, 0.355452 },
        // the detector's 100 Hz high-pass removes DC: only the make-up remains
        { "Glue ignores DC", 2, 0.5f, 0.5f, {}, 0.0, 0.884036 },
        // ratio 20 : 1, knee 0 (0.01 dB), Makeup +12 dB
        { "extra controls take over", 0, 0.5f, 0.5f, Extras { 1.0f, 0.5f, 0.0f, 1.0f }, 11.38043, 1.585618 },
    };
    for (const auto& c : cases)
    {
        CompressorPedal comp (c.variant);
        preparePedal (comp, 48000.0);
        // One second of constant level leaves time to settle. The right channel has the opposite
        // sign, so a detector that added the channels with their signs would see nothing, and the
        // output must keep each channel's polarity.
        auto audio = constant (48000, c.level, -c.level);
        runWith (comp, audio, c.amount, 0.0f, c.extras);
        EXPECT_NEAR (comp.getReduction(), c.reductionDb, 2e-3) << c.what;
        EXPECT_NEAR (audio.left.back(), c.output, 2e-4) << c.what;
        EXPECT_NEAR (audio.right.back(), -c.output, 2e-4) << c.what;
    }
}

TEST (CompressorPedal, OneDetectorServesBothChannels)
{
    for (bool loudLeft : { true, false })
    {
        CompressorPedal comp (0);
        preparePedal (comp, 48000.0);
        // At amount 0.5 the threshold is -18 dB. The quiet channel, at -40 dB, would get no
        // reduction from a detector of its own, so equal gains on both sides prove that the loud
        // channel drives them. Swapping sides shows that neither channel is favoured.
        const float loud = 0.5f, quiet = 0.01f;
        auto audio = constant (24000, loudLeft ? loud : quiet, loudLeft ? quiet : loud);
        runWith (comp, audio, 0.5f, 0.5f);
        EXPECT_GT (comp.getReduction(), 8.0f);
        // Dividing by the input gives the gain. A step of 997 samples is not a multiple of the
        // 32-sample chunk, so the samples checked fall at different places within their chunks.
        for (size_t i = 0; i < audio.size(); i += 997)
            EXPECT_NEAR (audio.left[i] / (loudLeft ? loud : quiet), audio.right[i] / (loudLeft ? quiet : loud), 1e-5) << i;
    }
}

TEST (CompressorPedal, ReductionIsThePeakOfTheLastCall)
{
    CompressorPedal comp (0);
    preparePedal (comp, 48000.0);
    EXPECT_EQ (comp.getReduction(), 0.0f);

    auto loud = constant (4800, 0.5f, 0.5f);
    runWith (comp, loud, 0.5f, 1.0f);
    const float held = comp.getReduction();
    EXPECT_GT (held, 8.0f);

    // The next call starts releasing (over up to a second), so its peak is its first sample's.
    auto quiet = constant (32, 0.0f, 0.0f);
    // Calling process directly makes exactly one call of 32 samples, so the reduction read next
    // covers this block and nothing else.
    comp.process (quiet.left.data(), quiet.right.data(), 32, 0.5f, 1.0f);
    EXPECT_LT (comp.getReduction(), held);
    EXPECT_GT (comp.getReduction(), held - 0.1f);

    comp.reset();
    EXPECT_EQ (comp.getReduction(), 0.0f);
}

TEST (CompressorPedal, MakeUpMeetsATransientAfterSilence)
{
    // Amount 1: threshold -36 dB, and 0.55 x 36 x 0.75 = 14.85 dB of automatic make-up that
    // silence leaves fully on. A burst then comes out above its settled level until the 5 ms
    // attack catches it; the gain never goes above the make-up itself.
    CompressorPedal comp (0);
    preparePedal (comp, 48000.0);
    // The buffer lasts 0.6 s: 9600 samples of silence, then 19200 of burst. The last 9600 are read
    // as the settled part, 200 ms after the onset.
    auto audio = constant (28800, 0.5f, 0.5f);
    std::fill (audio.left.begin(), audio.left.begin() + 9600, 0.0f);
    std::fill (audio.right.begin(), audio.right.begin() + 9600, 0.0f);
    runWith (comp, audio, 1.0f, 0.3f);

    const size_t onset = 9600;
    float burstPeak = 0.0f, settledPeak = 0.0f;
    for (size_t i = onset; i < onset + 480; ++i) // the first 10 ms
        burstPeak = std::max (burstPeak, std::fabs (audio.left[i]));
    for (size_t i = audio.size() - 9600; i < audio.size(); ++i) // the last 200 ms
        settledPeak = std::max (settledPeak, std::fabs (audio.left[i]));

    // The make-up is a gain of about 5.53, so a level of 0.5 may reach about 2.76. The factor
    // 1.0001 allows for float rounding, and 0.98 for the little the attack has already done on the
    // first sample.
    const float makeUp = trov::dsp::decibelsToGain (14.85f);
    EXPECT_LE (burstPeak, 0.5f * makeUp * 1.0001f);
    EXPECT_GT (burstPeak, 0.5f * makeUp * 0.98f); // the first sample, 22.4 dB over its settled level
    // The level of 0.5 is -6.0206 dB, 29.98 dB over the -36 dB threshold. Three quarters of that
    // is 22.48 dB of reduction, and with the make-up the burst settles 7.63 dB below its input.
    EXPECT_NEAR (20.0 * std::log10 (settledPeak / 0.5), -(36.0 - 6.0206) * 0.75 + 14.85, 0.01);
}

TEST (CompressorPedal, OutsideValuesStaySafe)
{
    EXPECT_EQ (&CompressorPedal::variant (9), &CompressorPedal::variant (3));
    EXPECT_EQ (&CompressorPedal::variant (-2), &CompressorPedal::variant (0));

    // This pedal is both out of range and unprepared: process must cope before any sample rate has
    // been set, and with a variant index past the table.
    CompressorPedal unprepared (9);
    auto audio = noise (48000.0, 0.05);
    run (unprepared, audio, 1.0f, 1.0f);
    EXPECT_TRUE (allFinite (audio));

    CompressorPedal comp (1);
    preparePedal (comp, 48000.0);
    const float nan = std::nanf ("");
    runWith (comp, audio, nan, nan, Extras { nan, -3.0f, nan, 9.0f });
    EXPECT_TRUE (allFinite (audio));
    // The meter value needs its own check, since it could be NaN even when the samples are finite.
    EXPECT_TRUE (std::isfinite (comp.getReduction()));
}

// ----------------------------------------------------------------------------------- Limiter

TEST (LimiterPedal, EveryModeKeepsEverySampleWithinTheCeiling)
{
    for (int mode = 0; mode < 4; ++mode)
        for (float control : { 0.0f, 0.5f, 1.0f })
            for (float character : { 0.0f, 1.0f })
            {
                LimiterPedal limiter (mode);
                preparePedal (limiter, 48000.0);
                auto audio = noise (48000.0, 0.1, 1.0f);
                runWith (limiter, audio, 1.0f, character, Extras { control, 0, 0, 0 });
                const float t = limiterCeiling (control);
                // The ceiling is a hard bound, so the comparison has no tolerance. The lower bound
                // after it stops a limiter that mutes or turns the signal down too far from
                // passing.
                EXPECT_LE (peak (audio), t) << "mode " << mode << " ceiling " << control;
                EXPECT_GT (peak (audio), 0.9f * t) << "mode " << mode << " ceiling " << control;
            }

    // Before the first extra controls the ceiling is -1 dB.
    LimiterPedal limiter (0);
    preparePedal (limiter, 48000.0);
    auto audio = noise (48000.0, 0.05, 1.0f);
    // Uses run, not runWith, so that setExtraControls is not called. The bound is 10^(-1/20) =
    // 0.89125.
    run (limiter, audio, 0.5f, 0.0f);
    EXPECT_LE (peak (audio), 0.89125f);
}

TEST (LimiterPedal, ReportsTheSmallestGainOfTheCall)
{
    struct Case
    {
        int mode;
        float input, gainKnob;
        double reductionDb;
    };
    // The Gain row: +12 dB is a factor of 3.981, so 0.5 becomes 1.99, and bringing that down to 1
    // takes 5.9794 dB. An input of 1e6 would need 120 dB, so the report stops at 80.
    const Case cases[] = {
        { 0, 0.5f, 0.0f, 0.0 },        { 1, 0.5f, 0.0f, 0.0 },  { 2, 0.5f, 0.0f, 0.0 },  { 3, 0.5f, 0.0f, 0.0 },
        // twice the 0 dB ceiling: a gain of 0.5 (the maximizer shares it between its curve and its gain)
        { 0, 2.0f, 0.0f, 6.0206 },     { 1, 2.0f, 0.0f, 6.0206 }, { 2, 2.0f, 0.0f, 6.0206 }, { 3, 2.0f, 0.0f, 6.0206 },
        { 0, 0.5f, 0.5f, 5.9794 },     // +12 dB of Gain
        { 0, 1e6f, 0.0f, 80.0 },       // the report's cap
    };
    for (const auto& c : cases)
    {
        LimiterPedal limiter (c.mode);
        preparePedal (limiter, 48000.0);
        auto audio = constant (4800, c.input, -c.input);
        // The settling run goes through as one call of 4800 samples. The report covers one call,
        // so the separate 32-sample tail reads the settled gain without the attack.
        runWith (limiter, audio, c.gainKnob, 0.0f, Extras { 1.0f, 0, 0, 0 }, std::nullopt, 4800);
        auto tail = constant (32, c.input, -c.input);
        runWith (limiter, tail, c.gainKnob, 0.0f, Extras { 1.0f, 0, 0, 0 });
        EXPECT_NEAR (limiter.getReduction(), c.reductionDb, 2e-3) << "mode " << c.mode << " input " << c.input;
    }
}

TEST (LimiterPedal, VintageLetsAOneSamplePeakIntoItsCurve)
{
    // The 32 samples fit in one chunk, so the report after the run includes the spike at sample
    // 10. Holding a peak of 4 to a ceiling of 1 takes a gain of 0.25, which is the 12.04 dB
    // expected of mode 0. The vintage mode's gain barely moves in one sample, so its curve has to
    // keep the output at or under 1.
    auto reductionOfSpike = [] (int mode, float& outPeak)
    {
        LimiterPedal limiter (mode);
        preparePedal (limiter, 48000.0);
        Stereo audio (32);
        audio.left[10] = 4.0f;
        runWith (limiter, audio, 0.0f, 0.0f, Extras { 1.0f, 0, 0, 0 });
        outPeak = peak (audio);
        return limiter.getReduction();
    };
    float limitPeak = 0, vintagePeak = 0;
    EXPECT_NEAR (reductionOfSpike (0, limitPeak), 12.0412, 1e-3);
    EXPECT_LT (reductionOfSpike (3, vintagePeak), 0.2f); // 1.5 ms attack: one sample moves it 1.4 %
    EXPECT_LE (vintagePeak, 1.0f);
    EXPECT_LE (limitPeak, 1.0f);
}

TEST (LimiterPedal, ClipperSoftBlendsHardIntoTanh)
{
    // Character acts as Soft here. At 0 the clipper is linear up to the ceiling, so 0.5 passes
    // unchanged and 3 stops at 1. At 1 the tanh bends lower levels too, and 0.5 becomes about
    // 0.462.
    const std::array<std::array<float, 3>, 4> cases { { { 0.0f, 0.5f, 0.5f },
                                                        { 0.0f, 3.0f, 1.0f },
                                                        { 1.0f, 0.5f, std::tanh (0.5f) },
                                                        { 1.0f, 3.0f, std::tanh (3.0f) } } }; // soft, in, out
    for (const auto& [soft, in, out] : cases)
    {
        LimiterPedal clipper (LimiterPedal::clip);
        preparePedal (clipper, 48000.0);
        auto audio = constant (64, in, -in);
        runWith (clipper, audio, 0.0f, soft, Extras { 1.0f, 0, 0, 0 });
        EXPECT_NEAR (audio.left.back(), out, 1e-6f) << soft << " " << in;
        EXPECT_NEAR (audio.right.back(), -out, 1e-6f) << soft << " " << in;
    }
}

TEST (LimiterPedal, GainKnobGlidesOverFiveMilliseconds)
{
    LimiterPedal limiter (0);
    preparePedal (limiter, 48000.0);
    const Extras ceiling { 1.0f, 0, 0, 0 };

    // The first call after reset takes its target at once: +12 dB on the first sample.
    auto first = constant (32, 0.01f, 0.01f);
    runWith (limiter, first, 0.5f, 0.0f, ceiling);
    EXPECT_NEAR (first.left[0], 0.01f * trov::dsp::decibelsToGain (12.0f), 1e-7f);

    // Then down to 0 dB: 63 % of the way after 5 ms, all but 1 % after 25 ms.
    auto audio = constant (4800, 0.01f, 0.01f);
    runWith (limiter, audio, 0.0f, 0.0f, ceiling);
    const double from = 0.01 * std::pow (10.0, 12.0 / 20.0), to = 0.01;
    // Fraction of the way from the old output level to the new one, measured on linear amplitude.
    // Index 239 is the 240th sample, 5 ms at 48 kHz, and index 1199 ends 25 ms, where an
    // exponential glide has covered 1 - e^-5 = 99.3 %.
    const auto travelled = [&] (size_t i) { return (from - audio.left[i]) / (from - to); };
    EXPECT_NEAR (travelled (239), 1.0 - std::exp (-1.0), 0.005);
    EXPECT_GT (travelled (1199), 0.99);
}

TEST (LimiterPedal, ReleaseRecoversInItsTime)
{
    // After twice the ceiling the limit gain climbs back 63 % of the way in the release time:
    // 10 x 80^Release ms, and 0.3 times that in the maximize mode.
    struct Case
    {
        int mode;
        float release;
        double ms;
    };
    const Case cases[] = { { 0, 0.0f, 10.0 }, { 0, 0.5f, 89.443 }, { 3, 0.0f, 10.0 }, { 1, 0.5f, 26.833 } };
    for (const auto& c : cases)
    {
        LimiterPedal limiter (c.mode);
        preparePedal (limiter, 48000.0);
        const Extras ceiling { 1.0f, 0, 0, 0 };
        auto loud = constant (4800, 2.0f, 2.0f);
        runWith (limiter, loud, 0.0f, c.release, ceiling);
        const float quietLevel = 0.1f; // the maximizer's curve is nearly straight down here
        auto quiet = constant (48000, quietLevel, quietLevel);
        runWith (limiter, quiet, 0.0f, c.release, ceiling);

        // The maximizer's curve takes part of the peak first, so its limit gain fell less far.
        const bool maximize = c.mode == LimiterPedal::maximize;
        // At an input of 2 the maximizer's curve gives 1.4 x tanh (1.4286) = 1.248, so its limit
        // gain is held at 0.801 and not at 0.5.
        const double heldGain = maximize ? 1.0 / (1.4 * std::tanh (2.0 / 1.4)) : 0.5;
        const double quietIn = maximize ? 1.4 * std::tanh (quietLevel / 1.4) : quietLevel;
        // Turns the release time into the index of its last sample: 10 ms x 48 = 480 samples,
        // index 479. From a held gain of 0.5 the gain there should be 1 - 0.5 x 0.368 = 0.816.
        const size_t at = (size_t) std::llround (c.ms * 48.0) - 1;
        const double gainThen = quiet.left[at] / quietIn;
        EXPECT_NEAR (gainThen, 1.0 - (1.0 - heldGain) * std::exp (-1.0), 0.005) << "mode " << c.mode << " release " << c.release;
    }
}

TEST (LimiterPedal, ModeOutsideTheTableRunsAsTheLimiter)
{
    const auto input = noise (48000.0, 0.05, 1.0f);
    LimiterPedal reference (0);
    preparePedal (reference, 48000.0);
    auto expected = input;
    runWith (reference, expected, 0.7f, 0.3f, Extras { 0.4f, 0, 0, 0 });
    // Unlike the EQ and compressor, which take the nearest row, the limiter falls back to mode 0,
    // so 4 and 99 must not run as mode 3.
    for (int mode : { -1, 4, 99 })
    {
        LimiterPedal limiter (mode);
        preparePedal (limiter, 48000.0);
        auto audio = input;
        runWith (limiter, audio, 0.7f, 0.3f, Extras { 0.4f, 0, 0, 0 });
        EXPECT_EQ (audio.left, expected.left) << mode;
    }

    LimiterPedal unprepared (2);
    auto audio = input;
    const float nan = std::nanf ("");
    runWith (unprepared, audio, nan, nan, Extras { nan, 0, 0, 0 });
    EXPECT_TRUE (allFinite (audio));
    // Even unprepared, the pedal has to hold its ceiling. A NaN Ceiling counts as 0, so the bound
    // is the lowest one, -12 dB, and not the -1 dB used before any extra controls are set.
    EXPECT_LE (peak (audio), limiterCeiling (0.0f));
}

// --------------------------------------------------------------------------------- Catalogue

TEST (DynamicsFamily, ExtraControlDefaultsComeFromTheVariantRows)
{
    struct Case
    {
        int id;
        const char* control[4];
        float defaults[4];
    };
    // High Freq positions are logarithmic: 5000 Hz in 1500..16000 Hz is ln (3.333) / ln (10.667) =
    // 0.509. The Ceiling default of 0.917 is the -1 dB point of a 12 dB range. Where the name is
    // null the default in the row is not compared.
    const Case cases[] = {
        { 43, { "Ratio", "Attack", "Knee", "Makeup" }, { 0.135f, 0.566f, 0.333f, 0.5f } },
        { 44, { "Ratio", "Attack", "Knee", "Makeup" }, { 1.0f, 0.159f, 0.111f, 0.5f } },
        { 45, { "Ratio", "Attack", "Knee", "Makeup" }, { 0.027f, 0.826f, 0.556f, 0.5f } },
        { 46, { "Ratio", "Attack", "Knee", "Makeup" }, { 0.081f, 0.667f, 0.667f, 0.5f } },
        { 47, { "Ceiling", nullptr, nullptr, nullptr }, { 0.917f, 0.5f, 0.5f, 0.5f } },
        { 49, { "Ceiling", nullptr, nullptr, nullptr }, { 0.917f, 0.5f, 0.5f, 0.5f } },
        { 11, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, { 0.463f, 0.473f, 0.070f, 0.509f } },
        // Bass EQ's 900 Hz High lies below the shared 1500..16000 Hz range: position 0.
        { 51, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, { 0.202f, 0.028f, 0.123f, 0.0f } },
        { 52, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, { 0.820f, 0.501f, 0.193f, 0.320f } },
        { 53, { "Low Freq", "Mid Freq", "Mid Q", "High Freq" }, { 0.708f, 0.842f, 0.105f, 0.842f } },
    };
    for (const auto& c : cases)
    {
        const auto* info = findPedalInfo (c.id);
        // ASSERT ends the test here, because the lines below dereference the pointer.
        ASSERT_NE (info, nullptr) << c.id;
        EXPECT_EQ (info->showsReduction, c.id >= 43 && c.id <= 50) << c.id;
        for (int i = 0; i < 4; ++i)
        {
            const auto& extra = info->extraControl (i);
            if (c.control[i] == nullptr)
            {
                EXPECT_EQ (extra.name, nullptr) << c.id << " " << i;
                continue;
            }
            ASSERT_NE (extra.name, nullptr) << c.id << " " << i;
            EXPECT_STREQ (extra.name, c.control[i]);
            EXPECT_NEAR (extra.defaultValue, c.defaults[i], 5e-4f) << c.id << " " << extra.name;
        }
        auto pedal = info->create();
        ASSERT_NE (pedal, nullptr);
        // The first pedal is still alive while the second is made, so equal addresses could only
        // mean that create handed out a shared object.
        EXPECT_NE (pedal.get(), info->create().get());
    }

    EXPECT_EQ (findPedalInfo (49)->characterSpec.kind, ControlSpec::Kind::percent); // "Soft"
    EXPECT_EQ (findPedalInfo (47)->characterSpec.kind, ControlSpec::Kind::time);
    EXPECT_EQ (findPedalInfo (43)->driveSpec.maxValue, -36.0f);
}
