/*
 * Plays impulses, tone bursts and noise through the delay pedal and checks where the echoes land
 * and how large they are. A Rig prepares a pedal together with the memory for its delay lines, and
 * its run method processes a stereo buffer in place. The result holds the echoes without the
 * direct input, so a test can read delay times straight off sample positions. State carries over
 * between run calls on one Rig, which the glide test relies on; elsewhere a fresh Rig per case
 * makes the delay start at its target time. The last tests cover hostile controls, scarce memory
 * and the catalogue entries.
 */
#include "PedalTestSupport.h"

#include "catalogue/PedalInfo.h"
#include "dsp/DelayPedal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using trov::dsp::DelayPedal;

namespace
{
// The values go to the DelayPedal constructor as plain numbers, so their order must match the
// pedal's own variants. A synced model sits four above its free-running partner: tapeEcho is 1 and
// syncTape is 5.
enum Model
{
    delayModel = 0,
    tapeEcho = 1,
    pingPong = 2,
    dubEcho = 3,
    syncDelay = 4,
    syncTape = 5,
    syncPing = 6,
    syncDub = 7
};

// Extra controls with every filter off, no drive and no wow: the loop is plain.
constexpr float cleanExtras[4] = { 0.0f, 1.0f, 0.0f, 0.0f };

// Twelve divisions share the 0 to 1 knob evenly, so index 0 gives 0, index 8 (a quarter note)
// about 0.727 and index 11 gives 1.
float knobForDivision (int index)
{
    return (float) index / 11.0f;
}

// Keeps a prepared pedal, its rate and its line memory together for the length of a test.
struct Rig
{
    // Must stay declared before pool: members are built in declaration order, and the initialiser
    // of pool prepares this pedal.
    DelayPedal pedal;
    double rate;
    // Backs the delay lines, so it has to stay alive and unresized while the pedal processes
    // audio.
    std::vector<float> pool;

    Rig (int model, double rateToUse, double baseRate = 0.0)
        : pedal (model), rate (rateToUse), pool (pedaltest::preparePedal (pedal, rateToUse, baseRate))
    {
    }

    // The engine's order per chunk: extra controls, tempo, process.
    void run (pedaltest::Stereo& audio, float time, float feedback, const float* extras = cleanExtras, double bpm = 120.0)
    {
        // Larger chunks keep the oversampled cases quick: one second at 1536000 Hz takes 6000
        // chunks of 256 instead of 48000 chunks of 32.
        const int chunk = rate > 200000.0 ? 256 : 32;
        pedaltest::run (pedal, audio, time, feedback, chunk, [extras, bpm] (trov::dsp::Pedal& p) {
            p.setExtraControls (extras);
            p.setTempo (bpm);
        });
    }
};

// Needs a length of at least 1, because sample 0 is written without a check.
pedaltest::Stereo impulse (size_t length, float left = 1.0f, float right = 1.0f)
{
    pedaltest::Stereo s (length);
    s.left[0] = left;
    s.right[0] = right;
    return s;
}

// Returns x.size() when nothing exceeds the threshold, so a missing echo fails a position check
// instead of passing as sample 0. The comparison is strict, and a NaN sample is passed over.
size_t firstAbove (const std::vector<float>& x, float threshold)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs (x[i]) > threshold)
            return i;
    return x.size();
}

// Times are in seconds and are cut down to whole samples; the caller keeps the window inside the
// buffer.
double windowRms (const std::vector<float>& x, double rate, double from, double to)
{
    return pedaltest::rms (x, (size_t) (from * rate), (size_t) (to * rate));
}
} // namespace

