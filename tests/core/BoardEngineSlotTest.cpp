#include "EngineTestSupport.h"

#include "processor/ExtraControlValues.h"

#include <limits>

using namespace enginetest;

namespace
{
// A slot whose Level is -96 dB contributes only its dry part: with a constant input of 1
// at Off the board's output is exactly 1 - mix * fade, which shows the fades directly.
BlockParams silencedSlot (int type, int index = 0)
{
    auto params = boardAt (index);
    params.slots[0].type = type;
    params.slots[0].levelDb = -96.0f;
    return params;
}

bool rendersDifferently (const Stereo& a, const Stereo& b)
{
    return a.left != b.left || a.right != b.right;
}

Stereo renderWith (const BlockParams& params, const Stereo& input, int index = 0)
{
    auto engine = preparedEngine (48000.0, index);
    auto audio = input;
    render (*engine, audio, params);
    return audio;
}
} // namespace

TEST (EngineSlotFades, ModelSwitchFadesOutResetsAndFadesIn)
{
    const auto* first = preferredModel (leavesLevelToBoard);
    ENGINE_REQUIRE_MODEL (first, "model that leaves Level to the board");
    const auto* second = firstModel ([first] (const PedalInfo& info) { return info.id != first->id && leavesLevelToBoard (info); });
    ENGINE_REQUIRE_MODEL (second, "second model that leaves Level to the board");

    auto engine = preparedEngine (48000.0, 0);
    const int fadeLength = 720; // 15 ms
    auto params = silencedSlot (first->id);

    // Right after prepare the slot fades in over 15 ms.
    Stereo start (4800, 1.0f);
    std::vector<float> fadeAfterChunk;
    render (*engine, start, params, [&] (size_t chunkStart, BlockParams&) {
        if (chunkStart > 0)
            fadeAfterChunk.push_back (engine->slots[0].fade);
    });
    EXPECT_LT (fadeAfterChunk[fadeLength / chunkSize - 1], 1.0f);
    EXPECT_EQ (fadeAfterChunk[fadeLength / chunkSize], 1.0f);
    EXPECT_EQ (start.left.back(), 0.0f);

    params.slots[0].type = second->id;
    Stereo audio (4800, 1.0f);
    std::vector<int> activeAfterChunk;
    render (*engine, audio, params, [&] (size_t chunkStart, BlockParams&) {
        if (chunkStart > 0)
            activeAfterChunk.push_back (engine->slots[0].active);
    });

    size_t silentFrom = 0;
    while (audio.left[silentFrom] < 1.0f)
    {
        ASSERT_NEAR (audio.left[silentFrom], (double) (silentFrom + 1) / fadeLength, 1.0e-4) << silentFrom;
        ++silentFrom;
    }
    ASSERT_GE (silentFrom + 2, (size_t) fadeLength);
    ASSERT_LE (silentFrom, (size_t) fadeLength);

    // The new model takes over at the first chunk that finds the old one silent.
    const size_t switchAt = (silentFrom / chunkSize + 1) * chunkSize;
    for (size_t i = silentFrom; i < switchAt; ++i)
        ASSERT_EQ (audio.left[i], 1.0f) << i;
    const size_t switchChunk = switchAt / chunkSize;
    EXPECT_EQ (activeAfterChunk[switchChunk - 1], engine->indexOfPedal (first->id));
    EXPECT_EQ (activeAfterChunk[switchChunk], engine->indexOfPedal (second->id));
    for (size_t k = 0; k + 1 < (size_t) fadeLength; ++k)
        ASSERT_NEAR (audio.left[switchAt + k], 1.0 - (double) (k + 1) / fadeLength, 1.0e-4) << k;
    EXPECT_EQ (audio.left[switchAt + (size_t) fadeLength + 1], 0.0f);
}

// A pedal that becomes the running one again starts from reset: after a pause it sounds
// exactly like the same model chosen for the first time at that moment.
TEST (EngineSlotFades, ReselectedPedalStartsFromReset)
{
    const auto* model = preferredModel();
    ENGINE_REQUIRE_MODEL (model, "pedal model");

    const size_t pauseAt = 9600, resumeAt = 19200;
    const auto input = noise (28800, 0.4f);
    auto params = boardAt (0);
    params.slots[0].drive = 0.8f;
    params.slots[0].character = 0.3f;

    auto used = preparedEngine (48000.0, 0);
    auto fresh = preparedEngine (48000.0, 0);
    auto usedOut = input, freshOut = input;
    render (*used, usedOut, params, [&] (size_t start, BlockParams& p) {
        p.slots[0].type = model->id;
        p.slots[0].on = start < pauseAt || start >= resumeAt;
    });
    render (*fresh, freshOut, params, [&] (size_t start, BlockParams& p) {
        p.slots[0].type = start >= resumeAt ? model->id : 0;
    });

    EXPECT_NE (usedOut.left[pauseAt / 2], freshOut.left[pauseAt / 2]);
    for (size_t i = resumeAt; i < input.size(); ++i)
    {
        ASSERT_EQ (usedOut.left[i], freshOut.left[i]) << i;
        ASSERT_EQ (usedOut.right[i], freshOut.right[i]) << i;
    }
}

