/*
 * Checks the reverb pedal from the outside, feeding it clicks, noise and sines and comparing the
 * output with figures worked out in the tests: onset samples, decay times, gains and memory sizes.
 * Most cases build a Rig, which prepares a pedal together with the memory it runs on, and push a
 * stereo buffer through it. Buffers are processed in place, so an input that is needed afterwards
 * has to be copied first. Pedal state carries over between runs of one Rig, so cases that must
 * start from silence build a new one. The final case checks the catalogue entries that create
 * these pedals.
 */
#include "PedalTestSupport.h"

#include "catalogue/PedalInfo.h"
#include "dsp/Filters.h"
#include "dsp/ReverbPedal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using trov::dsp::ReverbPedal;

namespace
{
// The values are the model indices that the ReverbPedal constructor and variant() take, so their
// order has to match the pedal's own table. The enum is unscoped so that a name converts to the
// int Rig expects.
enum Model
{
    room = 0,
    hall = 1,
    plate = 2,
    spring = 3
};

// Extra controls: pre-delay 0..1 (0..100 ms), low cut 0..1 (20..1000 Hz), width, mod (0..200 %).
struct Extras
{
    float values[4];
};

constexpr Extras openExtras { { 0.0f, 0.0f, 1.0f, 0.0f } }; // no pre-delay, low cut 20 Hz, full width, still

// A pedal with its memory and sample rate. Members are initialised in declaration order, and the
// initialiser of pool prepares the pedal, so pedal has to stay declared above it. The pool is
// stored here so that the memory lasts as long as the pedal is run.
struct Rig
{
    ReverbPedal pedal;
    double rate;
    std::vector<float> pool;

    Rig (int model, double rateToUse, double baseRate = 0.0)
        : pedal (model), rate (rateToUse), pool (pedaltest::preparePedal (pedal, rateToUse, baseRate))
    {
    }

    void run (pedaltest::Stereo& audio, float decay, float tone, const Extras& extras = openExtras)
    {
        // Oversampled rates use larger blocks to keep the number of calls down: 1536 kHz runs in
        // chunks of 256, while 192 kHz and below stay at 32.
        const int chunk = rate > 200000.0 ? 256 : 32;
        pedaltest::run (pedal, audio, decay, tone, chunk, [&extras] (trov::dsp::Pedal& p) { p.setExtraControls (extras.values); });
    }
};

// The click sits on sample 0, so an onset index found in the output is directly the delay in
// samples. The length must be at least 1.
pedaltest::Stereo impulse (size_t length, float left = 1.0f, float right = 1.0f)
{
    pedaltest::Stereo s (length);
    s.left[0] = left;
    s.right[0] = right;
    return s;
}

// Returns the length when nothing exceeds the threshold, so a silent output cannot be mistaken for
// an onset at an expected sample. A NaN compares false and is passed over.
size_t firstAbove (const std::vector<float>& x, float threshold)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs (x[i]) > threshold)
            return i;
    return x.size();
}

// Decay time from the backward-integrated energy of the tail: three times the time it
// takes to fall from -5 to -25 dB.
double measuredDecaySeconds (const pedaltest::Stereo& audio, size_t tailStart, double rate)
{
    // One element more than the audio, so that the sum at the last sample can read a zero beyond
    // it. The loop then runs backwards from the end to tailStart, leaving in each slot the energy
    // from that sample onwards.
    std::vector<double> remaining (audio.size() + 1, 0.0);
    for (size_t i = audio.size(); i-- > tailStart;)
        remaining[i] = remaining[i + 1] + (double) audio.left[i] * audio.left[i] + (double) audio.right[i] * audio.right[i];
    // If the tail is silent this is 0, every ratio below is NaN, no comparison holds and the
    // result is 0, which falls outside the caller's tolerance.
    const double start = remaining[tailStart];
    // Zero can stand for "not found yet": the first ratio is 1, or 0 dB, so the -5 dB crossing
    // always lies after tailStart.
    size_t at5 = 0, at25 = 0;
    for (size_t i = tailStart; i < audio.size(); ++i)
    {
        const double db = 10.0 * std::log10 (remaining[i] / start);
        if (at5 == 0 && db < -5.0)
            at5 = i;
        if (db < -25.0)
        {
            at25 = i;
            break;
        }
    }
    // The measured stretch is 20 dB, a third of the 60 dB that define a decay time. Crossings at
    // samples 14400 and 30400 at 48 kHz are 16000 apart, giving 3 x 16000 / 48000 = 1 s.
    return 3.0 * (double) (at25 - at5) / rate;
}
} // namespace