// Each division must land on its exact sample. At 48 kHz all twelve times are whole sample counts,
// for example 1/12 s is 4000, so the echo comes back as a single sample of full height.
TEST (DelayPedal, SyncedTimesFollowTheDivisionsAt120Bpm)
{
    struct Case
    {
        int division;
        double seconds;
    };
    // A beat is 0.5 s at 120 BPM.
    const Case cases[] = { { 0, 0.0625 },     { 1, 1.0 / 12.0 }, { 2, 0.125 }, { 3, 1.0 / 6.0 },
                           { 4, 0.1875 },     { 5, 0.25 },       { 6, 1.0 / 3.0 }, { 7, 0.375 },
                           { 8, 0.5 },        { 9, 2.0 / 3.0 },  { 10, 0.75 }, { 11, 1.0 } };
    for (const auto& c : cases)
    {
        // A new pedal per division, since changing the knob on a running one would make the time
        // glide.
        Rig rig (syncDelay, 48000.0);
        auto audio = impulse ((size_t) (1.1 * 48000.0));
        rig.run (audio, knobForDivision (c.division), 0.0f);
        // Rounding matters here: a product such as 1/12 * 48000 may fall just under 4000, and a
        // plain cast would then give 3999.
        const auto expected = (size_t) std::lround (c.seconds * 48000.0);
        EXPECT_EQ (firstAbove (audio.left, 0.5f), expected) << "division " << c.division;
        EXPECT_NEAR (audio.left[expected], 1.0f, 1.0e-3f) << "division " << c.division;
    }
}

// Tempo is held to 20 to 999 BPM, and a time longer than 2 s is halved until it fits. Division 11
// lasts two beats, so at 20 BPM it starts from 6 s, becomes 3 s and ends at 1.5 s.
TEST (DelayPedal, SyncedTimesClampTheTempoAndHalveToFit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double bpm;
        int division;
        double seconds;
    };
    const Case cases[] = {
        { 20.0, 11, 1.5 },            // 6 s, halved twice
        { 30.0, 11, 2.0 },            // 4 s, halved once to exactly 2 s
        { 20.0, 8, 1.5 },             // 3 s, halved once
        { 10.0, 11, 1.5 },            // below 20 BPM counts as 20
        { 0.0, 11, 1.5 },
        { -1.0e300, 11, 1.5 },
        { -inf, 11, 1.5 },
        { 999.0, 0, 0.125 * 60.0 / 999.0 },
        { 5000.0, 0, 0.125 * 60.0 / 999.0 }, // above 999 BPM counts as 999
        { inf, 0, 0.125 * 60.0 / 999.0 },
        { nan, 11, 1.0 },             // no tempo to clamp: the last one (120) stays
    };
    for (const double rate : { 48000.0, 8.0 * 192000.0 })
        for (const auto& c : cases)
        {
            Rig rig (syncDelay, rate, rate / 8.0);
            // Gives the NaN case a known tempo to keep. The other cases replace it in run before
            // the first chunk is processed, so no glide starts from it.
            rig.pedal.setTempo (120.0);
            // Slightly longer than the 2 s maximum, so the longest echo is still inside the
            // buffer.
            auto audio = impulse ((size_t) (2.05 * rate));
            rig.run (audio, knobForDivision (c.division), 0.0f, cleanExtras, c.bpm);
            // At 999 BPM the echo falls between samples (about 360.36 at 48 kHz) and its height is
            // split among neighbours. Hence the lower threshold of 0.3 and the tolerance of one
            // sample.
            EXPECT_NEAR ((double) firstAbove (audio.left, 0.3f), c.seconds * rate, 1.0)
                << "bpm " << c.bpm << " division " << c.division << " rate " << rate;
            EXPECT_TRUE (pedaltest::allFinite (audio));
        }
}

// The knob is logarithmic, 0.03^(1 - knob) seconds, so the middle gives sqrt(0.03), about 0.173 s.
// Values outside 0 to 1 act like the nearest end.
TEST (DelayPedal, UnsyncedTimeRunsFrom30MsTo1s)
{
    struct Case
    {
        float knob;
        double seconds;
    };
    const Case cases[] = { { 0.0f, 0.03 }, { 0.5f, std::sqrt (0.03) }, { 1.0f, 1.0 }, { -3.0f, 0.03 }, { 7.0f, 1.0 } };
    for (const int model : { delayModel, tapeEcho, pingPong, dubEcho })
        for (const auto& c : cases)
        {
            Rig rig (model, 48000.0);
            auto audio = impulse (50000);
            rig.run (audio, c.knob, 0.0f);
            // Ping Pong sounds its first echo on the left and the next on the right at twice the
            // time, so its right channel would give the wrong delay.
            const std::vector<float>& out = model == pingPong ? audio.left : audio.right;
            size_t best = 0;
            // Looks for the largest sample rather than the first above a threshold, because an
            // echo at 8313.8 samples is spread over several.
            for (size_t i = 0; i < out.size(); ++i)
                if (std::fabs (out[i]) > std::fabs (out[best]))
                    best = i;
            EXPECT_NEAR ((double) best, c.seconds * 48000.0, 1.0) << "model " << model << " knob " << c.knob;
        }
}

