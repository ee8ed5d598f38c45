/*
 * Checks the stereo pedal's four modes, width, wide, spread and haas, against reference maths
 * written out in the tests. The frequency tests send a sine through a prepared pedal, take half of
 * left minus right, and compare its level with the response of the expected filters. The Haas
 * tests work in the time domain instead, on a pulse pair or a sample-by-sample model. Runs
 * overwrite their buffer, so the input is copied wherever it serves as the reference. The
 * remaining tests cover memory, odd control values and the catalogue entries.
 */
#include "catalogue/PedalInfo.h"
#include "dsp/Filters.h"
#include "dsp/StereoPedal.h"
#include "dsp/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

using trov::dsp::StereoPedal;
using Complex = std::complex<double>;
using Mode = StereoPedal::Mode;

namespace
{
constexpr double pi = pedaltest::pi;

// A pedal ready to run, with the memory it was prepared on. The extra controls are set before
// preparation, so the pedal is already at these values when it is prepared. The pool must be kept
// as long as the pedal is run.
struct Prepared
{
    StereoPedal pedal;
    std::vector<float> pool;

    Prepared (int mode, double rate, const float (&extras)[4] = { 0.0f, 0.0f, 0.0f, 0.0f }) : pedal (mode)
    {
        pedal.setExtraControls (extras);
        pool = pedaltest::preparePedal (pedal, rate);
    }
};

// The floor keeps a silent output finite: 0 against 0.354 gives about -231 dB instead of minus
// infinity. The input level must not be 0.
double ratioDb (double out, double in) { return 20.0 * std::log10 (std::max (out, 1.0e-12) / in); }

// Prewarped bilinear one-pole and state-variable responses (normalised frequency w).
double warped (double f, double corner, double rate) { return std::tan (pi * f / rate) / std::tan (pi * corner / rate); }
// At the corner this is 1 / (1 + j), a magnitude of 0.707 or -3 dB.
Complex onePoleLow (double f, double corner, double rate) { return 1.0 / Complex (1.0, warped (f, corner, rate)); }
// The damping term sqrt (2) makes this a Butterworth low-pass, also -3 dB at the corner. Squared,
// as the spread test uses it, it falls to -6 dB there, and the squared low and high parts add up
// to a magnitude of 1 at every frequency.
Complex svfLow (double f, double corner, double rate)
{
    const double w = warped (f, corner, rate);
    return 1.0 / Complex (1.0 - w * w, std::sqrt (2.0) * w);
}
Complex svfHigh (double f, double corner, double rate)
{
    const double w = warped (f, corner, rate);
    return -w * w / Complex (1.0 - w * w, std::sqrt (2.0) * w);
}

// Half of left minus right, which is the side signal. Whatever both channels have in common
// cancels, so on a mono input it shows only what the pedal has added.
std::vector<float> difference (const pedaltest::Stereo& s)
{
    std::vector<float> d (s.size());
    for (size_t i = 0; i < s.size(); ++i)
        d[i] = 0.5f * (s.left[i] - s.right[i]);
    return d;
}
} // namespace

TEST (StereoWidth, ScalesTheSideAroundTheMid)
{
    // Bass Mono at its bottom (20 Hz) is off, so the width is the plain mid/side formula.
    for (float drive : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        Prepared p (Mode::width, 48000.0);
        const auto input = pedaltest::noise (48000.0, 0.05);
        auto audio = input;
        pedaltest::run (p.pedal, audio, drive, 0.0f);
        // The knob covers 0 to 200 %, so 0.5 is the neutral width. With left 0.8, right 0.2 and
        // drive 0.25, w is 0.5, the mid 0.5 and the side 0.15, giving 0.65 and 0.35.
        const float w = 2.0f * drive;
        for (size_t i = 0; i < audio.size(); ++i)
        {
            const float middle = (input.left[i] + input.right[i]) * 0.5f;
            const float side = (input.left[i] - input.right[i]) * 0.5f * w;
            ASSERT_NEAR (audio.left[i], middle + side, 1.0e-6f) << drive << " at " << i;
            ASSERT_NEAR (audio.right[i], middle - side, 1.0e-6f) << drive << " at " << i;
            // At width 0 the side is multiplied by zero, so both channels must equal the mid
            // exactly and not just within the tolerance.
            if (drive == 0.0f)
            {
                ASSERT_EQ (audio.left[i], middle);
                ASSERT_EQ (audio.right[i], middle);
            }
        }
    }
}