TEST (ReverbPedal, OnsetFollowsPreDelayAndTheShortestLines)
{
    // A mono click at 48 kHz. At full width the left output starts with line 0 and the right
    // with line 1 (Spring: line 0 on both), each rounded to whole samples, after the pre-delay.
    struct Case
    {
        int model;
        float preDelay; // extra control, 0..1
        float mod;
        size_t left, right;
    };
    // Each onset is milliseconds x 48, rounded: Room's 11.3 ms is 542.4 and gives 542, Plate's 9.7
    // ms is 465.6 and gives 466. A pre-delay of 0.25 is 25 ms and adds 1200 samples.
    const Case cases[] = {
        { room, 0.0f, 0.0f, 542, 715 },            // 11.3 ms, 14.9 ms
        { hall, 0.0f, 0.0f, 1982, 2299 },          // 41.3 ms, 47.9 ms
        { hall, 0.25f, 0.0f, 1200 + 1982, 1200 + 2299 },
        { hall, 0.18f, 0.0f, 864 + 1982, 864 + 2299 }, // its own 18 ms
        { plate, 0.0f, 0.0f, 350, 466 },           // 7.3 ms, 9.7 ms
        { plate, 1.0f, 0.0f, 4800 + 350, 4800 + 466 },
        { spring, 0.0f, 0.0f, 1618, 1618 },        // 33.7 ms
        { spring, 0.5f, 0.0f, 2400 + 1618, 2400 + 1618 },
    };
    for (const auto& c : cases)
    {
        Rig rig (c.model, 48000.0);
        // The latest onset in the table is 4800 + 466 = 5266, so 8000 samples hold them all.
        auto audio = impulse (8000);
        const Extras extras { { c.preDelay, 0.0f, 1.0f, c.mod } };
        rig.run (audio, 0.5f, 0.5f, extras);
        EXPECT_EQ (firstAbove (audio.left, 1.0e-9f), c.left) << "model " << c.model << " pre-delay " << c.preDelay;
        EXPECT_EQ (firstAbove (audio.right, 1.0e-9f), c.right) << "model " << c.model << " pre-delay " << c.preDelay;
    }

    // With Mod at 200 %, Hall's line 0 reads (1 + sin(2 pi 0.6 Hz t)) x 0.7 ms further back:
    // the click first shows where the cubic read's newest point reaches it.
    Rig moving (hall, 48000.0);
    auto audio = impulse (4000);
    moving.run (audio, 0.5f, 0.5f, { { 0.0f, 0.0f, 1.0f, 1.0f } });
    size_t expected = 0;
    // Searches for the first sample at which the moving read has reached the click, because the
    // delay itself depends on the time. At n = 2019 the sine is about 0.158, so d is about 2020.9,
    // and floor (d) - 1 = 2019 is met for the first time.
    for (size_t n = 0; n < 4000; ++n)
    {
        const double d = 1982.0 + 0.7 * 48.0 * (1.0 + std::sin (2.0 * pedaltest::pi * 0.6 * (double) (n + 1) / 48000.0));
        if ((double) n >= std::floor (d) - 1.0)
        {
            expected = n;
            break;
        }
    }
    EXPECT_NEAR ((double) firstAbove (audio.left, 1.0e-9f), (double) expected, 1.0);
}

// The three runs share one pedal on purpose. The first settles at 25 ms, the second gives the
// glide a full second of silence, and only the third carries a click, so neither an old tail nor
// the moving pre-delay can blur its onset.
TEST (ReverbPedal, PreDelayReachesANewValueExactly)
{
    // From 25 to 50 ms: after the 40 ms glide has settled the click comes back on the sample,
    // also at 8 x 192 kHz, where a pre-delay that creeps or stalls lands between samples.
    for (const double rate : { 48000.0, 8.0 * 192000.0 })
    {
        Rig rig (hall, rate, rate / 8.0);
        pedaltest::Stereo settle ((size_t) (0.1 * rate));
        rig.run (settle, 0.5f, 0.5f, { { 0.25f, 0.0f, 1.0f, 0.0f } });
        pedaltest::Stereo glide ((size_t) (1.0 * rate));
        rig.run (glide, 0.5f, 0.5f, { { 0.5f, 0.0f, 1.0f, 0.0f } });
        auto audio = impulse ((size_t) (0.1 * rate));
        rig.run (audio, 0.5f, 0.5f, { { 0.5f, 0.0f, 1.0f, 0.0f } });
        const size_t expected = (size_t) (0.05 * rate + std::nearbyint (0.0413 * rate));
        EXPECT_EQ (firstAbove (audio.left, 1.0e-9f), expected) << "rate " << rate;
    }
}

