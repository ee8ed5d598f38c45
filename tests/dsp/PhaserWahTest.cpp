/*
 * Compares the phaser and wah pedals with closed-form frequency responses worked out here in
 * complex arithmetic. Sines go through a freshly prepared pedal, the settled level is measured,
 * and the result in dB is held against phaserResponse or wahResponse, which read the same variant
 * rows as the pedals. Some tests also pin those rows and formulas to hand-worked numbers, so that
 * model and pedal cannot drift together unnoticed. The rest cover time behaviour (sweep start,
 * envelope, release, feedback decay), finite output under noise and odd knob values, and the
 * catalogue entries.
 */
#include "catalogue/PedalInfo.h"
#include "dsp/PhaserPedal.h"
#include "dsp/WahPedal.h"
#include "dsp/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

using namespace trov::dsp;
using Complex = std::complex<double>;

namespace
{
constexpr double pi = pedaltest::pi;

// The floor keeps a perfect notch at -240 dB instead of minus infinity, so differences between two
// results stay finite.
double toDb (double magnitude) { return 20.0 * std::log10 (std::max (magnitude, 1.0e-12)); }

// One sample of delay on the unit circle, the z^-1 that the other response formulas are built
// from.
Complex unitDelay (double frequency, double rate) { return std::polar (1.0, -2.0 * pi * frequency / rate); }

// A bilinear first-order allpass whose phase is -90 degrees at its break frequency.
Complex allpassResponse (double frequency, double breakFrequency, double rate)
{
    const double t = std::tan (pi * breakFrequency / rate);
    // The coefficient is 0 for a break at a quarter of the rate, where the stage is a plain
    // one-sample delay, and nears -1 for low breaks. The gain is 1 at every frequency; only the
    // phase turns, from 0 at DC to -180 degrees at half the rate.
    const double a = (t - 1.0) / (t + 1.0);
    const Complex zInv = unitDelay (frequency, rate);
    return (a + zInv) / (1.0 + a * zInv);
}

struct PhaserSetting
{
    int variant;
    float shift;    // extra control 1
    float feedback; // extra control 0 (0..1 of the 0.95 maximum)
    double rate;
};

// The phaser with its sweep held at a position (0.5 is where Depth 0 parks it), feedback
// taken one sample late.
Complex phaserResponse (const PhaserSetting& s, double frequency, double position = 0.5)
{
    const auto& row = PhaserPedal::variant (s.variant);
    // Shift spans an octave each way: 0 gives 0.5, 0.5 gives 1 and 1 gives 2.
    const double ratio = std::pow (2.0, 2.0 * s.shift - 1.0);
    // The sweep is geometric, so position 0.5 is the square root of min times max: 632.5 Hz for a
    // row from 200 to 2000 Hz.
    const double centre = row.minFrequency * ratio * std::pow ((double) row.maxFrequency / row.minFrequency, position);
    // The table is indexed by stage when the row is lopsided, so such a row may have at most eight
    // stages.
    const double lopsidedRatios[] = { 1.0, 2.2, 4.7, 11.0, 1.0, 1.0, 1.0, 1.0 };

    Complex chain = 1.0;
    for (int k = 0; k < row.stages; ++k)
    {
        // The cap keeps a high stage below half the rate, where the tangent in allpassResponse
        // runs away; at 48 kHz it is 21600 Hz.
        const double f = std::min ((row.lopsided ? lopsidedRatios[k] : 1.0) * centre, 0.45 * s.rate);
        chain *= allpassResponse (frequency, f, s.rate);
    }
    const double g = 0.95 * s.feedback;
    // Half dry, half wet. The wet part is a closed loop: output = chain * (input + g * previous
    // output), which solves to chain / (1 - g * chain * z^-1). With g = 0, a chain value of -1
    // cancels the dry signal.
    return 0.5 * (1.0 + chain / (1.0 - g * chain * unitDelay (frequency, s.rate)));
}

// The lowest frequency at which the chain turns by half a cycle: the first notch without feedback.
double firstNotch (const PhaserSetting& s)
{
    auto phaseOfChain = [&s] (double f) {
        PhaserSetting noFeedback = s;
        noFeedback.feedback = 0.0f;
        // 0.5 (1 + P) has the phase of P over two; unwrap by summing stage phases instead.
        const auto& row = PhaserPedal::variant (s.variant);
        const double ratio = std::pow (2.0, 2.0 * s.shift - 1.0);
        // Same centre as phaserResponse at position 0.5, and the ratios and cap below match it
        // too; a change to one has to be made in the other or notch and response no longer agree.
        const double centre = row.minFrequency * ratio * std::sqrt ((double) row.maxFrequency / row.minFrequency);
        const double lopsidedRatios[] = { 1.0, 2.2, 4.7, 11.0, 1.0, 1.0, 1.0, 1.0 };
        double phase = 0.0;
        for (int k = 0; k < row.stages; ++k)
        {
            const double fk = std::min ((row.lopsided ? lopsidedRatios[k] : 1.0) * centre, 0.45 * s.rate);
            // At its own break frequency a stage contributes -2 * atan (1), which is -90 degrees.
            // The sum can fall past -180 degrees without wrapping, which std::arg of the product
            // could not.
            phase -= 2.0 * std::atan (std::tan (pi * f / s.rate) / std::tan (pi * fk / s.rate));
        }
        return phase;
    };
    // The phase falls steadily from near 0 as frequency rises, so a single crossing of -pi is
    // searched. The upper end stays under half the rate, where the tangent has its pole.
    double lo = 1.0, hi = 0.49 * s.rate;
    for (int i = 0; i < 100; ++i)
    {
        // While the phase is still above -pi the notch lies higher, so the lower bound moves up. A
        // hundred halvings are more than a double can resolve.
        const double mid = 0.5 * (lo + hi);
        (phaseOfChain (mid) > -pi ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Builds a new pedal for each call, so no LFO phase or filter state carries over between
// frequencies. The extras go in before preparePedal so that they are already in place when it
// resets. Character, which is Depth here, is held at 0 to park the sweep.
pedaltest::GainDb phaserGain (const PhaserSetting& s, double frequency, float rateKnob, float stereo = 0.5f)
{
    PhaserPedal pedal (s.variant);
    const float extras[4] = { s.feedback, s.shift, stereo, 0.0f };
    pedal.setExtraControls (extras);
    pedaltest::preparePedal (pedal, s.rate);
    return pedaltest::gainAt (pedal, s.rate, frequency, 0.25f, rateKnob, 0.0f);
}
} // namespace

TEST (PhaserPedal, NotchesSitWhereTheParkedChainTurnsHalfACycle)
{
    // Depth 0 parks every stage at minFrequency * shift * sqrt(max/min); a fast LFO must not move it.
    const PhaserSetting cases[] = {
        { 0, 0.5f, 0.0f, 48000.0 },  { 0, 1.0f, 0.0f, 48000.0 }, { 0, 0.0f, 0.0f, 96000.0 },
        { 1, 0.5f, 0.0f, 48000.0 },  { 2, 0.5f, 0.0f, 44100.0 }, { 3, 0.5f, 0.0f, 48000.0 },
        { 3, 0.75f, 0.0f, 192000.0 },
    };
    for (const auto& s : cases)
    {
        const double notch = firstNotch (s);
        SCOPED_TRACE (::testing::Message() << "variant " << s.variant << " shift " << s.shift << " rate " << s.rate
                                           << " notch " << notch);
        // In theory the cancellation is complete; -40 dB leaves room for float rounding and for
        // what is left of the onset.
        EXPECT_LT (phaserGain (s, notch, 1.0f).left, -40.0);
        EXPECT_LT (phaserGain (s, notch, 1.0f).right, -40.0);
        // Points on both slopes check the shape of the notch and not just its place; at the notch
        // itself a dB comparison would be meaningless.
        for (double f : { 0.6 * notch, 1.5 * notch })
            EXPECT_NEAR (phaserGain (s, f, 1.0f).left, toDb (std::abs (phaserResponse (s, f))), 0.2) << f;
    }
}

TEST (PhaserPedal, ParkedNotchesMatchHandWorkedValues)
{
    // Four equal stages at 200 * sqrt(10) = 632.5 Hz: notches where tan(pi f / rate) is
    // tan(pi 632.5 / rate) * tan(pi / 8), and where the chain turns a whole cycle, 0 dB.
    const double centre = 200.0 * std::sqrt (10.0);
    // Four stages share the half cycle, 45 degrees each, so 2 * atan (x) = pi / 4 and x = tan (pi
    // / 8) = 0.414. That puts the notch near 632.5 * 0.414 = 262 Hz.
    const double notch = 48000.0 / pi * std::atan (std::tan (pi * centre / 48000.0) * std::tan (pi / 8.0));
    EXPECT_NEAR (notch, 262.0, 1.0);
    const PhaserSetting s { 0, 0.5f, 0.0f, 48000.0 };
    // Ties the bisection to the closed form, since the other phaser tests rely on firstNotch.
    EXPECT_NEAR (firstNotch (s), notch, 1.0e-6);
    // At the centre the four stages turn 90 degrees each, the chain is back at 1 and 0.5 * (1 + 1)
    // passes the tone unchanged.
    EXPECT_NEAR (phaserGain (s, centre, 0.0f).left, 0.0, 0.05);

    // Reso's six stages turn one and a half cycles at the centre itself: a notch there too.
    const PhaserSetting reso { 3, 0.5f, 0.0f, 48000.0 };
    EXPECT_LT (phaserGain (reso, 150.0 * std::sqrt (20.0), 0.0f).left, -40.0);
}

TEST (PhaserPedal, FeedbackFollowsTheOneSampleLoop)
{
    // The control is a share of 0.95, so dividing by it asks for a loop gain of exactly 0.3 or
    // 0.85; the middle case runs at the full 0.95.
    const PhaserSetting cases[] = { { 0, 0.5f, 0.3f / 0.95f, 48000.0 }, { 1, 0.5f, 1.0f, 48000.0 },
                                    { 3, 0.5f, 0.85f / 0.95f, 96000.0 } };
    for (const auto& s : cases)
    {
        const double notch = firstNotch (s);
        // With feedback the notch fills in, which is why it can be compared in dB here. Leaving
        // the one-sample delay aside, g = 0.3 gives 0.5 * (1 - 1 / 1.3) = 0.115, about -19 dB.
        for (double f : { 0.5 * notch, notch, 1.3 * notch, 2.0 * notch })
            EXPECT_NEAR (phaserGain (s, f, 0.5f).left, toDb (std::abs (phaserResponse (s, f))), 0.3)
                << "variant " << s.variant << " at " << f;
    }
}

TEST (PhaserPedal, StereoSpreadOfTheSweep)
{
    struct Case
    {
        int variant;
        float stereo;
        bool sidesDiffer;
    };
    // Reso has no stereo phase, so its sides sweep together whatever the control says.
    const Case cases[] = { { 0, 0.5f, true }, { 0, 0.0f, false }, { 1, 1.0f, true }, { 3, 1.0f, false }, { 2, 0.5f, true } };
    for (const auto& c : cases)
    {
        PhaserPedal pedal (c.variant);
        const float extras[4] = { 0.3f, 0.5f, c.stereo, 0.0f };
        pedal.setExtraControls (extras);
        pedaltest::preparePedal (pedal, 48000.0);
        auto audio = pedaltest::noise (48000.0, 0.5);
        // Both sides get the same noise, so any difference at the output has to come from the
        // pedal's own left and right sweeps.
        audio.right = audio.left;
        pedaltest::run (pedal, audio, 0.7f, 1.0f);
        double difference = 0.0;
        for (size_t i = 0; i < audio.size(); ++i)
            difference = std::max (difference, (double) std::fabs (audio.left[i] - audio.right[i]));
        // Without spread the sides must match sample for sample, hence the exact zero. With spread
        // one large gap anywhere in the half second is enough.
        if (c.sidesDiffer)
            EXPECT_GT (difference, 0.05) << c.variant;
        else
            EXPECT_EQ (difference, 0.0) << c.variant;
    }
}

TEST (PhaserPedal, VibeSweepLeansToTheLowEnd)
{
    // Just after a reset the LFO is near phase 0, where s = 0.5: Vibe squares it, so at full
    // Depth its stages sit at position 0.25, not 0.5. At 0.3 Hz the sweep barely moves in 30 ms.
    const double rate = 48000.0;
    const double t = 0.02; // middle of the measured window
    // At 20 ms the sine is about 0.038, so s is 0.519, its square 0.269, and the position is
    // 0.269.
    const double s = 0.5 + 0.5 * std::sin (2.0 * pi * 0.3 * t);
    const double position = 0.5 + (s * s - 0.5);
    const PhaserSetting vibe { 2, 0.5f, 0.0f, rate };

    for (double f : { 120.0, 250.0, 600.0 })
    {
        // A new pedal per frequency restarts the LFO. gainAt would not do here: its default 0.3 s
        // of settling is about a tenth of a cycle at 0.3 Hz, and the sweep would have left the
        // assumed position.
        PhaserPedal pedal (2);
        const float extras[4] = { 0.0f, 0.5f, 0.5f, 0.0f };
        pedal.setExtraControls (extras);
        pedaltest::preparePedal (pedal, rate);
        auto audio = pedaltest::sine (rate, f, 0.25f, 0.03);
        pedaltest::run (pedal, audio, 0.0f, 1.0f);
        // Skips the first 10 ms, leaving 10 to 30 ms, whose middle is the t used above.
        const double measured = toDb (pedaltest::rms (audio.left, 480, audio.size()) / (0.25 / std::sqrt (2.0)));
        // The position still drifts from about 0.26 to 0.28 inside the window, so the tolerance is
        // wider than in the parked tests.
        EXPECT_NEAR (measured, toDb (std::abs (phaserResponse (vibe, f, position))), 1.0) << f;
    }
}

TEST (PhaserPedal, FullFeedbackDecaysToSilence)
{
    for (int variant = 0; variant < 4; ++variant)
    {
        PhaserPedal pedal (variant);
        const float extras[4] = { 1.0f, 0.0f, 1.0f, 0.0f };
        pedal.setExtraControls (extras);
        pedaltest::preparePedal (pedal, 48000.0);
        auto burst = pedaltest::noise (48000.0, 0.1);
        pedaltest::run (pedal, burst, 1.0f, 1.0f);
        pedaltest::Stereo silence ((size_t) 2 * 48000);
        // No reset between burst and silence: the silent input is overwritten in place with
        // whatever still rings in the feedback loop.
        pedaltest::run (pedal, silence, 1.0f, 1.0f);
        pedaltest::Stereo tail ((size_t) 4800);
        std::copy (silence.left.end() - 4800, silence.left.end(), tail.left.begin());
        std::copy (silence.right.end() - 4800, silence.right.end(), tail.right.begin());
        // Looks at the last 100 ms of the two seconds and asks for less than -120 dB of full
        // scale, so even a steady small residue would fail.
        EXPECT_LT (pedaltest::peak (tail), 1.0e-6f) << variant;
    }
}

namespace
{
struct SvfResponse
{
    Complex low, band;
};

// The trapezoidal state-variable filter is the bilinear image of the analog prototype,
// prewarped so its centre lands exactly on the frequency asked for.
SvfResponse svfResponse (double frequency, double centre, double k, double rate)
{
    // Frequency relative to the centre after the bilinear warp. At the centre w is 1 and the
    // denominator is j * k, so band is 1 / k = q and low is -j * q.
    const double w = std::tan (pi * frequency / rate) / std::tan (pi * std::min (centre, 0.48 * rate) / rate);
    const Complex denominator (1.0 - w * w, k * w);
    return { 1.0 / denominator, Complex (0.0, w) / denominator };
}

Complex wahResponse (int variant, double position, double frequency, double rate)
{
    const auto& row = WahPedal::variant (variant);
    const double k = 1.0 / row.q;
    if (row.mode == WahPedal::Mode::talk)
    {
        // Two straight segments that meet at 0.5, at 800 Hz for the first formant and 1200 Hz for
        // the second. From there the pair spreads apart to 300 and 2400 Hz.
        const double f1 = position < 0.5 ? 320.0 + 960.0 * position : 800.0 - 500.0 * (2.0 * position - 1.0);
        const double f2 = position < 0.5 ? 850.0 + 700.0 * position : 1200.0 + 1200.0 * (2.0 * position - 1.0);
        return (double) row.outputGain * 2.0 * k
               * (svfResponse (frequency, f1, k, rate).band + 0.7 * svfResponse (frequency, f2, k, rate).band);
    }
    const double centre = row.minFrequency * std::pow ((double) row.maxFrequency / row.minFrequency, position);
    const auto r = svfResponse (frequency, centre, k, rate);
    if (row.mode == WahPedal::Mode::acidLowPass)
        return (double) row.outputGain * r.low;
    // Multiplying band by k brings its peak to 1 whatever q is. The low-pass share adds -0.1 * j *
    // q, so with q = 5 the peak is sqrt (1.25) times the output gain.
    return (double) row.outputGain * (k * r.band + 0.1 * r.low);
}

// Meant for the rows that sweep one centre; the talk row places its two formants by the formula in
// wahResponse instead.
double wahCentre (int variant, double position)
{
    const auto& row = WahPedal::variant (variant);
    return row.minFrequency * std::pow ((double) row.maxFrequency / row.minFrequency, position);
}
} // namespace

TEST (WahPedal, PedalSetsCentreAndGain)
{
    struct Case
    {
        int variant;
        float pedal;
        float env; // Character knob; inside 0.48..0.52 the envelope has no say
        double centre;
        double peakDb;
        double rate;
    };
    // Band-pass peak: outputGain * |1 - 0.1 j q|; acid: outputGain * q.
    const Case cases[] = {
        { 0, 0.0f, 0.5f, 420.0, toDb (2.5 * std::sqrt (1.25)), 48000.0 },
        { 0, 1.0f, 0.5f, 2300.0, toDb (2.5 * std::sqrt (1.25)), 48000.0 },
        { 0, 0.5f, 0.51f, std::sqrt (420.0 * 2300.0), toDb (2.5 * std::sqrt (1.25)), 96000.0 },
        { 1, 0.5f, 0.49f, std::sqrt (220.0 * 1300.0), toDb (2.8 * std::sqrt (1.64)), 48000.0 },
        { 1, 1.0f, 0.5f, 1300.0, toDb (2.8 * std::sqrt (1.64)), 192000.0 },
        { 2, 0.25f, 0.5f, 140.0 * std::pow (6000.0 / 140.0, 0.25), toDb (0.6 * 9.0), 48000.0 },
        { 2, 0.9f, 0.5f, 140.0 * std::pow (6000.0 / 140.0, 0.9), toDb (0.6 * 9.0), 44100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "variant " << c.variant << " pedal " << c.pedal);
        // Three steps narrow down a failure: the variant row against hand values, the formula
        // against the hand-worked peak, then the pedal against the formula.
        EXPECT_NEAR (wahCentre (c.variant, c.pedal), c.centre, 1.0e-6 * c.centre);
        EXPECT_NEAR (toDb (std::abs (wahResponse (c.variant, c.pedal, c.centre, c.rate))), c.peakDb, 1.0e-6);
        // A loud input must not move it while Env sits in its dead zone.
        // Acid's soft limit starts at 1.5 after its q-fold peak, so its loud case is quieter.
        for (float amplitude : { 0.01f, c.variant == 2 ? 0.15f : 0.4f })
            for (double f : { c.centre / 1.6, c.centre, c.centre * 1.6 })
            {
                // At 0.15 the Acid peak reaches 0.15 * 9 = 1.35, still under 1.5, so the linear
                // formula holds for the loud case too.
                WahPedal pedal (c.variant);
                pedaltest::preparePedal (pedal, c.rate);
                const auto g = pedaltest::gainAt (pedal, c.rate, f, amplitude, c.pedal, c.env);
                EXPECT_NEAR (g.left, toDb (std::abs (wahResponse (c.variant, c.pedal, f, c.rate))), 0.1) << f;
                EXPECT_NEAR (g.right, g.left, 1.0e-9);
                if (f != c.centre)
                    EXPECT_LT (g.left, c.peakDb - 1.0);
            }
    }
}

TEST (WahPedal, EnvelopeOpensAndClosesTheFilter)
{
    const double rate = 48000.0;
    struct Case
    {
        int variant;
        float pedal, env;
        double heldPosition; // where a loud (-1 dB) input holds the sweep
    };
    // The pedal starts away from the position the envelope should reach, so a follower that does
    // nothing fails: Env 1 drives the sweep to the top and Env 0 to the bottom.
    const Case cases[] = { { 0, 0.0f, 1.0f, 1.0 }, { 0, 1.0f, 0.0f, 0.0 }, { 1, 0.3f, 1.0f, 1.0 }, { 2, 0.8f, 0.0f, 0.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "variant " << c.variant << " pedal " << c.pedal << " env " << c.env);
        const double opened = wahCentre (c.variant, c.heldPosition);
        WahPedal loud (c.variant);
        pedaltest::preparePedal (loud, rate);
        // The 0.9 sine is both the note that moves the sweep and the tone that is measured.
        const double expected = toDb (std::abs (wahResponse (c.variant, c.heldPosition, opened, rate)));
        // Acid's soft limit would flatten a loud peak, so its opening is read from the band-pass rows only.
        if (c.variant != 2)
            EXPECT_NEAR (pedaltest::gainAt (loud, rate, opened, 0.9f, c.pedal, c.env).left, expected, 0.2);

        // After the note the follower releases and the sweep returns to the Pedal knob.
        WahPedal pedal (c.variant);
        pedaltest::preparePedal (pedal, rate);
        auto note = pedaltest::sine (rate, 700.0, 0.9f, 0.3);
        pedaltest::run (pedal, note, c.pedal, c.env);
        const double home = wahCentre (c.variant, c.pedal);
        // The note and this probe use the same pedal without a reset, so the follower has to let
        // go by itself. At 0.001 the probe is too quiet to move the sweep, and 1.2 s is more than
        // eight times the default 140 ms release.
        const auto after = pedaltest::gainAt (pedal, rate, home, 0.001f, c.pedal, c.env, {}, 1.2, 0.2);
        EXPECT_NEAR (after.left, toDb (std::abs (wahResponse (c.variant, c.pedal, home, rate))), 0.2);
    }
}

TEST (WahPedal, ReleaseHoldsTheSweepOpenAfterTheNote)
{
    const double rate = 48000.0;
    struct Case
    {
        float release; // extra control 2: 20 ms * 50^x
        double from, to; // window after the note, seconds
        bool stillOpen;
    };
    // Default release (140 ms) keeps a -1 dB note's sweep high for 100 ms; 20 ms lets it go.
    const Case cases[] = { { 0.497f, 0.05, 0.1, true }, { 0.0f, 0.15, 0.2, false }, { 1.0f, 0.5, 0.6, true } };
    // With the pedal at 0 the resting centre is 420 Hz. The probe sits there, so it is loud once
    // the sweep has come home and weak while the filter is still tuned higher.
    const double home = wahCentre (0, 0.0);
    const double closedDb = toDb (std::abs (wahResponse (0, 0.0, home, rate)));
    for (const auto& c : cases)
    {
        WahPedal pedal (0);
        // The first value keeps the row's Q: 5 on a scale from 1 to 16 is (5 - 1) / 15 = 4 / 15.
        const float extras[4] = { 4.0f / 15.0f, 0.354f, c.release, 0.0f };
        auto setControls = [&extras] (trov::dsp::Pedal& p) { p.setExtraControls (extras); };
        pedaltest::preparePedal (pedal, rate);
        auto note = pedaltest::sine (rate, 1000.0, 0.9f, 0.3);
        pedaltest::run (pedal, note, 0.0f, 1.0f, 32, setControls);
        auto probe = pedaltest::sine (rate, home, 0.001f, c.to);
        pedaltest::run (pedal, probe, 0.0f, 1.0f, 32, setControls);
        // The probe ends at c.to, so measuring from c.from to its end covers the window exactly.
        const double db = toDb (pedaltest::rms (probe.left, (size_t) (c.from * rate), probe.size()) / (0.001 / std::sqrt (2.0)));
        if (c.stillOpen)
            EXPECT_LT (db, closedDb - 10.0) << c.release;
        else
            EXPECT_NEAR (db, closedDb, 0.5) << c.release;
    }
}

TEST (WahPedal, AcidLimitsItsResonance)
{
    WahPedal pedal (2);
    pedaltest::preparePedal (pedal, 48000.0);
    const double centre = wahCentre (2, 0.5);
    auto audio = pedaltest::sine (48000.0, centre, 1.0f, 0.5);
    pedaltest::run (pedal, audio, 0.5f, 0.5f);
    // softLimit (lp, 1.5) stays below 2.5, times the 0.6 output gain.
    EXPECT_LT (pedaltest::peak (audio), 1.5f);
    // Without the limit a full-scale sine would peak near 0.6 * 9 = 5.4. The lower bound shows
    // that the filter still resonates up to the limit and is not merely quiet.
    EXPECT_GT (pedaltest::peak (audio), 1.2f);
}

TEST (WahPedal, TalkFormantPairs)
{
    struct Case
    {
        float pedal;
        double f1, f2;
    };
    const Case cases[] = { { 0.0f, 320.0, 850.0 }, { 0.25f, 560.0, 1025.0 }, { 0.5f, 800.0, 1200.0 },
                           { 0.75f, 550.0, 1800.0 }, { 1.0f, 300.0, 2400.0 } };
    const double rate = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "pedal " << c.pedal);
        // Above f1 and below f2 the two band outputs have opposite phase and partly cancel, so the
        // geometric mean lies well inside the valley.
        const double between = std::sqrt (c.f1 * c.f2);
        for (double f : { c.f1, c.f2, between, 0.5 * c.f1, 2.0 * c.f2 })
        {
            WahPedal pedal (3);
            pedaltest::preparePedal (pedal, rate);
            const double measured = pedaltest::gainAt (pedal, rate, f, 0.01f, c.pedal, 0.5f).left;
            // The model's formants are placed from the table's own pair.
            const double k = 0.1;
            // Written out with literal numbers instead of calling wahResponse, so a wrong formant
            // formula or table row shows up here.
            const Complex model = 1.4 * 2.0 * k
                                  * (svfResponse (f, c.f1, k, rate).band + 0.7 * svfResponse (f, c.f2, k, rate).band);
            EXPECT_NEAR (measured, toDb (std::abs (model)), 0.1) << f;
        }
        // Both formants stand above the valley between them.
        WahPedal a (3), b (3);
        pedaltest::preparePedal (a, rate);
        pedaltest::preparePedal (b, rate);
        // f2 carries the 0.7 weight, which makes it the weaker formant and the harder one to lift
        // above the valley.
        EXPECT_GT (pedaltest::gainAt (a, rate, c.f2, 0.01f, c.pedal, 0.5f).left,
                   pedaltest::gainAt (b, rate, between, 0.01f, c.pedal, 0.5f).left + 3.0);
    }
}

TEST (WahPedal, QControlSharpensThePeak)
{
    const double rate = 48000.0;
    const double centre = wahCentre (0, 0.5);
    // Returns how many dB the level drops from the centre to 1.3 times the centre, so a larger
    // number means a narrower peak.
    auto widthAt = [&] (float qControl) {
        WahPedal centreRun (0), offRun (0);
        const float extras[4] = { qControl, 0.354f, 0.497f, 0.0f };
        centreRun.setExtraControls (extras);
        offRun.setExtraControls (extras);
        pedaltest::preparePedal (centreRun, rate);
        pedaltest::preparePedal (offRun, rate);
        return pedaltest::gainAt (centreRun, rate, centre, 0.01f, 0.5f, 0.5f).left
               - pedaltest::gainAt (offRun, rate, centre * 1.3, 0.01f, 0.5f, 0.5f).left;
    };
    // Q 1 against Q 16: the sharper peak falls away faster beside the centre.
    EXPECT_GT (widthAt (1.0f), widthAt (0.0f) + 10.0);
}

namespace
{
template <typename PedalType>
void expectFiniteWithNoise (int variant)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Corners of the knob range first, then NaN and values far outside 0 to 1, which the pedals
    // have to absorb without producing non-finite samples.
    const float settings[][6] = {
        // drive, character, x0, x1, x2, x3
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
        { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f },
        { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f },
        { 0.5f, 0.5f, nan, nan, nan, nan },
        { nan, 7.0f, 5.0f, -3.0f, 2.0f, nan },
    };
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0, 8.0 * 192000.0 })
        for (const auto& s : settings)
        {
            PedalType pedal (variant);
            // 8 * 192000 is already an oversampled rate, so the base is given as 192000 and the
            // memory pool is sized for exactly the rate in use. The other rates act as their own
            // base.
            pedaltest::preparePedal (pedal, rate, rate >= 8.0 * 192000.0 ? 192000.0 : rate);
            auto audio = pedaltest::noise (rate, 0.1);
            // s + 2 points at the last four numbers of the row, the extras, which are set again
            // before each chunk.
            pedaltest::run (pedal, audio, s[0], s[1], 128, [&s] (trov::dsp::Pedal& p) { p.setExtraControls (s + 2); });
            EXPECT_TRUE (pedaltest::allFinite (audio)) << "variant " << variant << " rate " << rate;
            // A loose ceiling of 40 dB over the full-scale input, there to catch a filter or loop
            // that runs away while still finite.
            EXPECT_LT (pedaltest::peak (audio), 100.0f) << "variant " << variant << " rate " << rate;
        }
}
} // namespace

