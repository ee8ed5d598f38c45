/*
 * Checks the samples BoardEngine puts out against values worked out from its input, from the empty
 * board's pure delay up to the limiter, damaged input and odd call lengths. The tests prepare
 * engines at a given rate and oversampling index, process audio in place chunk by chunk through
 * render or direct process calls, and compare the buffers with a kept copy of the input or with a
 * second engine. State lives in the engine from one call to the next, so where two engines are
 * compared both must get the same chunks in the same order. Comparisons are bit-exact where the
 * engine should add no arithmetic of its own, and use tolerances elsewhere.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <limits>
#include <tuple>

using namespace enginetest;

namespace
{
struct RateAndIndex
{
    double rate;
    // Oversampling choice, 0 to 3; it is passed to preparedEngine, boardAt and latencyFor alike,
    // and these must agree or the engine would start with an oversampling change.
    int index;
};

std::vector<RateAndIndex> everyRateAndIndex()
{
    std::vector<RateAndIndex> cases;
    for (double rate : { 44100.0, 48000.0 })
        for (int index = 0; index < 4; ++index)
            cases.push_back ({ rate, index });
    return cases;
}

std::string caseName (const testing::TestParamInfo<RateAndIndex>& info)
{
    // The cast to int drops the decimals that to_string would print for a double: 44100.0 gives
    // "44100Hz_index0", while a dot is not allowed in a GoogleTest case name.
    return std::to_string ((int) info.param.rate) + "Hz_index" + std::to_string (info.param.index);
}

class EngineSignalPath : public testing::TestWithParam<RateAndIndex>
{
};
} // namespace

TEST (EngineLatency, WholeSampleLatencyOfEachOversamplingChoice)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Prepared at index 0 once per rate: the latency of the other choices must be known
        // without switching to them.
        auto engine = preparedEngine (rate, 0);
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ (engine->latencyFor (index), expectedLatency[index]) << rate << " Hz, index " << index;
        // Indices outside 0 to 3 are clamped to the nearest end, so -3 reads as 0 and 9 as 3.
        EXPECT_EQ (engine->latencyFor (-3), 0);
        EXPECT_EQ (engine->latencyFor (9), expectedLatency[3]);
    }
}

// With every slot empty the board is a pure delay of the oversampling latency.
TEST_P (EngineSignalPath, EmptyBoardDelaysBitExactlyByTheLatency)
{
    const auto [rate, index] = GetParam();
    auto engine = preparedEngine (rate, index);
    const int latency = engine->latencyFor (index);

    const auto input = noise (4096, 0.5f);
    // render overwrites its buffer, so the input is kept apart for the comparison.
    auto audio = input;
    render (*engine, audio, boardAt (index));

    // The delay starts out empty, so exactly latency zeros come before the first input sample.
    for (size_t i = 0; i < (size_t) latency; ++i)
        ASSERT_EQ (audio.left[i], 0.0f) << i;
    for (size_t i = (size_t) latency; i < audio.size(); ++i)
    {
        ASSERT_EQ (audio.left[i], input.left[i - (size_t) latency]) << i;
        ASSERT_EQ (audio.right[i], input.right[i - (size_t) latency]) << i;
    }
    // An empty slot passes its input on, so its meter must show the very value of the input meter.
    EXPECT_EQ (engine->slotPeak (0), engine->inputPeak);
    EXPECT_EQ (engine->limiterReductionDb, 0.0f);
}

TEST_P (EngineSignalPath, ImpulseComesOutExactlyLatencySamplesLater)
{
    const auto [rate, index] = GetParam();
    auto engine = preparedEngine (rate, index);
    const int latency = engine->latencyFor (index);

    Stereo audio (1024);
    const size_t at = 100;
    // Different sizes and opposite signs per channel make a swap, a mix of the two or a flipped
    // sign visible.
    audio.left[at] = 0.75f;
    audio.right[at] = -0.25f;
    render (*engine, audio, boardAt (index));

    for (size_t i = 0; i < audio.size(); ++i)
    {
        const bool isImpulse = i == at + (size_t) latency;
        ASSERT_EQ (audio.left[i], isImpulse ? 0.75f : 0.0f) << i;
        ASSERT_EQ (audio.right[i], isImpulse ? -0.25f : 0.0f) << i;
    }
}

// A slot at Mix 0 passes only its dry input, so the running chain (up- and downsampling
// plus the pad delay) must line up with the plain delayed input.
TEST_P (EngineSignalPath, SlotsAtMixZeroNullAgainstTheDelayedInput)
{
    const auto* model = preferredModel();
    ENGINE_REQUIRE_MODEL (model, "pedal model");

    const auto [rate, index] = GetParam();
    auto engine = preparedEngine (rate, index);
    const auto latency = (size_t) engine->latencyFor (index);

    auto params = boardAt (index);
    for (auto& slot : params.slots)
    {
        slot.type = model->id;
        slot.mix = 0.0f;
        slot.drive = 0.8f;
    }

    // The 5003 Hz tone turns about five times as far per sample as the 997 Hz one, so it makes a
    // small misalignment much easier to see.
    const auto input = sines (8192, rate, { 997.0, 5003.0 }, 0.3f);
    auto audio = input;
    render (*engine, audio, params);

    double error = 0.0, signal = 0.0;
    // Skips the first 2048 samples, where the slots fade in and the oversampler fills; it also
    // keeps i - latency from wrapping below zero.
    for (size_t i = 2048; i < audio.size(); ++i)
    {
        const float expectedLeft = input.left[i - latency];
        const float expectedRight = input.right[i - latency];
        error += std::pow (audio.left[i] - expectedLeft, 2.0) + std::pow (audio.right[i] - expectedRight, 2.0);
        signal += std::pow (expectedLeft, 2.0) + std::pow (expectedRight, 2.0);
    }
    // Both sums are already squares, hence 10 and not 20 times the logarithm. The floor of 1e-30
    // keeps a perfect null from taking the logarithm of zero.
    const double nullDb = 10.0 * std::log10 (std::max (error, 1.0e-30) / signal);
    // Index 0 must null to the last bit. The other choices pass through resampling filters, and
    // -55 dB allows them an error of about 0.18 % of the signal's amplitude.
    if (index == 0)
        EXPECT_EQ (error, 0.0);
    else
        EXPECT_LT (nullDb, -55.0) << "a quarter sample off at 8x leaves about -45 dB, one sample about -17 dB";
}

TEST_P (EngineSignalPath, LimiterHoldsTheCeiling)
{
    const auto [rate, index] = GetParam();
    auto engine = preparedEngine (rate, index);
    auto params = boardAt (index);
    params.limiter = true;
    // 12 dB is a factor of about 3.98, which drives full-scale noise far over the ceiling.
    params.outputDb = 12.0f;
    // The test also holds with an empty board, so a missing model does not skip it.
    if (const auto* model = preferredModel())
        params.slots[2].type = model->id;

    // -0.3 dB, about 0.966.
    const float ceiling = std::pow (10.0f, -0.015f);
    auto audio = noise (32 * 512, 1.0f);
    auto unlimited = audio;
    auto unlimitedParams = params;
    unlimitedParams.limiter = false;
    // A separate engine renders the same input without the limiter, so that neither run touches
    // the other's state.
    render (*preparedEngine (rate, index), unlimited, unlimitedParams);
    float largestReduction = 0.0f;
    // Calls process directly because limiterReductionDb is read after each chunk; a reading after
    // the last one could miss the largest reduction.
    for (size_t start = 0; start < audio.size(); start += chunkSize)
    {
        engine->process (audio.left.data() + start, audio.right.data() + start, chunkSize, params);
        largestReduction = std::max (largestReduction, engine->limiterReductionDb);
    }

    float peak = 0.0f;
    for (size_t i = 0; i < audio.size(); ++i)
        peak = std::max ({ peak, std::fabs (audio.left[i]), std::fabs (audio.right[i]) });
    float unlimitedPeak = 0.0f;
    for (size_t i = 0; i < unlimited.size(); ++i)
        unlimitedPeak = std::max ({ unlimitedPeak, std::fabs (unlimited.left[i]), std::fabs (unlimited.right[i]) });
    // Shows that there was something to limit: the unlimited board must reach at least 1.5 times
    // the ceiling, about 1.45 or 3.5 dB over it.
    ASSERT_GT (unlimitedPeak, 1.5f * ceiling);
    EXPECT_LE (peak, ceiling);
    // A limiter that simply turned the signal far down would also stay below the ceiling; the peak
    // has to come within 10 % of it.
    EXPECT_GT (peak, 0.9f * ceiling);
    EXPECT_GT (largestReduction, 3.0f);
}

// After one loud passage the limiter must let go completely: once released, the board is
// bit-exact again with a board that never limited.
TEST (EngineLimiter, ReturnsExactlyToUnityAfterALoudPassage)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto engine = preparedEngine (rate, 0);
        auto params = boardAt (0);
        params.limiter = true;

        // Noise of amplitude 2 is about 6.3 dB over the ceiling, so the limiter is still well
        // engaged when the passage ends.
        auto loud = noise ((size_t) (0.1 * rate), 2.0f);
        render (*engine, loud, params);
        ASSERT_GT (engine->limiterReductionDb, 3.0f);

        // 80 ms release: two seconds leave it far behind.
        const auto quiet = noise ((size_t) (2.0 * rate), 0.1f, 11);
        auto audio = quiet;
        render (*engine, audio, params);
        // Compared with exactly 0: a gain that only creeps towards unity would keep changing the
        // last bits of the samples.
        EXPECT_EQ (engine->limiterReductionDb, 0.0f);

        // Only the last 0.1 s is compared, 4800 samples at 48 kHz, as the release is still running
        // at the start of the quiet part. Index 0 adds no latency, so input and output line up
        // without an offset.
        const size_t lastChunks = (size_t) (0.1 * rate);
        for (size_t i = audio.size() - lastChunks; i < audio.size(); ++i)
        {
            ASSERT_EQ (audio.left[i], quiet.left[i]) << i;
            ASSERT_EQ (audio.right[i], quiet.right[i]) << i;
        }
    }
}

// A slot switched on in an empty board starts the chain from a reset oversampler, which
// gives nothing for its latency and then the input at once. With the slot dry (Mix 0)
// the crossfade into the chain must show no trace of that onset (the cosine channel is
// near its peak then).
TEST_P (EngineSignalPath, StartingTheChainAddsNoStepToALowTone)
{
    const auto* model = preferredModel();
    ENGINE_REQUIRE_MODEL (model, "model");
    const auto [rate, index] = GetParam();
    auto engine = preparedEngine (rate, index);
    auto params = boardAt (index);
    params.slots[0].mix = 0.0f;

    // Rounded down to a chunk boundary because parameters change only there: at 44.1 kHz sample
    // 4410 becomes 137 * 32 = 4384.
    const auto switchOn = (size_t) (0.1 * rate) / chunkSize * chunkSize;
    auto audio = sines ((size_t) (0.2 * rate), rate, { 60.0 }, 0.5f);
    render (*engine, audio, params, [&] (size_t start, BlockParams& p) { p.slots[0].type = start < switchOn ? 0 : model->id; });

    float before = 0.0f, after = 0.0f;
    // Skips the first 20 ms: the cosine channel jumps from silence to its peak at the start, and
    // that step would raise the yardstick in before so far that a click could pass.
    for (size_t i = (size_t) (0.02 * rate); i < audio.size(); ++i)
    {
        auto& largest = i < switchOn ? before : after;
        // A 60 Hz tone of amplitude 0.5 moves by at most about 0.0039 per sample at 48 kHz, so the
        // limit below is near 0.006, while a drop-out at the peak would make a step close to 0.5.
        largest = std::max ({ largest, std::fabs (audio.left[i] - audio.left[i - 1]),
                              std::fabs (audio.right[i] - audio.right[i - 1]) });
    }
    ASSERT_GT (before, 0.0f);
    EXPECT_LT (after, 1.5f * before);
}

INSTANTIATE_TEST_SUITE_P (RatesAndOversampling, EngineSignalPath, testing::ValuesIn (everyRateAndIndex()), caseName);

namespace
{
struct BadSampleCase
{
    int index;
    bool limiter;
    // The value written over one input sample: NaN or an infinity.
    float value;
    bool leftChannel;
};

class EngineNonFinite : public testing::TestWithParam<BadSampleCase>
{
};

// NaN runs at each index with and without the limiter, on the left for even indices and on the
// right for odd ones, so a check of a single channel would not pass. The infinities are added with
// the limiter on, since a clamp could turn them into ordinary numbers.
std::vector<BadSampleCase> badSampleCases()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<BadSampleCase> cases;
    for (int index = 0; index < 4; ++index)
        for (bool limiter : { false, true })
            cases.push_back ({ index, limiter, nan, index % 2 == 0 });
    cases.push_back ({ 2, true, inf, true });
    cases.push_back ({ 1, true, -inf, false });
    return cases;
}
} // namespace

// One bad input sample silences exactly the chunk it arrives in; the engine then carries
// on exactly like one that was reset at that point, and on the empty board that is the
// delayed input again once the delays have refilled.
TEST_P (EngineNonFinite, SilencesOneChunkThenRecovers)
{
    const auto [index, limiter, value, leftChannel] = GetParam();
    auto engine = preparedEngine (48000.0, index);
    // Gets the undamaged input and is reset by hand after the bad chunk, which gives the state the
    // tested engine should reach by itself.
    auto reference = preparedEngine (48000.0, index);
    const auto latency = (size_t) engine->latencyFor (index);
    auto params = boardAt (index);
    params.limiter = limiter;

    // Loud enough for the limiter to act, whose peak detector and clamp must not hide the bad sample.
    const auto input = noise (4096, limiter ? 1.5f : 0.5f);
    auto audio = input;
    auto expected = input;
    const size_t badAt = 1000;
    // 1000 / 32 * 32 = 992: the bad sample is the ninth of its chunk, and the eight good ones
    // before it are silenced as well.
    const size_t badChunkStart = badAt / chunkSize * chunkSize;
    (leftChannel ? audio.left : audio.right)[badAt] = value;

    for (size_t start = 0; start < audio.size(); start += chunkSize)
    {
        engine->process (audio.left.data() + start, audio.right.data() + start, chunkSize, params);
        reference->process (expected.left.data() + start, expected.right.data() + start, chunkSize, params);
        if (start == badChunkStart)
        {
            // The meters must drop with the discarded chunk, or they would show levels that were
            // never put out.
            EXPECT_EQ (engine->inputPeak, 0.0f);
            EXPECT_EQ (engine->outputPeak, 0.0f);
            EXPECT_EQ (engine->limiterReductionDb, 0.0f);
            // The reset comes after the reference has processed this chunk and before the next
            // one, so nothing of the chunk is left in its delays. Its output for the chunk is then
            // replaced by the silence expected from the engine.
            reference->reset();
            std::fill_n (expected.left.data() + start, chunkSize, 0.0f);
            std::fill_n (expected.right.data() + start, chunkSize, 0.0f);
        }
    }

    for (size_t i = 0; i < audio.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (audio.left[i]) && std::isfinite (audio.right[i])) << i;
        ASSERT_EQ (audio.left[i], expected.left[i]) << i;
        ASSERT_EQ (audio.right[i], expected.right[i]) << i;
    }
    // The silence outlasts the chunk by the latency, because the cleared delays must fill again
    // before input comes through.
    for (size_t i = badChunkStart; i < badChunkStart + chunkSize + latency; ++i)
        ASSERT_EQ (audio.left[i], 0.0f) << i;
    // The sample just before the chunk still sounds, so the silence does not start early.
    ASSERT_NE (audio.left[badChunkStart - 1], 0.0f);
    // The limiter changes the level of the loud noise, so a direct comparison with the input only
    // works without it.
    if (! limiter)
        for (size_t i = badChunkStart + chunkSize + latency; i < audio.size(); ++i)
            ASSERT_EQ (audio.left[i], input.left[i - latency]) << i;
    EXPECT_GT (engine->outputPeak, 0.1f);
}

INSTANTIATE_TEST_SUITE_P (Cases, EngineNonFinite, testing::ValuesIn (badSampleCases()));

// With a model running the same guard also resets the pedals, which then fade in again.
TEST (EngineNonFiniteChain, BadSampleInsideTheRunningChainIsSilencedAndTheSlotRecovers)
{
    const auto* model = preferredModel();
    ENGINE_REQUIRE_MODEL (model, "pedal model");

    for (int index : { 0, 2 })
    {
        auto engine = preparedEngine (48000.0, index);
        auto params = boardAt (index);
        params.slots[0].type = model->id;
        params.limiter = true;

        auto audio = sines (48000, 48000.0, { 220.0 }, 0.4f);
        audio.left[10000] = std::numeric_limits<float>::quiet_NaN();
        render (*engine, audio, params);

        // 10000 / 32 * 32 = 9984. Both channels must be finite over the whole run, and the left
        // one silent for this chunk.
        const size_t chunk = 10000 / chunkSize * chunkSize;
        for (size_t i = 0; i < audio.size(); ++i)
            ASSERT_TRUE (std::isfinite (audio.left[i]) && std::isfinite (audio.right[i])) << i;
        for (size_t i = chunk; i < chunk + chunkSize; ++i)
            ASSERT_EQ (audio.left[i], 0.0f);
        EXPECT_EQ (engine->slots[0].active, engine->indexOfPedal (model->id));
        // About 0.8 s follows the bad chunk, long enough for the reset slot to fade in completely.
        EXPECT_EQ (engine->slots[0].fade, 1.0f);
        EXPECT_GT (engine->outputPeak, 0.01f);
    }
}

// The processor hands over chunks of at most 32; a longer count is cut to 32 and a
// count below 1 does nothing, and neither disturbs what follows.
TEST (EngineChunkLength, ZeroNegativeAndOverlongCountsNeitherCrashNorStick)
{
    const auto* model = preferredModel();
    for (int index : { 0, 2, 3 })
    {
        auto reference = preparedEngine (48000.0, index);
        auto engine = preparedEngine (48000.0, index);
        auto params = boardAt (index);
        if (model != nullptr)
            params.slots[1].type = model->id;

        const auto input = noise (32 * 64, 0.3f);
        auto expected = input;
        render (*reference, expected, params);

        auto audio = input;
        std::vector<float> longLeft (256), longRight (256);
        for (size_t start = 0; start < audio.size(); start += chunkSize)
        {
            float* l = audio.left.data() + start;
            float* r = audio.right.data() + start;
            // These three calls come before each real chunk and must change neither the samples
            // nor the engine's state, otherwise the output would drift away from the reference. A
            // null channel pointer makes process ignore the call.
            engine->process (l, r, 0, params);
            engine->process (l, r, -5, params);
            engine->process (nullptr, r, chunkSize, params);
            // One chunk in eight goes through the overlong call, so both kinds of call alternate
            // on one running engine.
            if (start % 256 == 0)
            {
                // A 256-sample call processes its first 32 samples and leaves the rest alone.
                std::copy (l, l + chunkSize, longLeft.begin());
                std::copy (r, r + chunkSize, longRight.begin());
                // 9.0 lies far above the noise of 0.3 and marks the samples process must not
                // write.
                std::fill (longLeft.begin() + chunkSize, longLeft.end(), 9.0f);
                std::fill (longRight.begin() + chunkSize, longRight.end(), 9.0f);
                engine->process (longLeft.data(), longRight.data(), 256, params);
                ASSERT_TRUE (std::all_of (longLeft.begin() + chunkSize, longLeft.end(), [] (float v) { return v == 9.0f; }));
                // The 32 processed samples go back into place, so that audio can be compared as
                // one continuous signal. Had the engine taken in more than 32, its state would be
                // ahead and the later chunks would differ.
                std::copy (longLeft.begin(), longLeft.begin() + chunkSize, l);
                std::copy (longRight.begin(), longRight.begin() + chunkSize, r);
            }
            else
            {
                engine->process (l, r, chunkSize, params);
            }
        }

        for (size_t i = 0; i < audio.size(); ++i)
        {
            ASSERT_EQ (audio.left[i], expected.left[i]) << "index " << index << " sample " << i;
            ASSERT_EQ (audio.right[i], expected.right[i]) << "index " << index << " sample " << i;
        }
    }
}

TEST (EngineChunkLength, OneBufferForBothChannelsIsProcessedAsMono)
{
    const auto* model = preferredModel();
    auto params = boardAt (2);
    // A gain other than unity exposes double processing: applied once per channel to the same
    // buffer, 3 dB would become 6 dB.
    params.inputDb = 3.0f;
    if (model != nullptr)
        params.slots[0].type = model->id;

    auto stereo = preparedEngine (48000.0, 2);
    auto mono = preparedEngine (48000.0, 2);
    auto input = noise (32 * 200, 0.3f);
    // Both channels carry the same signal, so the ordinary stereo run gives the result a shared
    // buffer should have.
    input.right = input.left;
    auto expected = input;
    render (*stereo, expected, params);

    auto audio = input.left;
    for (size_t start = 0; start < audio.size(); start += chunkSize)
        mono->process (audio.data() + start, audio.data() + start, chunkSize, params);
    EXPECT_EQ (audio, expected.left);
}

TEST (EngineChunkLength, UnpreparedEngineLeavesAudioUntouched)
{
    // Never prepared, so it has no rate and no buffers set up yet; process must return without
    // writing, and reset must be callable in that state too.
    trov::BoardEngine engine;
    auto audio = noise (64, 0.5f);
    const auto before = audio;
    engine.process (audio.left.data(), audio.right.data(), 64, BlockParams {});
    engine.reset();
    EXPECT_EQ (audio.left, before.left);
    EXPECT_EQ (audio.right, before.right);
}

TEST (EngineGains, InputAndOutputGainsAndBoardMix)
{
    auto engine = preparedEngine (48000.0, 0);
    auto params = boardAt (0);
    params.inputDb = 6.0f;
    params.outputDb = -12.0f;
    Stereo audio (48000, 0.25f);
    render (*engine, audio, params);

    // 6 dB and -12 dB as factors: about 1.995 * 0.251 = 0.501, so 0.25 comes out near 0.125.
    const float gain = std::pow (10.0f, 0.3f) * std::pow (10.0f, -0.6f);
    EXPECT_NEAR (audio.left.back(), 0.25f * gain, 1.0e-6f);
    // The input meter reads behind the input gain: about 0.499, not 0.25.
    EXPECT_NEAR (engine->inputPeak, 0.25f * std::pow (10.0f, 0.3f), 1.0e-6f);
    // The 20 ms ramps: not there after one chunk, there after 20 ms.
    EXPECT_GT (std::fabs (audio.left[10] - 0.25f * gain), 1.0e-3f);
    // 20 ms at 48 kHz are 960 samples, and index 0 adds no latency to that.
    EXPECT_NEAR (audio.left[960], 0.25f * gain, 1.0e-5f);

    // Mix 0 is the untouched input, whatever the gains.
    params.mix = 0.0f;
    params.inputDb = -96.0f;
    // 9600 samples are 0.2 s, ten times the ramp, so the changed mix and input gain have settled
    // by the last sample.
    Stereo dry (9600, 0.25f);
    render (*engine, dry, params);
    // The dry path branches off ahead of the input gain, so -96 dB does not reach it, but the
    // output gain still applies: 0.25 * 0.251 is about 0.063.
    EXPECT_NEAR (dry.left.back(), 0.25f * std::pow (10.0f, -0.6f), 1.0e-6f);
}