// Runs both ends of the decay knob for each model and measures the slope of the tail after a short
// burst.
TEST (ReverbPedal, DecayTimesSpanEachModelsRange)
{
    const double rate = 48000.0;
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
    {
        const auto& row = ReverbPedal::variant (model);
        for (const float decayKnob : { 0.0f, 1.0f })
        {
            const double expected = decayKnob > 0.5f ? row.decayMax : row.decayMin;
            // Low-passed noise, so the tone's damping (at its top) hardly shortens the tail.
            const size_t burst = (size_t) (0.1 * rate);
            // The length grows with the decay so that the backward sum is not cut short. For 2 s
            // the buffer is 2.5 s long; measuring starts at 0.2 s, and -25 dB is reached about
            // 0.83 s later.
            pedaltest::Stereo audio ((size_t) ((0.3 + 1.1 * expected) * rate));
            auto noise = pedaltest::noise (rate, 0.1, 0.5f, 7);
            trov::dsp::Biquad lowPass;
            trov::dsp::designBiquad (lowPass, trov::dsp::lowPass, 250.0, 0.707, 0.0, rate);
            for (size_t i = 0; i < burst; ++i)
            {
                audio.left[i] = lowPass.process (noise.left[i], 0);
                audio.right[i] = lowPass.process (noise.right[i], 1);
            }

            Rig rig (model, rate);
            rig.run (audio, decayKnob, 1.0f, { { 0.0f, 0.0f, 1.0f, 0.5f } });
            // Starting 0.1 s after the burst ends keeps the input's own energy out of the sum, so
            // only the decaying tail sets the slope.
            const double measured = measuredDecaySeconds (audio, burst + (size_t) (0.1 * rate), rate);
            EXPECT_NEAR (measured, expected, 0.1 * expected) << "model " << model << " decay knob " << decayKnob;
        }
    }
}

// Two pedals get the same noise and differ only in the width control, so their outputs can be
// compared sample by sample.
TEST (ReverbPedal, WidthZeroIsMonoAndWidthOneKeepsBothTaps)
{
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
    {
        auto mono = pedaltest::noise (48000.0, 0.3, 1.0f, 3);
        auto wide = mono;
        Rig narrowRig (model, 48000.0), wideRig (model, 48000.0);
        narrowRig.run (mono, 0.5f, 0.5f, { { 0.1f, 0.3f, 0.0f, 0.5f } });
        wideRig.run (wide, 0.5f, 0.5f, { { 0.1f, 0.3f, 1.0f, 0.5f } });
        for (size_t i = 0; i < mono.size(); ++i)
            ASSERT_EQ (mono.left[i], mono.right[i]) << "model " << model << " sample " << i;
        // Mid stays what it was; at full width the sides differ.
        double difference = 0.0;
        for (size_t i = 0; i < wide.size(); ++i)
        {
            ASSERT_NEAR (0.5f * (wide.left[i] + wide.right[i]), mono.left[i], 1.0e-6f);
            // Adds up over the whole buffer; the limit of 1.0 only has to tell a real stereo image
            // from rounding noise.
            difference += std::fabs (wide.left[i] - wide.right[i]);
        }
        EXPECT_GT (difference, 1.0) << "model " << model;
    }
}

