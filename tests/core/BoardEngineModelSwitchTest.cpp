#include "EngineTestSupport.h"

using namespace enginetest;

namespace
{
bool silentFrom (const Stereo& audio, size_t from)
{
    for (size_t i = from; i < audio.size(); ++i)
        if (audio.left[i] != 0.0f || audio.right[i] != 0.0f)
            return false;
    return true;
}
} // namespace

// Six slots of long delays full of noise at 8x switch at once to halls, whose lines lie in
// the same pool: the pool is zeroed in portions before the halls start, and none of the
// old echoes may leak into them.
TEST (BoardEngineModelSwitch, NewLinePedalsStartFromCleanMemory)
{
    const auto* delay = modelById (58);
    const auto* hall = modelById (55);
    ENGINE_REQUIRE_MODEL (delay, "Delay");
    ENGINE_REQUIRE_MODEL (hall, "Hall");

    auto engine = preparedEngine (48000.0, 3);
    auto params = boardAt (3);
    params.limiter = true;
    for (auto& slot : params.slots)
    {
        slot.type = delay->id;
        slot.mix = 1.0f;
        slot.drive = 1.0f;     // the longest time: the write position sweeps the pool
        slot.character = 0.9f;
    }
    auto loud = noise (48000 * 3 / 2, 0.5f);
    render (*engine, loud, params);

    for (auto& slot : params.slots)
        slot.type = hall->id;
    Stereo quiet (48000 / 2); // silence in: whatever comes out of the halls is stale memory
    render (*engine, quiet, params);

    // The delays' own fade-out (15 ms) and the latency pass first.
    EXPECT_TRUE (silentFrom (quiet, 48000 / 10));

    const int hallIndex = engine->indexOfPedal (hall->id);
    for (const auto& slot : engine->slots)
    {
        EXPECT_EQ (slot.active, hallIndex);
        EXPECT_EQ (slot.fade, 1.0f) << "a hall never started";
    }
}