// With equal channels the side is exactly 0, and so is anything filtered or scaled from it. The
// mid, (x + x) x 0.5, is x without rounding, which is why equality can be demanded at every width
// and crossover.
TEST (StereoWidth, MonoInputPassesBitExact)
{
    for (float drive : { 0.0f, 0.5f, 1.0f })
        for (float character : { 0.0f, 0.6f, 1.0f })
        {
            Prepared p (Mode::width, 96000.0);
            auto input = pedaltest::noise (96000.0, 0.05);
            input.right = input.left;
            auto audio = input;
            pedaltest::run (p.pedal, audio, drive, character);
            EXPECT_EQ (audio.left, input.left) << drive << " " << character;
            EXPECT_EQ (audio.right, input.right) << drive << " " << character;
        }
}

TEST (StereoWidth, BassMonoTakesTheLowsOutOfTheSide)
{
    const double rate = 48000.0;
    struct Case
    {
        float character; // crossover 20 * 25^c Hz
        double frequency;
    };
    const Case cases[] = { { 1.0f, 50.0 }, { 1.0f, 500.0 }, { 1.0f, 5000.0 }, { 0.5f, 40.0 }, { 0.5f, 400.0 } };
    for (const auto& c : cases)
    {
        Prepared p (Mode::width, rate);
        auto audio = pedaltest::sine (rate, c.frequency, 0.5f, 0.5);
        for (auto& r : audio.right)
            r = -r; // all side
        // Drive 0.5 is width 1, so only the crossover changes the side.
        pedaltest::run (p.pedal, audio, 0.5f, c.character);
        const double crossover = 20.0 * std::pow (25.0, (double) c.character);
        // The side loses its one-pole low part, which leaves a high-pass. For 50 Hz with a 500 Hz
        // crossover the ratio is about 0.1 and the expected level about -20 dB.
        const double expected = std::abs (1.0 - onePoleLow (c.frequency, crossover, rate));
        const auto side = difference (audio);
        // The first 12000 samples, 0.25 s, let the filter settle. The rest holds a whole number of
        // half cycles for each test frequency, 12.5 cycles at 50 Hz, so the RMS is not skewed by a
        // cut-off cycle.
        EXPECT_NEAR (ratioDb (pedaltest::rms (side, 12000, side.size()), 0.5 / std::sqrt (2.0)), 20.0 * std::log10 (expected), 0.05)
            << c.frequency << " Hz, crossover " << crossover;
    }
}

// The widening signal is added to one channel and subtracted from the other, so it must vanish
// from left plus right. Two pedals that differ only in width are compared, since the direct path
// changes the input too.
TEST (StereoWideSpread, SideCancelsInTheMonoSum)
{
    for (int mode : { Mode::wide, Mode::spread })
    {
        const float extras[4] = { 0.3f, 0.8f, 1.0f, 0.5f };
        auto input = pedaltest::noise (48000.0, 0.2);
        // Width 0 leaves only the two direct allpass cascades.
        Prepared direct (mode, 48000.0, extras), widened (mode, 48000.0, extras);
        auto a = input, b = input;
        pedaltest::run (direct.pedal, a, 0.0f, 0.5f);
        pedaltest::run (widened.pedal, b, 1.0f, 0.5f);
        double worst = 0.0, sideEnergy = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            worst = std::max (worst, (double) std::fabs ((a.left[i] + a.right[i]) - (b.left[i] + b.right[i])));
            // Holds the largest change of left minus right at a single sample, not a sum. It makes
            // sure that the mono sums agree although the widening is really at work.
            sideEnergy = std::max (sideEnergy, (double) std::fabs (b.left[i] - b.right[i] - (a.left[i] - a.right[i])));
        }
        EXPECT_LT (worst, 1.0e-5) << mode;
        EXPECT_GT (sideEnergy, 0.05) << mode;

        // A mono input comes out wide.
        auto mono = pedaltest::noise (48000.0, 0.1);
        mono.right = mono.left;
        Prepared p (mode, 48000.0, extras);
        pedaltest::run (p.pedal, mono, 1.0f, 0.5f);
        EXPECT_GT (pedaltest::rms (difference (mono), 0, mono.size()), 0.01) << mode;
    }
}