// Compares four runs: a noise, a sine, the noise doubled and the sum of both. The derived inputs
// have to be built before processing starts, because the runs overwrite x1 and x2.
TEST (ReverbPedal, IsLinear)
{
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
    {
        const double rate = 48000.0;
        auto x1 = pedaltest::noise (rate, 0.4, 0.5f, 11);
        auto x2 = pedaltest::sine (rate, 440.0, 0.7f, 0.4);
        auto doubled = x1, sum = x1;
        for (size_t i = 0; i < x1.size(); ++i)
        {
            doubled.left[i] *= 2.0f;
            doubled.right[i] *= 2.0f;
            sum.left[i] += x2.left[i];
            sum.right[i] += x2.right[i];
        }
        // No control sits at an end, and Mod is on, so the moving delay reads are covered as well.
        const Extras extras { { 0.3f, 0.4f, 0.7f, 0.8f } };
        // A new Rig for each signal starts the modulation from the same point. Otherwise the lines
        // would move differently in each run and the outputs could not be added up.
        for (auto* audio : { &x1, &x2, &doubled, &sum })
        {
            Rig rig (model, rate);
            rig.run (*audio, 0.6f, 0.4f, extras);
        }
        // Adding two outputs rounds differently from processing their sum, so this check needs a
        // tolerance, taken relative to the output peak: a peak of 0.8 allows 8e-6.
        const float scale = pedaltest::peak (sum);
        for (size_t i = 0; i < x1.size(); ++i)
        {
            // Scaling by two is exact in floating point all the way through.
            ASSERT_EQ (doubled.left[i], 2.0f * x1.left[i]) << "model " << model << " sample " << i;
            ASSERT_EQ (doubled.right[i], 2.0f * x1.right[i]) << "model " << model << " sample " << i;
            ASSERT_NEAR (sum.left[i], x1.left[i] + x2.left[i], 1.0e-5f * scale) << "model " << model;
            ASSERT_NEAR (sum.right[i], x1.right[i] + x2.right[i], 1.0e-5f * scale) << "model " << model;
        }
    }
}

TEST (ReverbPedal, SpringFeedsEveryLineFromTheMonoSum)
{
    // A left-only click reaches all three lines at once: line 0 (33.7 ms) on both sides, then
    // lines 1 (41.9 ms) and 2 (53.3 ms) arrive long before anything has gone round twice.
    Rig rig (spring, 48000.0);
    auto audio = impulse (6000, 1.0f, 0.0f);
    rig.run (audio, 0.5f, 0.5f);
    EXPECT_EQ (firstAbove (audio.left, 1.0e-9f), (size_t) 1618);
    EXPECT_EQ (firstAbove (audio.right, 1.0e-9f), (size_t) 1618);
    // The right output taps y2 + 0.5 y1 - 0.3 y0: each arrival stands out of line 0's chirp.
    for (const size_t arrival : { (size_t) 2011, (size_t) 2558 })
        EXPECT_GT (pedaltest::rms (audio.right, arrival, arrival + 100), 2.5 * pedaltest::rms (audio.right, arrival - 100, arrival))
            << arrival;

    // The eight-line models keep the sides apart: a left click enters the odd lines first.
    Rig roomRig (room, 48000.0);
    auto roomLeft = impulse (6000, 1.0f, 0.0f);
    roomRig.run (roomLeft, 0.5f, 0.5f);
    EXPECT_EQ (firstAbove (roomLeft.right, 1.0e-9f), (size_t) 715);
    EXPECT_GT (firstAbove (roomLeft.left, 1.0e-9f), (size_t) 715);
}

TEST (ReverbPedal, ToneAndLowCutShapeTheTail)
{
    // Builds a new pedal for every measurement, so no earlier tail leaks in. It drives the pedal
    // directly instead of through Rig::run, so the callback has to set the extra controls itself.
    auto level = [] (int model, double frequency, float tone, float lowCut) {
        Rig rig (model, 48000.0);
        return pedaltest::gainAt (rig.pedal, 48000.0, frequency, 0.5f, 0.5f, tone,
                                  [lowCut] (trov::dsp::Pedal& p) {
                                      const float extras[4] = { 0.0f, lowCut, 1.0f, 0.5f };
                                      p.setExtraControls (extras);
                                  },
                                  1.0, 0.5)
            .left;
    };
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
    {
        // Only one control moves in each comparison: tone from 0 to 1 at 8 kHz, then low cut from
        // 20 to 1000 Hz at 50 Hz, which lies between those corners.
        EXPECT_GT (level (model, 8000.0, 1.0f, 0.0f) - level (model, 8000.0, 0.0f, 0.0f), 3.0) << model;
        EXPECT_GT (level (model, 50.0, 0.5f, 0.0f) - level (model, 50.0, 0.5f, 1.0f), 15.0) << model;
    }
}