// Quarter notes at 120 BPM fall on a whole sample, so the comparison can be exact. The different
// right level, negative and half as large, also shows that the channels neither mix nor change
// sign.
TEST (DelayPedal, FeedbackZeroGivesOneEchoAndNothingElse)
{
    Rig rig (syncDelay, 48000.0);
    auto audio = impulse (3 * 48000, 1.0f, -0.5f);
    rig.run (audio, knobForDivision (8), 0.0f); // 1/4 at 120 BPM: 24000 samples
    for (size_t i = 0; i < audio.size(); ++i)
    {
        ASSERT_EQ (audio.left[i], i == 24000 ? 1.0f : 0.0f) << i;
        ASSERT_EQ (audio.right[i], i == 24000 ? -0.5f : 0.0f) << i;
    }
}

// The first echo leaves the line unscaled and each later pass multiplies by the knob times 0.93.
// With feedback 0.5 the factor is 0.465, giving 1, 0.465, 0.216 and so on; even a full knob
// decays.
TEST (DelayPedal, EachRepeatIsScaledByTheFeedback)
{
    for (const float feedback : { 0.25f, 0.5f, 1.0f })
    {
        Rig rig (syncDelay, 48000.0);
        auto audio = impulse (6 * 24000 + 10);
        rig.run (audio, knobForDivision (8), feedback);
        const float m = feedback * 0.93f;
        float expected = 1.0f;
        for (size_t k = 1; k <= 6; ++k, expected *= m)
        {
            // The tolerance scales with the echo, because at feedback 0.25 the sixth repeat is
            // only about 0.0007.
            EXPECT_NEAR (audio.left[k * 24000], expected, 1.0e-5f * expected) << "repeat " << k;
            EXPECT_EQ (audio.left[k * 24000 + 1], 0.0f);
        }
    }
}

// A left input of 1 enters the loop at half height. It sounds left at T and right at 2T, both at
// 0.5, and the factor m = 0.45 applies only on the way back to the left, giving 0.225 at 3T.
TEST (DelayPedal, PingPongAlternatesFromTheLeft)
{
    // Sync Ping, 1/4 at 120 BPM: T = 24000 samples. Input on the left only.
    Rig rig (syncPing, 48000.0);
    auto audio = impulse (4 * 24000 + 10, 1.0f, 0.0f);
    rig.run (audio, knobForDivision (8), 0.5f);
    const float m = 0.5f * 0.9f;
    struct Echo
    {
        size_t at;
        float left, right;
    };
    const Echo echoes[] = { { 24000, 0.5f, 0.0f }, { 48000, 0.0f, 0.5f }, { 72000, 0.5f * m, 0.0f }, { 96000, 0.0f, 0.5f * m } };
    for (const auto& e : echoes)
    {
        EXPECT_NEAR (audio.left[e.at], e.left, 1.0e-6f) << e.at;
        EXPECT_NEAR (audio.right[e.at], e.right, 1.0e-6f) << e.at;
    }
    // An exact zero between the echo positions shows that nothing is smeared by interpolation when
    // T is a whole number of samples.
    double elsewhere = 0.0;
    for (size_t i = 0; i < audio.size(); ++i)
        if (i % 24000 != 0)
            elsewhere += std::fabs (audio.left[i]) + std::fabs (audio.right[i]);
    EXPECT_EQ (elsewhere, 0.0);

    // The unsynced row crosses the same way.
    Rig free (pingPong, 48000.0);
    auto freeAudio = impulse (48000, 1.0f, 0.0f);
    free.run (freeAudio, 0.5f, 0.5f);
    // At the middle of the knob T is about 0.173 s and not a whole sample count, so energy is
    // measured in 2 ms windows. An echo of 0.5 within 96 samples has an RMS near 0.05, well above
    // the 0.01 limit.
    const double t = std::sqrt (0.03);
    EXPECT_GT (windowRms (freeAudio.left, 48000.0, t - 0.001, t + 0.001), 0.01);
    EXPECT_EQ (windowRms (freeAudio.right, 48000.0, 0.0, 2.0 * t - 0.001), 0.0);
    EXPECT_GT (windowRms (freeAudio.right, 48000.0, 2.0 * t - 0.001, 2.0 * t + 0.001), 0.01);
}