TEST (StereoWide, SideIsTheDecorrelatedMidBetweenFocusAndTone)
{
    const double rate = 48000.0;
    struct Case
    {
        float character; // focus 20 * 50^c Hz
        float toneControl; // 1000 * 20^x Hz; the top (20 kHz) is off
        double frequency;
    };
    const Case cases[] = { { 0.0f, 1.0f, 1000.0 }, { 1.0f, 1.0f, 300.0 }, { 1.0f, 1.0f, 3000.0 },
                           { 0.3f, 0.0f, 2000.0 }, { 0.3f, 0.5f, 8000.0 } };
    for (const auto& c : cases)
    {
        const float extras[4] = { c.toneControl, 0.0f, 0.0f, 0.0f };
        Prepared p (Mode::wide, rate, extras);
        auto audio = pedaltest::sine (rate, c.frequency, 0.25f, 0.5);
        // Full drive is 150 %, so two thirds gives a width of exactly 100 % and the side comes out
        // at the level of the mid.
        pedaltest::run (p.pedal, audio, 2.0f / 3.0f, c.character); // width 1
        const double focus = 20.0 * std::pow (50.0, (double) c.character);
        const double toneHz = 1000.0 * std::pow (20.0, (double) c.toneControl);
        // Allpass stages have a magnitude of 1 and so leave the level alone; only focus and tone
        // count. With the focus at 1000 Hz, a 300 Hz sine should come out at about -10.8 dB.
        Complex side = 1.0 - onePoleLow (c.frequency, focus, rate);
        // The computed top may miss 20000 by a rounding error, so the comparison stops slightly
        // short of it.
        if (toneHz < 19990.0)
            side *= onePoleLow (c.frequency, toneHz, rate);
        const auto d = difference (audio);
        EXPECT_NEAR (ratioDb (pedaltest::rms (d, 12000, d.size()), 0.25 / std::sqrt (2.0)), 20.0 * std::log10 (std::abs (side)), 0.05)
            << c.frequency << " Hz";
    }
}

TEST (StereoSpread, TiltTradesTheBands)
{
    const double rate = 48000.0;
    struct Case
    {
        float tilt;
        double frequency;
    };
    // Tilt centre keeps Low, Mid and High as set; right: low band 0, mid halved; left: high 0, mid halved.
    const Case cases[] = { { 0.5f, 60.0 },   { 0.5f, 1000.0 }, { 0.5f, 9000.0 }, { 1.0f, 60.0 }, { 1.0f, 1000.0 },
                           { 1.0f, 9000.0 }, { 0.0f, 60.0 },   { 0.0f, 1000.0 }, { 0.0f, 9000.0 }, { 0.75f, 400.0 } };
    const float low = 0.7f, mid = 0.6f, high = 0.9f, splitControl = 0.5f;
    const double split = 80.0 * std::pow (10.0, (double) splitControl);
    for (const auto& c : cases)
    {
        const float extras[4] = { low, mid, high, splitControl };
        Prepared p (Mode::spread, rate, extras);
        auto audio = pedaltest::sine (rate, c.frequency, 0.25f, 0.6);
        pedaltest::run (p.pedal, audio, 2.0f / 3.0f, c.tilt);

        // Maps the knob to -1..1 with 0 in the centre. At 0.75, t is 0.5: high keeps its 0.9, low
        // drops to 0.5 x 0.7 = 0.35 and mid to 0.75 x 0.6 = 0.45.
        const double t = 2.0 * c.tilt - 1.0;
        const double gHigh = (1.0 + std::min (t, 0.0)) * high, gLow = (1.0 - std::max (t, 0.0)) * low,
                     gMid = (1.0 - std::fabs (t) / 2.0) * mid;
        const double f = c.frequency;
        const Complex lowPart = std::pow (svfLow (f, split, rate), 2), highPart = std::pow (svfHigh (f, split, rate), 2);
        // Only the part above the split goes through the 2500 Hz crossover; the low band is added
        // straight in. With the tilt fully right the low gain is 0, and 60 Hz is left with the mid
        // band's leakage, about -60 dB.
        const Complex side = gLow * lowPart
                             + highPart * (gMid * std::pow (svfLow (f, 2500.0, rate), 2) + gHigh * std::pow (svfHigh (f, 2500.0, rate), 2));
        const auto d = difference (audio);
        // Measures the last 0.2 s of 0.6 s, a longer settling time than for the one-pole tests, as
        // four second-order sections follow each other here at most.
        EXPECT_NEAR (ratioDb (pedaltest::rms (d, 19200, d.size()), 0.25 / std::sqrt (2.0)), 20.0 * std::log10 (std::abs (side)), 0.05)
            << "tilt " << c.tilt << " at " << f;
    }
}