TEST (ReverbPedal, EveryModelStaysFiniteWithFullScaleNoiseAtEveryRate)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0, 1536000.0 };
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
        for (const double rate : rates)
        {
            // The base rate is capped at 192 kHz, so 384, 768 and 1536 kHz stand for 2, 4 and 8
            // times oversampling.
            Rig rig (model, rate, std::min (rate, 192000.0));
            auto audio = pedaltest::noise (rate, 0.4, 1.0f, 5);
            // Longest decay, brightest tone, full pre-delay and 200 % modulation together put the
            // most energy into the feedback network.
            rig.run (audio, 1.0f, 1.0f, { { 1.0f, 0.0f, 1.0f, 1.0f } });
            ASSERT_TRUE (pedaltest::allFinite (audio)) << "model " << model << " rate " << rate;
            EXPECT_LT (pedaltest::peak (audio), 8.0f) << "model " << model << " rate " << rate;
        }
}

TEST (ReverbPedal, TailDiesAway)
{
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
    {
        const double rate = 48000.0;
        const auto& row = ReverbPedal::variant (model);
        // Noise, pre-delay, three decay times and the window that is checked. With a decay of 0.2
        // s this is 0.95 s, or 45600 samples, and the window begins at 40800.
        pedaltest::Stereo audio ((size_t) ((0.2 + 0.05 + 3.0 * row.decayMin + 0.1) * rate));
        auto noise = pedaltest::noise (rate, 0.2);
        std::copy (noise.left.begin(), noise.left.end(), audio.left.begin());
        std::copy (noise.right.begin(), noise.right.end(), audio.right.begin());
        Rig rig (model, rate);
        rig.run (audio, 0.0f, 1.0f, { { 0.5f, 0.0f, 1.0f, 1.0f } });
        // The last 0.1 s starts three decay times after the input (50 ms pre-delayed) stops: -180 dB.
        float last = 0.0f;
        for (size_t i = audio.size() - 4800; i < audio.size(); ++i)
            last = std::max ({ last, std::fabs (audio.left[i]), std::fabs (audio.right[i]) });
        // The limit is -100 dB, well above the -180 dB of an ideal decay, so it leaves room for a
        // tail that is not perfectly exponential.
        EXPECT_LT (last, 1.0e-5f) << "model " << model;
    }
}