// Filters and drive sit in the feedback path, so the first echo is untouched and the second has
// passed them once. Comparing the two isolates their effect.
TEST (DelayPedal, TapeEchoFiltersAndSaturatesOnlyTheRepeats)
{
    const double rate = 48000.0;
    // Extra controls are knob positions from 0 to 1, so the corner frequencies are converted
    // first: 120 Hz between 20 and 2000 becomes about 0.389. Wow is off so that the echoes hold
    // still.
    const float tapeExtras[4] = { trov::logPosition (120.0f, 20.0f, 2000.0f), trov::logPosition (4500.0f, 500.0f, 20000.0f),
                                  0.5f, 0.0f };
    const float m = 0.8f * 0.95f;

    // Echo gains of a tone burst: the first echo is the input, the second has passed the filters.
    auto echoGains = [&] (double frequency, float amplitude) {
        Rig rig (syncTape, rate);
        auto audio = pedaltest::sine (rate, frequency, amplitude, 1.4);
        // The input stops after 0.3 s, shorter than the 0.5 s delay, so the echoes do not overlap:
        // the first spans 0.5 to 0.8 s and the second 1.0 to 1.3 s.
        for (size_t i = (size_t) (0.3 * rate); i < audio.size(); ++i)
            audio.left[i] = audio.right[i] = 0.0f;
        rig.run (audio, knobForDivision (8), 0.8f, tapeExtras);
        const double input = amplitude / std::sqrt (2.0);
        // Both windows lie well inside their echoes, clear of the starting and stopping
        // transients.
        return std::pair { windowRms (audio.left, rate, 0.6, 0.75) / input, windowRms (audio.left, rate, 1.1, 1.25) / input };
    };

    const auto mid = echoGains (1000.0, 0.05f);
    // The amplitude of 0.05 keeps tanh almost linear, so the measured losses come from the filters
    // and the feedback factor alone.
    const auto high = echoGains (12000.0, 0.05f);
    const auto low = echoGains (30.0, 0.05f);
    for (const auto& g : { mid, high, low })
        EXPECT_NEAR (g.first, 1.0, 0.01);
    EXPECT_NEAR (mid.second, m, 0.05 * m);
    EXPECT_LT (high.second, 0.5 * mid.second);
    EXPECT_LT (low.second, 0.5 * mid.second);

    // Loud repeats are squashed by tanh: the second echo stays below 1 / drive.
    Rig loud (syncTape, rate);
    auto audio = pedaltest::sine (rate, 1000.0, 2.0f, 1.4);
    for (size_t i = (size_t) (0.3 * rate); i < audio.size(); ++i)
        audio.left[i] = audio.right[i] = 0.0f;
    loud.run (audio, knobForDivision (8), 0.8f, tapeExtras);
    float secondPeak = 0.0f;
    for (size_t i = (size_t) (1.05 * rate); i < (size_t) (1.3 * rate); ++i)
        secondPeak = std::max (secondPeak, std::fabs (audio.left[i]));
    // The drive position 0.5 means a drive of 1, so tanh cannot exceed 1 and the repeat stays
    // below m = 0.76. The lower limit makes sure the repeat has not simply vanished.
    EXPECT_LT (secondPeak, m * 1.0f);
    EXPECT_GT (secondPeak, 0.5f * m);

    // Low Cut at 20 Hz, High Cut at 20 kHz, no drive: the repeats are exact copies.
    Rig clean (syncTape, rate);
    auto click = impulse (3 * 24000 + 10);
    clean.run (click, knobForDivision (8), 0.8f);
    EXPECT_EQ (click.left[24000], 1.0f);
    EXPECT_NEAR (click.left[48000], m, 1.0e-6f);
    EXPECT_NEAR (click.left[72000], m * m, 1.0e-6f);
    EXPECT_EQ (click.left[48001], 0.0f);
}