TEST (StereoHaas, HoldsOneSideBackByTheTime)
{
    struct Case
    {
        float drive; // 0.5 ms * 80^drive
        double rate;
        float sideControl;
        double delaySamples;
    };
    // The times are 0.5 ms x 80^drive, from 0.5 to 40 ms: 24 and 1920 samples at 48 kHz. The side
    // values 0.49 and 0.5 lie on either side of the switch from left to right.
    const Case cases[] = { { 0.0f, 48000.0, 1.0f, 24.0 },      { 1.0f, 48000.0, 1.0f, 1920.0 },
                           { 1.0f, 192000.0, 0.5f, 7680.0 },   { 0.0f, 8.0 * 192000.0, 1.0f, 768.0 },
                           { 0.5f, 44100.0, 0.0f, 0.0005 * std::sqrt (80.0) * 44100.0 },
                           { 0.25f, 96000.0, 0.49f, 0.0005 * std::pow (80.0, 0.25) * 96000.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "drive " << c.drive << " rate " << c.rate << " side " << c.sideControl);
        // Bass Mono at 20 Hz is off and Tone at 20 kHz is off: the whole side is delayed.
        const float extras[4] = { c.sideControl, 0.0f, 1.0f, 0.0f };
        Prepared p (Mode::haas, c.rate, extras);
        // The 64 extra samples leave room for the second pulse and for the spread of the
        // interpolation behind the delayed click.
        pedaltest::Stereo audio ((size_t) c.delaySamples + 64);
        audio.left[0] = audio.right[0] = 1.0f;
        audio.left[1] = audio.right[1] = -0.25f;
        const auto input = audio;
        pedaltest::run (p.pedal, audio, c.drive, 1.0f, 128);

        const bool right = c.sideControl >= 0.5f;
        const auto& held = right ? audio.right : audio.left;
        EXPECT_EQ (right ? audio.left : audio.right, input.left); // the other side untouched
        // Sum and centre of gravity measure a delay that falls between samples, where no single
        // output sample carries the full pulse.
        double sum = 0.0, moment = 0.0;
        for (size_t i = 0; i < held.size(); ++i)
        {
            sum += held[i];
            moment += held[i] * (double) i;
        }
        // The pulses add up to 1 - 0.25 = 0.75, and interpolation must not change that total.
        EXPECT_NEAR (sum, 0.75, 1.0e-4);
        // Centre of the impulse pair (at 0.333 samples) moved by the delay.
        EXPECT_NEAR (moment / sum - (-0.25 / 0.75), c.delaySamples, 0.02);
        // Whole-sample delays read the line between samples only by the float rounding of the time.
        if (c.delaySamples == std::floor (c.delaySamples))
        {
            EXPECT_NEAR (held[(size_t) c.delaySamples], 1.0f, 1.0e-3f);
            EXPECT_NEAR (held[(size_t) c.delaySamples - 1], 0.0f, 1.0e-3f);
        }
    }
}