TEST (EngineSlotLevel, LevelAtMinus96SilencesThePedalButNotTheSlotsDryPart)
{
    const auto* model = preferredModel (leavesLevelToBoard);
    ENGINE_REQUIRE_MODEL (model, "model that leaves Level to the board");

    auto params = silencedSlot (model->id);
    params.slots[0].mix = 0.25f;
    const auto out = renderWith (params, Stereo (4800, 1.0f));
    EXPECT_FLOAT_EQ (out.left.back(), 0.75f);
    EXPECT_FLOAT_EQ (out.right.back(), 0.75f);
}

namespace
{
struct LowKeepCase
{
    float hz;
    bool on;
    int index;
};

class EngineLowKeep : public testing::TestWithParam<LowKeepCase>
{
};
} // namespace

// Low Keep passes the band below it round the pedals: with the pedal silenced a constant
// input still comes through when it is on, and nothing does when it is off.
TEST_P (EngineLowKeep, OnlyAbove20Point5HzKeepsTheLowBand)
{
    const auto* model = preferredModel (leavesLevelToBoard);
    ENGINE_REQUIRE_MODEL (model, "model that leaves Level to the board");

    const auto [hz, on, index] = GetParam();
    auto params = silencedSlot (model->id, index);
    params.lowKeepHz = hz;
    const auto out = renderWith (params, Stereo (28800, 0.5f), index);
    // Single-precision crossover coefficients this low leave the band's gain within 2 %.
    if (on)
        EXPECT_NEAR (out.left.back(), 0.5f, 0.01f);
    else
        EXPECT_NEAR (out.left.back(), 0.0f, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Thresholds, EngineLowKeep,
                          testing::Values (LowKeepCase { 0.0f, false, 0 }, LowKeepCase { 20.0f, false, 0 },
                                           LowKeepCase { 20.5f, false, 2 }, LowKeepCase { 20.6f, true, 0 },
                                           LowKeepCase { 20.6f, true, 2 }, LowKeepCase { 120.0f, true, 3 }));

namespace
{
struct FilterCase
{
    float hpHz;
    float lpHz;
    bool changesSound;
};

class EngineSlotFilters : public testing::TestWithParam<FilterCase>
{
};
} // namespace

// The slot filters are off at the record defaults and at 20 Hz / 20 kHz, on just inside.
TEST_P (EngineSlotFilters, OnOnlyInsideTheirThresholds)
{
    const auto* model = preferredModel();
    ENGINE_REQUIRE_MODEL (model, "pedal model");

    const auto [hpHz, lpHz, changesSound] = GetParam();
    const auto input = noise (9600, 0.3f);
    auto params = boardAt (0);
    params.slots[0].type = model->id;
    const auto reference = renderWith (params, input);
    params.slots[0].hpHz = hpHz;
    params.slots[0].lpHz = lpHz;
    EXPECT_EQ (rendersDifferently (renderWith (params, input), reference), changesSound);
}

INSTANTIATE_TEST_SUITE_P (Thresholds, EngineSlotFilters,
                          testing::Values (FilterCase { 20.0f, 20000.0f, false }, FilterCase { 20.5f, 19990.0f, false },
                                           FilterCase { std::numeric_limits<float>::quiet_NaN(), 1.0e6f, false },
                                           FilterCase { 20.6f, 1.0e6f, true }, FilterCase { 0.0f, 19980.0f, true }));

TEST (EngineExtraControls, NegativeAndNaNGiveTheDefaultAndValuesAboveOneAreCapped)
{
    PedalInfo info;
    for (int i = 0; i < 4; ++i)
        info.extras[i].defaultValue = 0.1f * (float) (i + 1);

    SlotParams slot;
    slot.extra[0] = -1.0f;
    slot.extra[1] = 1.5f;
    slot.extra[2] = 0.25f;
    slot.extra[3] = std::numeric_limits<float>::quiet_NaN();
    float values[4];
    trov::resolveExtraControls (slot, info, values);
    EXPECT_EQ (values[0], 0.1f);
    EXPECT_EQ (values[1], 1.0f);
    EXPECT_EQ (values[2], 0.25f);
    EXPECT_EQ (values[3], 0.4f);
}

// End to end through the running pedal: -1 sounds exactly like the catalogue default and
// 1.5 exactly like 1.
TEST (EngineExtraControls, PedalReceivesTheDefaultForMinusOneAndOneForOnePointFive)
{
    const auto input = sines (9600, 48000.0, { 220.0, 1250.0 }, 0.3f);
    auto withExtras = [&] (const PedalInfo& model, float value) {
        auto params = boardAt (2);
        params.slots[0].type = model.id;
        for (auto& extra : params.slots[0].extra)
            extra = value;
        return renderWith (params, input, 2);
    };
    auto withDefaults = [&] (const PedalInfo& model) {
        auto params = boardAt (2);
        params.slots[0].type = model.id;
        for (int i = 0; i < 4; ++i)
            params.slots[0].extra[i] = model.extras[i].defaultValue;
        return renderWith (params, input, 2);
    };

    // A model whose first extra control changes its sound.
    const PedalInfo* model = nullptr;
    for (const auto* info : pedalRegistry())
        if (info->extras[0].name != nullptr && rendersDifferently (withExtras (*info, 0.0f), withExtras (*info, 1.0f)))
        {
            model = info;
            break;
        }
    ENGINE_REQUIRE_MODEL (model, "model whose extra controls change its sound");

    EXPECT_FALSE (rendersDifferently (withExtras (*model, -1.0f), withDefaults (*model)));
    EXPECT_FALSE (rendersDifferently (withExtras (*model, 1.5f), withExtras (*model, 1.0f)));
}