// Starts at one second, glides to half a second, then sends an impulse through the same pedal.
TEST (DelayPedal, ReachesANewTimeExactly)
{
    // A glide that only approaches its target (or a float time that stalls) leaves the
    // echo off the sample and smeared; an exact landing reads the impulse back intact.
    for (const double rate : { 48000.0, 8.0 * 192000.0 })
    {
        DelayPedal pedal (syncDelay);
        auto pool = pedaltest::preparePedal (pedal, rate, rate / 8.0);
        const int chunk = 256;
        std::vector<float> left (chunk), right (chunk);
        const float extras[4] = { 0.0f, 1.0f, 0.0f, 0.0f };

        // Runs whole chunks, so up to 255 samples more than asked may be processed. The impulse
        // goes into the first chunk of the call, which makes index 0 of out the moment it was
        // played.
        auto runChunks = [&] (size_t samples, float knob, bool impulseFirst, std::vector<float>* out) {
            for (size_t done = 0; done < samples; done += chunk)
            {
                // process writes its echoes over the input, so both buffers must be cleared before
                // every chunk or the output would be fed back in.
                std::fill (left.begin(), left.end(), 0.0f);
                std::fill (right.begin(), right.end(), 0.0f);
                if (impulseFirst && done == 0)
                    left[0] = right[0] = 1.0f;
                pedal.setExtraControls (extras);
                pedal.setTempo (120.0);
                pedal.process (left.data(), right.data(), chunk, knob, 0.0f);
                if (out != nullptr)
                    out->insert (out->end(), left.begin(), left.end());
            }
        };

        runChunks ((size_t) (0.5 * rate), knobForDivision (11), false, nullptr); // 1 s
        // Six seconds are 30 time constants of 200 ms. A purely exponential approach would be
        // extremely close by then but still not at the target, which is why the checks below ask
        // for exact values.
        runChunks ((size_t) (6.0 * rate), knobForDivision (8), false, nullptr);  // glide to 0.5 s
        std::vector<float> out;
        runChunks ((size_t) (0.6 * rate), knobForDivision (8), true, &out);
        const auto expected = (size_t) std::lround (0.5 * rate);
        EXPECT_EQ (out[expected], 1.0f) << "rate " << rate;
        EXPECT_EQ (out[expected - 1], 0.0f) << "rate " << rate;
        EXPECT_EQ (out[expected + 1], 0.0f) << "rate " << rate;
    }
}

TEST (DelayPedal, TimeChangesGlide)
{
    // From 1/4 to 1/8 at 120 BPM, the time moving with a 200 ms time constant: a click 200 ms
    // after the change comes back at the t where t = 0.25 + 0.25 exp(-(0.2 + t) / 0.2).
    const double rate = 48000.0;
    Rig rig (syncDelay, rate);
    // This silent stretch settles the pedal on the 1/4 time, so the next run starts a glide
    // instead of starting at 1/8.
    pedaltest::Stereo audio ((size_t) (0.2 * rate));
    rig.run (audio, knobForDivision (8), 0.0f);
    pedaltest::Stereo later ((size_t) (0.2 * rate));
    rig.run (later, knobForDivision (5), 0.0f);
    auto click = impulse ((size_t) (0.5 * rate));
    rig.run (click, knobForDivision (5), 0.0f);
    // Solves the equation by repeated substitution. Each round shrinks the error to roughly an
    // eighth, and the value settles near 0.273 s; a time that jumped would give 0.25 s, far
    // outside the 2 ms tolerance.
    double expected = 0.25;
    for (int i = 0; i < 50; ++i)
        expected = 0.25 + 0.25 * std::exp (-(0.2 + expected) / 0.2);
    EXPECT_NEAR ((double) firstAbove (click.left, 0.3f) / rate, expected, 0.002);
}