TEST (StereoHaas, BassMonoAndToneShapeOnlyTheDelayedPart)
{
    const double rate = 48000.0;
    const int delay = 240; // 5 ms at 48 kHz: drive = ln 10 / ln 80
    // Solves 80^drive = 10, about 0.525, so that the delay is exactly ten times the 0.5 ms minimum
    // and falls on a whole sample.
    const float drive = (float) (std::log (10.0) / std::log (80.0));
    const float extras[4] = { 1.0f, 0.557f, 0.4f, 0.0f };
    Prepared p (Mode::haas, rate, extras);
    auto audio = pedaltest::noise (rate, 0.1);
    const auto input = audio;
    pedaltest::run (p.pedal, audio, drive, 1.0f);

    // An independent copy of the signal path. The bass corner comes out near 120 Hz and the tone
    // corner near 3.3 kHz.
    trov::dsp::OnePole bass, tone;
    trov::dsp::onePoleCoefficient (bass, 20.0f * std::pow (25.0f, 0.557f), rate);
    trov::dsp::onePoleCoefficient (tone, 1000.0f * std::pow (20.0f, 0.4f), rate);
    std::vector<float> highs (input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float b = bass.lowPass (input.right[i]);
        highs[i] = input.right[i] - b;
        // The bass b stays undelayed while the highs pass the delay first and the tone filter
        // after it. For the first 240 samples the delay is still empty and the filter is fed
        // zeros, so its state keeps in step with the pedal's.
        const float tap = tone.lowPass (i >= (size_t) delay ? highs[i - delay] : 0.0f);
        ASSERT_NEAR (audio.right[i], b + tap, 2.0e-5f) << i;
    }
}

// Asks for equality, although bass and tone are set to audible values. Splitting a float into lows
// and highs and adding them again can change its last bit, so a plain recombination would not be
// enough.
TEST (StereoHaas, AmountZeroReturnsTheInput)
{
    for (float side : { 0.0f, 1.0f })
    {
        const float extras[4] = { side, 0.6f, 0.3f, 0.0f };
        Prepared p (Mode::haas, 48000.0, extras);
        auto audio = pedaltest::noise (48000.0, 0.1);
        const auto input = audio;
        pedaltest::run (p.pedal, audio, 0.7f, 0.0f);
        EXPECT_EQ (audio.left, input.left);
        EXPECT_EQ (audio.right, input.right);
    }
}

TEST (StereoPedal, MemoryAndLifecycle)
{
    StereoPedal pedal (Mode::haas);
    // This is 0.044 x 384000 = 16896 samples of line plus 64. With a NaN rate only the 64 remain.
    EXPECT_EQ (pedal.requiredMemory (384000.0), 16960);
    EXPECT_EQ (pedal.requiredMemory (std::numeric_limits<double>::quiet_NaN()), 64);

    // Before prepare nothing is touched.
    auto audio = pedaltest::noise (48000.0, 0.01);
    const auto input = audio;
    // The same buffer goes through all four modes, so a change made by one of them would still
    // show in the next comparison.
    for (int mode = 0; mode < 4; ++mode)
    {
        StereoPedal fresh (mode);
        pedaltest::run (fresh, audio, 0.7f, 0.7f);
        EXPECT_EQ (audio.left, input.left);
    }

    // A mode outside 0..3 leaves the audio as it is.
    StereoPedal unknown (7);
    pedaltest::preparePedal (unknown, 48000.0);
    pedaltest::run (unknown, audio, 0.7f, 0.7f);
    EXPECT_EQ (audio.right, input.right);

    // A pool too short for the line falls back to the 8-sample buffer and stays finite.
    StereoPedal starved (Mode::haas);
    std::vector<float> pool (100);
    starved.setExternalMemory (pool.data(), (int) pool.size());
    // The memory has to be handed over before allocate, which is followed by prepare and reset.
    starved.allocate (384000.0, 256);
    starved.prepare (48000.0);
    starved.reset();
    // At 48 kHz the line would need 2112 + 8 samples, far more than the 100 on offer, so none of
    // the pool is used for it.
    EXPECT_EQ (starved.getLineMemoryUsed(), 0);
    auto noisy = pedaltest::noise (48000.0, 0.05);
    pedaltest::run (starved, noisy, 1.0f, 1.0f);
    EXPECT_TRUE (pedaltest::allFinite (noisy));

    // The line used at a rate fits the memory asked for at eight times it.
    StereoPedal sized (Mode::haas);
    auto sizedPool = pedaltest::preparePedal (sized, 192000.0, 192000.0);
    // 44 ms at 192 kHz is 8448 samples, plus 8. That leaves 4 ms beyond the longest delay of 40
    // ms.
    EXPECT_EQ (sized.getLineMemoryUsed(), (int) std::ceil (0.044 * 192000.0) + 8);
    EXPECT_LE (sized.getLineMemoryUsed(), (int) sizedPool.size());
}