TEST (ReverbPedal, SafeBeforePrepareWithTooLittleMemoryAndWithNonFiniteControls)
{
    ReverbPedal unprepared (hall);
    auto audio = pedaltest::noise (48000.0, 0.01);
    const auto original = audio.left;
    unprepared.process (audio.left.data(), audio.right.data(), (int) audio.size(), 0.5f, 0.5f);
    EXPECT_EQ (audio.left, original);

    // Every line that does not fit shares the 8-sample fallback; the network must not blow up.
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
    {
        ReverbPedal starved (model);
        // The onset test finds lines of 350 samples and more at 48 kHz, so 100 floats cannot hold
        // them and the fallback is used.
        std::vector<float> pool (100);
        starved.setExternalMemory (pool.data(), (int) pool.size());
        starved.allocate (384000.0, 256);
        starved.prepare (48000.0);
        starved.reset();
        auto noise = pedaltest::noise (48000.0, 0.5);
        pedaltest::run (starved, noise, 1.0f, 1.0f);
        EXPECT_TRUE (pedaltest::allFinite (noise)) << model;
        EXPECT_LT (pedaltest::peak (noise), 8.0f) << model;
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
    {
        Rig rig (model, 8.0 * 192000.0, 192000.0);
        auto noise = pedaltest::noise (rig.rate, 0.05);
        // The input is finite and only the controls are not, so any NaN in the output must have
        // come in through a control.
        rig.run (noise, nan, inf, { { nan, inf, -inf, nan } });
        EXPECT_TRUE (pedaltest::allFinite (noise)) << model;
    }
}

TEST (ReverbPedal, LinesFitTheMemoryItAsksFor)
{
    for (int model = 0; model < ReverbPedal::numVariants; ++model)
        for (const double hostRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
            for (const int factor : { 1, 2, 8 })
            {
                ReverbPedal pedal (model);
                auto pool = pedaltest::preparePedal (pedal, factor * hostRate, hostRate);
                EXPECT_LE (pedal.getLineMemoryUsed(), (int) pool.size());
                // Every line at its full length: at least the seconds the memory is sized by,
                // less the 7 % the left diffusers are shorter than the right.
                const auto& row = ReverbPedal::variant (model);
                double leftShorter = 0.0;
                for (int j = 0; j < row.diffuserCount; ++j)
                    leftShorter += 0.00007 * row.diffuserMs[j] * factor * hostRate;
                // Together with the upper bound above, this shows that no line was shortened to
                // fit. The fixed 576 is taken off because it is not line length, and 1.0 covers
                // rounding to whole samples.
                const double atLeast = pedal.requiredMemory (factor * hostRate) - 576 - leftShorter - 1.0;
                EXPECT_GE ((double) pedal.getLineMemoryUsed(), atLeast) << "model " << model << " host " << hostRate << " x" << factor;
            }
    // Room: lines 192 ms + 8 x 1 ms; diffusers 4.3 and 6.1 ms, twice, 7 % longer plus 0.5 ms each;
    // two pre-delays of 102 ms.
    EXPECT_EQ (ReverbPedal (room).requiredMemory (384000.0),
               576 + (int) (384000.0 * (0.2 + 2.0 * (0.00107 * 10.4 + 2.0 * 0.0005) + 0.204)));
}

TEST (ReverbPedal, CatalogueEntries)
{
    struct Case
    {
        int id;
        const char* name;
        float decayMin, decayMax, toneMin, toneMax;
        float preDelay, lowCut;
        // False means the model has no Mod control, and its fourth slot must then have a null
        // name.
        bool mod;
    };
    const Case cases[] = {
        { 54, "Room", 0.2f, 2.0f, 2000.0f, 14000.0f, 0.0f, 0.354f, false },
        { 55, "Hall", 1.0f, 14.0f, 1500.0f, 12000.0f, 0.18f, 0.281f, true },
        { 56, "Plate", 0.4f, 7.0f, 3000.0f, 18000.0f, 0.0f, 0.458f, true },
        { 57, "Spring", 0.8f, 5.0f, 2500.0f, 6000.0f, 0.0f, 0.515f, false },
    };
    using Kind = ControlSpec::Kind;
    for (const auto& c : cases)
    {
        const auto* info = findPedalInfo (c.id);
        // Has to be an ASSERT, since the lines below read through the pointer.
        ASSERT_NE (info, nullptr) << c.id;
        EXPECT_STREQ (info->name, c.name);
        EXPECT_EQ (info->driveSpec.kind, Kind::time);
        EXPECT_FLOAT_EQ (info->driveSpec.minValue, c.decayMin);
        EXPECT_FLOAT_EQ (info->driveSpec.maxValue, c.decayMax);
        EXPECT_EQ (info->characterSpec.kind, Kind::frequency);
        EXPECT_FLOAT_EQ (info->characterSpec.minValue, c.toneMin);
        EXPECT_FLOAT_EQ (info->characterSpec.maxValue, c.toneMax);
        EXPECT_STREQ (info->extras[0].name, "Pre-delay");
        EXPECT_NEAR (info->extras[0].defaultValue, c.preDelay, 1.0e-6f);
        EXPECT_STREQ (info->extras[1].name, "Low Cut");
        EXPECT_NEAR (info->extras[1].defaultValue, c.lowCut, 0.001f);
        EXPECT_STREQ (info->extras[2].name, "Width");
        EXPECT_EQ (info->extras[2].spec.kind, Kind::percent);
        EXPECT_EQ (info->extras[2].defaultValue, 1.0f);
        if (c.mod)
        {
            EXPECT_STREQ (info->extras[3].name, "Mod");
            EXPECT_FLOAT_EQ (info->extras[3].spec.maxValue, 200.0f);
            EXPECT_EQ (info->extras[3].defaultValue, 0.5f);
        }
        else
        {
            EXPECT_EQ (info->extras[3].name, nullptr);
        }
        EXPECT_FLOAT_EQ (info->defaultMix, 0.3f);
        auto first = info->create();
        EXPECT_NE (dynamic_cast<ReverbPedal*> (first.get()), nullptr);
        // The first pedal is still alive here, so its address cannot be reused and equal pointers
        // could only mean a shared object.
        EXPECT_NE (first.get(), info->create().get());
    }
}