TEST (DelayPedal, WowMovesTheTimeByTheTapeFormula)
{
    // Clicks every 50 ms through Sync Tape (0.5 s, feedback 0) with 1 ms of wow: each echo
    // comes back where the read, (sin 2 pi p + 0.3 sin 2 pi 4p) ms off 0.5 s, meets it.
    const double rate = 48000.0;
    Rig rig (syncTape, rate);
    const float extras[4] = { 0.0f, 1.0f, 0.0f, 1.0f };
    pedaltest::Stereo audio ((size_t) (2.5 * rate));
    // Clicks are 2400 samples apart while the wow shifts an echo by about 60, so neighbouring
    // echoes cannot be confused. The last click comes before 1.9 s, leaving room for its echo in
    // the 2.5 s buffer.
    const size_t spacing = (size_t) (0.05 * rate);
    for (size_t i = 0; i < (size_t) (1.9 * rate); i += spacing)
        audio.left[i] = 1.0f;
    rig.run (audio, knobForDivision (8), 0.0f, extras);

    // Delay in samples for the read at output sample n. The phase turns at 0.8 Hz and has already
    // advanced one step at sample 0, hence n + 1.
    auto readDelay = [rate] (double n) {
        const double phase = (n + 1.0) * 0.8 / rate;
        const double offset = std::sin (2.0 * pedaltest::pi * phase) + 0.3 * std::sin (2.0 * pedaltest::pi * 4.0 * phase);
        return 0.5 * rate + offset * 0.001 * rate;
    };
    double lowest = 1.0e9, highest = -1.0e9;
    for (size_t click = 0; click < (size_t) (1.9 * rate); click += spacing)
    {
        // The delay depends on when the echo is read, so n appears on both sides. The delay
        // changes by only about 0.01 sample per sample at most, so 20 substitutions are ample.
        double n = (double) click + 0.5 * rate;
        for (int k = 0; k < 20; ++k)
            n = (double) click + readDelay (n);
        size_t best = (size_t) n - 100;
        for (size_t i = best; i < (size_t) n + 100; ++i)
            if (audio.left[i] > audio.left[best])
                best = i;
        EXPECT_NEAR ((double) best, n, 1.0) << "click at " << click;
        lowest = std::min (lowest, (double) best - (double) click);
        highest = std::max (highest, (double) best - (double) click);
    }
    EXPECT_GT (highest - lowest, 0.002 * rate); // the time really wanders by about +-1.2 ms
}

// Full feedback, full-scale noise and the shortest time put the most energy into the loop. A
// synced model at 999 BPM repeats every 7.5 ms, about 40 passes in 0.3 s.
TEST (DelayPedal, EveryModelStaysFiniteAndBoundedWithFullScaleNoise)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0, 1536000.0 };
    for (int model = 0; model < DelayPedal::numVariants; ++model)
    {
        const auto& row = DelayPedal::variant (model);
        // Turns the variant's real units back into knob positions. A corner of 0 means the filter
        // is off and has no logarithm, so the knob end is used instead; drive is halved because
        // the knob covers 0 to 2.
        const float defaults[4] = { row.lowCut > 0.0f ? trov::logPosition (row.lowCut, 20.0f, 2000.0f) : 0.0f,
                                    row.highCut > 0.0f ? trov::logPosition (row.highCut, 500.0f, 20000.0f) : 1.0f,
                                    row.drive * 0.5f, row.wow };
        for (const double rate : rates)
            for (const float* extras : { defaults, cleanExtras })
            {
                Rig rig (model, rate, std::min (rate, 192000.0));
                auto audio = pedaltest::noise (rate, 0.3, 1.0f, (unsigned) model + 1);
                rig.run (audio, 0.0f, 1.0f, extras, 999.0); // the shortest time: the most passes
                ASSERT_TRUE (pedaltest::allFinite (audio)) << "model " << model << " rate " << rate;
                // Saturation bounds each repeat: tanh(drive x) / drive, or softLimit at 2 (below 3);
                // the cubic read of the line can overshoot its samples by a quarter.
                const float drive = 2.0f * extras[2];
                // For Dub's drive of 1.6 a repeat is at most 0.625, and with feedback 1.15 the
                // whole bound is 1.25 * (1 + 0.719), about 2.15.
                const float repeatBound = drive > 0.02f ? 1.0f / drive : 3.0f;
                EXPECT_LE (pedaltest::peak (audio), 1.25f * (1.0f + row.feedbackMax * repeatBound))
                    << "model " << model << " rate " << rate;
            }
    }
}