TEST (PhaserPedal, FiniteWithFullScaleNoiseAtEveryRate)
{
    for (int variant = 0; variant < 4; ++variant)
        expectFiniteWithNoise<PhaserPedal> (variant);
}

TEST (WahPedal, FiniteWithFullScaleNoiseAtEveryRate)
{
    for (int variant = 0; variant < 4; ++variant)
        expectFiniteWithNoise<WahPedal> (variant);
}

TEST (PhaserWahPedals, SafeBeforePrepare)
{
    for (int variant = 0; variant < 4; ++variant)
    {
        PhaserPedal phaser (variant);
        WahPedal wah (variant);
        auto audio = pedaltest::noise (48000.0, 0.01);
        // Neither pedal has been given memory or a rate at this point. The wah then processes the
        // phaser's output in the same buffer.
        pedaltest::run (phaser, audio, 0.5f, 0.5f);
        pedaltest::run (wah, audio, 0.5f, 0.5f);
        EXPECT_TRUE (pedaltest::allFinite (audio));
    }
}

TEST (PhaserWahCatalogue, EntriesReadTheVariantRows)
{
    using Kind = ControlSpec::Kind;
    struct PhaserCase
    {
        int id;
        const char* name;
        // The feedback default is the row's loop gain over 0.95: 0.3 gives 0.316 and 0.85 gives
        // 0.895. Unlike the ModPedal knob it is not bipolar, so Vibe's zero feedback sits at 0.
        float minRate, maxRate, feedbackDefault;
    };
    const PhaserCase phasers[] = { { 31, "Phaser", 0.05f, 6.0f, 0.316f },
                                   { 32, "Phase 8", 0.03f, 4.0f, 0.579f },
                                   { 33, "Vibe", 0.3f, 8.0f, 0.0f },
                                   { 34, "Reso", 0.05f, 5.0f, 0.895f } };
    for (const auto& c : phasers)
    {
        const auto* info = findPedalInfo (c.id);
        ASSERT_NE (info, nullptr) << c.id;
        EXPECT_STREQ (info->name, c.name);
        EXPECT_EQ (info->driveSpec.kind, Kind::frequency);
        EXPECT_FLOAT_EQ (info->driveSpec.minValue, c.minRate);
        EXPECT_FLOAT_EQ (info->driveSpec.maxValue, c.maxRate);
        EXPECT_EQ (info->characterSpec.kind, Kind::percent);
        EXPECT_NEAR (info->extraControl (0).defaultValue, c.feedbackDefault, 5.0e-4f);
        EXPECT_STREQ (info->extraControl (1).name, "Shift");
        EXPECT_STREQ (info->extraControl (1).spec.unit, "st");
        EXPECT_STREQ (info->extraControl (2).name, "Stereo");
        EXPECT_EQ (info->extraControl (3).name, nullptr);
        EXPECT_STREQ (info->info, "Notches that sweep through the sound.");
        auto a = info->create(), b = info->create();
        ASSERT_TRUE (a && b);
        EXPECT_NE (a.get(), b.get());
    }

    struct WahCase
    {
        int id;
        // Filled straight from Kind values, so those must convert to int without a cast; a scoped
        // enum would not compile here.
        int driveKind;
        float lo, hi, qDefault;
    };
    // The Q default is (q - 1) / 15: 5 gives 0.267, 8 gives 0.467, 9 gives 0.533 and 10 gives 0.6.
    // The last entry shows a percentage because its pedal moves two formants and has no single
    // centre to display.
    const WahCase wahs[] = { { 62, Kind::frequency, 420.0f, 2300.0f, 0.267f },
                             { 63, Kind::frequency, 220.0f, 1300.0f, 0.467f },
                             { 64, Kind::frequency, 140.0f, 6000.0f, 0.533f },
                             { 65, Kind::percent, 0.0f, 1.0f, 0.6f } };
    for (const auto& c : wahs)
    {
        const auto* info = findPedalInfo (c.id);
        ASSERT_NE (info, nullptr) << c.id;
        EXPECT_EQ (info->driveSpec.kind, c.driveKind) << c.id;
        EXPECT_FLOAT_EQ (info->driveSpec.minValue, c.lo);
        EXPECT_FLOAT_EQ (info->driveSpec.maxValue, c.hi);
        EXPECT_EQ (info->characterSpec.kind, Kind::linear);
        EXPECT_FLOAT_EQ (info->characterSpec.minValue, -100.0f);
        EXPECT_NEAR (info->extraControl (0).defaultValue, c.qDefault, 5.0e-4f);
        // This default and the next are the same 0.354 and 0.497 that the release and Q tests pass
        // by hand, so changing a default means updating those arrays too.
        EXPECT_NEAR (info->extraControl (1).defaultValue, 0.354f, 5.0e-4f);
        EXPECT_NEAR (info->extraControl (2).defaultValue, 0.497f, 5.0e-4f);
        EXPECT_EQ (info->extraControl (1).spec.kind, Kind::time);
        EXPECT_FALSE (info->showsReduction);
        EXPECT_TRUE (info->create() != nullptr);
    }
}