TEST (StereoPedal, FiniteWithFullScaleNoiseAtEveryRate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row is drive, character and then the four extra controls. The last two rows mix in NaN
    // and values outside 0..1, which must not reach the filters or delays unchecked.
    const float settings[][6] = {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
        { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f }, { 0.5f, 0.5f, nan, nan, nan, nan },
        { nan, 9.0f, -4.0f, 3.0f, nan, 2.0f },
    };
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0, 8.0 * 192000.0 })
        for (int mode = 0; mode < 4; ++mode)
            for (const auto& s : settings)
            {
                StereoPedal pedal (mode);
                auto pool = pedaltest::preparePedal (pedal, rate, rate >= 8.0 * 192000.0 ? 192000.0 : rate);
                auto audio = pedaltest::noise (rate, 0.05);
                // s + 2 skips drive and character, so the pointer gives the four extra controls.
                pedaltest::run (pedal, audio, s[0], s[1], 128, [&s] (trov::dsp::Pedal& p) { p.setExtraControls (s + 2); });
                EXPECT_TRUE (pedaltest::allFinite (audio)) << "mode " << mode << " rate " << rate;
                EXPECT_LT (pedaltest::peak (audio), 10.0f) << "mode " << mode << " rate " << rate;
            }
}

TEST (StereoCatalogue, EntriesPerModel)
{
    using Kind = ControlSpec::Kind;
    struct Case
    {
        int id;
        const char* name;
        int driveKind;
        float driveMax;
        int characterKind;
        float characterMax;
        int extras;
    };
    const Case cases[] = { { 70, "Width", Kind::linear, 200.0f, Kind::frequency, 500.0f, 0 },
                           { 71, "Wide", Kind::linear, 150.0f, Kind::frequency, 1000.0f, 1 },
                           { 72, "Spreader", Kind::linear, 150.0f, Kind::linear, 100.0f, 4 },
                           { 73, "Haas", Kind::time, 0.04f, Kind::percent, 1.0f, 3 } };
    for (const auto& c : cases)
    {
        const auto* info = findPedalInfo (c.id);
        ASSERT_NE (info, nullptr) << c.id;
        EXPECT_STREQ (info->name, c.name);
        EXPECT_EQ (info->driveSpec.kind, c.driveKind) << c.id;
        EXPECT_FLOAT_EQ (info->driveSpec.maxValue, c.driveMax) << c.id;
        EXPECT_EQ (info->characterSpec.kind, c.characterKind) << c.id;
        EXPECT_FLOAT_EQ (info->characterSpec.maxValue, c.characterMax) << c.id;
        // Counts the named slots; the comparison is evaluated first and adds 0 or 1.
        int count = 0;
        for (int i = 0; i < 4; ++i)
            count += info->extraControl (i).name != nullptr;
        EXPECT_EQ (count, c.extras) << c.id;
        EXPECT_FALSE (info->showsReduction);
        auto a = info->create(), b = info->create();
        // Both pointers are tested first, because two null pointers would otherwise fail the next
        // line with a misleading message.
        ASSERT_TRUE (a && b);
        EXPECT_NE (a.get(), b.get());
    }
    // The default split of 0.495 is 80 x 10^0.495, about 250 Hz; the Haas bass default of 0.557 is
    // 20 x 25^0.557, about 120 Hz.
    EXPECT_NEAR (findPedalInfo (72)->extraControl (3).defaultValue, 0.495f, 5.0e-4f);
    EXPECT_NEAR (findPedalInfo (73)->extraControl (1).defaultValue, 0.557f, 5.0e-4f);
    EXPECT_STREQ (findPedalInfo (73)->extraControl (0).name, "Side");
    EXPECT_FLOAT_EQ (findPedalInfo (73)->driveSpec.minValue, 0.0005f);
}