TEST (DelayPedal, DubSelfOscillationStaysBoundedAtTheSmallestDrive)
{
    // Dub's loop gain exceeds 1; just above the drive threshold tanh(drive x) / drive lets the
    // loop grow far before it bends, but it must still settle.
    Rig rig (dubEcho, 48000.0);
    // Position 0.0105 is a drive of 0.021, just past the 0.02 threshold. The ceiling of one repeat
    // is then 1 / 0.021, about 48.
    const float extras[4] = { 0.0f, 1.0f, 0.0105f, 0.0f };
    auto audio = pedaltest::noise (48000.0, 0.1);
    // Silence follows the 0.1 s of noise, so from there the loop feeds itself. With 30 ms passes
    // growing by up to 1.15, 20 s is far more than it needs to reach its ceiling.
    audio.left.resize (48000 * 20, 0.0f);
    audio.right.resize (48000 * 20, 0.0f);
    rig.run (audio, 0.0f, 1.0f, extras);
    ASSERT_TRUE (pedaltest::allFinite (audio));
    const float drive = 2.0f * extras[2];
    EXPECT_LE (pedaltest::peak (audio), 1.25f * (1.0f + 1.15f / drive));
}

// An unprepared pedal must leave the audio as it was, even after a NaN tempo, and a pool too small
// for the lines must not upset the output.
TEST (DelayPedal, SafeBeforePrepareAndWithTooLittleMemory)
{
    DelayPedal unprepared (tapeEcho);
    auto audio = pedaltest::noise (48000.0, 0.01);
    const auto original = audio.left;
    unprepared.setTempo (std::numeric_limits<double>::quiet_NaN());
    unprepared.process (audio.left.data(), audio.right.data(), (int) audio.size(), 0.5f, 0.5f);
    EXPECT_EQ (audio.left, original);

    // A pool of 100 floats: both lines fall back to 8 samples; the pedal stays finite.
    DelayPedal starved (dubEcho);
    std::vector<float> pool (100);
    // The memory has to be handed over before allocate, which divides it into the lines; prepare
    // and reset follow.
    starved.setExternalMemory (pool.data(), (int) pool.size());
    starved.allocate (384000.0, 256);
    starved.prepare (48000.0);
    starved.reset();
    auto noise = pedaltest::noise (48000.0, 0.2);
    // The extra controls are never set here, so the bound below uses Dub's default drive of 1.6.
    pedaltest::run (starved, noise, 1.0f, 1.0f);
    EXPECT_TRUE (pedaltest::allFinite (noise));
    EXPECT_LE (pedaltest::peak (noise), 1.25f * (1.0f + 1.15f / 1.6f));
}

// A NaN written into a feedback loop would keep coming back, so every control is made non-finite
// at once. Tape Echo exercises filters, drive and wow; Sync Ping adds tempo and the crossed loop.
TEST (DelayPedal, NonFiniteControlsNeverReachTheLines)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float extras[4] = { nan, inf, -inf, nan };
    for (const int model : { tapeEcho, syncPing })
    {
        Rig rig (model, 8.0 * 192000.0, 192000.0);
        auto audio = pedaltest::noise (rig.rate, 0.05);
        rig.run (audio, nan, nan, extras, std::numeric_limits<double>::quiet_NaN());
        EXPECT_TRUE (pedaltest::allFinite (audio)) << model;
    }
}

