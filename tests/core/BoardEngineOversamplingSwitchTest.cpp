#include "EngineTestSupport.h"

using namespace enginetest;

namespace
{
struct SwitchCase
{
    int from;
    int to;
    int undoAfterChunks; // > 0: the request goes back to `from` while the fade-out runs
};

class EngineOversamplingSwitch : public testing::TestWithParam<SwitchCase>
{
};
} // namespace

// A change of oversampling: 5 ms fade-out, then silence for the new latency (the delays
// were cleared), then a 5 ms fade-in. A constant input shows the gain envelope directly.
TEST_P (EngineOversamplingSwitch, FadesOutStaysSilentForTheNewLatencyAndFadesIn)
{
    const auto [from, to, undoAfterChunks] = GetParam();
    const double rate = 48000.0;
    auto engine = preparedEngine (rate, from);
    auto params = boardAt (from);
    Stereo settle (4800, 1.0f);
    render (*engine, settle, params);
    ASSERT_EQ (settle.left.back(), 1.0f);

    params.oversampling = to;
    Stereo audio (9600, 1.0f);
    render (*engine, audio, params, [&] (size_t start, BlockParams& p) {
        if (undoAfterChunks > 0 && start == (size_t) undoAfterChunks * chunkSize)
            p.oversampling = from;
    });

    const int finalIndex = undoAfterChunks > 0 ? from : to;
    EXPECT_EQ (engine->currentOversamplingIndex(), finalIndex);
    const auto latency = (size_t) engine->latencyFor (finalIndex);
    const size_t fadeLength = (size_t) (rate * 0.005);

    size_t silentFrom = 0;
    while (audio.left[silentFrom] > 0.0f)
    {
        ASSERT_NEAR (audio.left[silentFrom], 1.0 - (double) (silentFrom + 1) / (double) fadeLength, 1.0e-4)
            << silentFrom;
        ++silentFrom;
    }
    ASSERT_GE (silentFrom + 1, fadeLength);
    ASSERT_LE (silentFrom, fadeLength);

    // The switch happens at the start of the first chunk that finds the fade at 0.
    const size_t switchAt = (silentFrom / chunkSize + 1) * chunkSize;
    for (size_t i = silentFrom; i < switchAt + latency; ++i)
        ASSERT_EQ (audio.left[i], 0.0f) << i;
    for (size_t k = 0; k < fadeLength - 1; ++k)
        ASSERT_NEAR (audio.left[switchAt + latency + k], (double) (k + 1) / (double) fadeLength, 1.0e-4) << k;
    for (size_t i = switchAt + latency + fadeLength + 1; i < audio.size(); ++i)
        ASSERT_EQ (audio.left[i], 1.0f) << i;
}

INSTANTIATE_TEST_SUITE_P (Changes, EngineOversamplingSwitch,
                          testing::Values (SwitchCase { 2, 3, 0 }, SwitchCase { 3, 0, 0 }, SwitchCase { 0, 1, 0 },
                                           SwitchCase { 1, 2, 0 }, SwitchCase { 2, 3, 2 }),
                          [] (const auto& info) {
                              return std::to_string (info.param.from) + "to" + std::to_string (info.param.to)
                                   + (info.param.undoAfterChunks > 0 ? "_undone" : "");
                          });

// The slots start from silence after the change and fade back in by their own rules.
TEST (EngineOversamplingSwitchWithPedals, RunningSlotsComeBackFadedInAtTheNewRate)
{
    const auto* model = preferredModel();
    ENGINE_REQUIRE_MODEL (model, "pedal model");

    auto engine = preparedEngine (48000.0, 1);
    auto params = boardAt (1);
    for (auto& slot : params.slots)
        slot.type = model->id;

    auto before = sines (4800, 48000.0, { 330.0 }, 0.3f);
    render (*engine, before, params);

    params.oversampling = 3;
    // The slots restart from silence in the chunk of the change.
    float smallestFade = 1.0f;
    auto audio = sines (9600, 48000.0, { 330.0 }, 0.3f);
    render (*engine, audio, params, [&] (size_t, BlockParams&) {
        smallestFade = std::min (smallestFade, engine->slots[0].fade);
    });

    EXPECT_LT (smallestFade, 0.1f);
    EXPECT_EQ (engine->currentOversamplingIndex(), 3);
    for (const auto& slot : engine->slots)
    {
        EXPECT_EQ (slot.active, engine->indexOfPedal (model->id));
        EXPECT_EQ (slot.fade, 1.0f);
    }
    float peak = 0.0f;
    for (size_t i = audio.size() - 2400; i < audio.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (audio.left[i]));
        peak = std::max (peak, std::fabs (audio.left[i]));
    }
    EXPECT_GT (peak, 0.01f);
}