TEST (DelayPedal, LinesFitTheMemoryItAsksFor)
{
    // Two lines of 2.01 s at 384000 Hz take 2 * 771840 = 1543680 floats, and 64 more are requested
    // on top.
    EXPECT_EQ (DelayPedal (0).requiredMemory (384000.0), 64 + 1543680);
    for (const double hostRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        DelayPedal pedal (syncDub);
        auto pool = pedaltest::preparePedal (pedal, 8.0 * hostRate, hostRate);
        EXPECT_LE (pedal.getLineMemoryUsed(), (int) pool.size());
        // A line that fell back would hold only 8 samples, so the total would drop below two full
        // lines even if the other were complete.
        EXPECT_GE (pedal.getLineMemoryUsed(), 2 * (int) std::ceil (2.01 * 8.0 * hostRate)) << "a line fell back";
    }
}

// Free and synced entries come in pairs with equal defaults and differ in how the time knob is
// described. Feedback is shown in percent, so 93 here matches the factor 0.93 in the audio tests.
TEST (DelayPedal, CatalogueEntries)
{
    struct Case
    {
        int id;
        const char* name;
        int timeKind;
        float feedbackMax;
        float lowCut, highCut, drive, wow;
    };
    using Kind = ControlSpec::Kind;
    const Case cases[] = {
        { 58, "Delay", Kind::time, 93.0f, 0.0f, 1.0f, 0.0f, 0.0f },
        { 59, "Tape Echo", Kind::time, 95.0f, 0.389f, 0.596f, 0.5f, 0.35f },
        { 60, "Ping Pong", Kind::time, 90.0f, 0.0f, 1.0f, 0.0f, 0.0f },
        { 61, "Dub Echo", Kind::time, 115.0f, 0.548f, 0.402f, 0.8f, 0.0f },
        { 66, "Sync Delay", Kind::division, 93.0f, 0.0f, 1.0f, 0.0f, 0.0f },
        { 67, "Sync Tape", Kind::division, 95.0f, 0.389f, 0.596f, 0.5f, 0.35f },
        { 68, "Sync Ping", Kind::division, 90.0f, 0.0f, 1.0f, 0.0f, 0.0f },
        { 69, "Sync Dub", Kind::division, 115.0f, 0.548f, 0.402f, 0.8f, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto* info = findPedalInfo (c.id);
        // Stops the test on an unknown id, since info is dereferenced right after.
        ASSERT_NE (info, nullptr) << c.id;
        EXPECT_STREQ (info->name, c.name);
        EXPECT_EQ (info->driveSpec.kind, c.timeKind) << c.name;
        if (c.timeKind == Kind::time)
        {
            EXPECT_FLOAT_EQ (info->driveSpec.minValue, 0.03f);
            EXPECT_FLOAT_EQ (info->driveSpec.maxValue, 1.0f);
        }
        EXPECT_EQ (info->characterSpec.kind, Kind::linear);
        EXPECT_FLOAT_EQ (info->characterSpec.maxValue, c.feedbackMax) << c.name;
        EXPECT_STREQ (info->characterSpec.unit, "%");
        EXPECT_EQ (info->characterSpec.decimals, 0);
        const float defaults[4] = { c.lowCut, c.highCut, c.drive, c.wow };
        const char* names[4] = { "Low Cut", "High Cut", "Drive", "Wow" };
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_STREQ (info->extras[k].name, names[k]);
            EXPECT_NEAR (info->extras[k].defaultValue, defaults[k], 0.001f) << c.name << " " << names[k];
        }
        EXPECT_STREQ (info->extras[3].spec.unit, "ms");
        EXPECT_EQ (info->extras[3].spec.decimals, 2);
        EXPECT_FLOAT_EQ (info->defaultMix, 0.35f);
        auto first = info->create();
        // Two calls must give separate objects, or two slots with the same pedal would share their
        // delay lines.
        auto second = info->create();
        EXPECT_NE (dynamic_cast<DelayPedal*> (first.get()), nullptr);
        EXPECT_NE (first.get(), second.get());
        // rfind with position 0 can only match at the very start, so this is a prefix test.
        EXPECT_EQ (std::string (info->info).rfind (c.timeKind == Kind::division ? "Echoes in time" : "Echoes. Type", 0), 0u);
    }
}
