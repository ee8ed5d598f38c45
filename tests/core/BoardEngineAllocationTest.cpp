/*
 * Checks that the board engine allocates nothing while it processes audio. The first test shows
 * that the counter itself works, because a zero from a blind counter would prove nothing. The
 * second builds everything it needs, arms the counter, then drives one engine through model
 * switches, oversampling changes, a NaN and a reset.
 */
#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <limits>
#include <new>

using namespace enginetest;

namespace
{
// Storing each pointer in a volatile makes the allocation observable, so the optimiser can't drop
// the new and delete pairs.
void* volatile sink = nullptr;
}

TEST (AllocationCounter, CountsAllocationsOfTheArmedThreadOnly)
{
    alloctest::ScopedAllocationCount count;
    sink = ::operator new (64);
    ::operator delete (sink);
    sink = ::operator new[] (16, std::align_val_t (64));
    ::operator delete[] (sink, std::align_val_t (64));
    EXPECT_EQ (count.count(), 2);
}

// Everything the audio thread does (chunks, model switches in every slot, an
// oversampling change with its re-prepare, the non-finite reset) runs on memory that
// prepare() reserved.
TEST (EngineAllocation, AudioPathNeverAllocates)
{
    const auto registry = pedalRegistry();
    std::vector<int> ids { 0 };
    for (const auto* info : registry)
        ids.push_back (info->id);
    ids.push_back (5); // an id no model has

    auto engine = preparedEngine (48000.0, 2);
    auto params = boardAt (2);
    params.gateDb = -60.0f;
    params.lowKeepHz = 90.0f;
    params.limiter = true;
    params.dcBlock = true;
    params.outputDb = 6.0f;
    for (int s = 0; s < trov::BoardEngine::numSlots; ++s)
    {
        params.slots[s].hpHz = 80.0f;
        params.slots[s].lpHz = 9000.0f;
        params.slots[s].mix = 0.8f;
    }

    auto audio = noise (chunkSize, 0.5f);
    // One entry is taken on every fourth step: step 3 asks for index 3, step 7 for 0, step 11 for
    // 1.
    const int oversamplingOrder[] = { 3, 0, 1, 2 };
    const int chunksPerStep = 40; // long enough for fades to finish
    // At least one step per id, so each slot visits every id; at least 8, so the oversampling
    // changes at least twice.
    const size_t steps = std::max<size_t> (ids.size(), 8);

    // Armed only now, since the vectors, the engine and the noise above all allocate.
    alloctest::ScopedAllocationCount count;
    for (size_t step = 0; step < steps; ++step)
    {
        for (int s = 0; s < trov::BoardEngine::numSlots; ++s)
            params.slots[s].type = ids[(step + (size_t) s) % ids.size()];
        if (step % 4 == 3)
            params.oversampling = oversamplingOrder[(step / 4) % 4];

        for (int c = 0; c < chunksPerStep; ++c)
        {
            // Refilled in place because process() overwrites the buffer.
            for (size_t i = 0; i < audio.size(); ++i)
            {
                audio.left[i] = 0.5f * std::sin (0.05f * (float) (i + (size_t) c * chunkSize));
                audio.right[i] = -audio.left[i];
            }
            if (step == 2 && c == 5)
                audio.left[7] = std::numeric_limits<float>::quiet_NaN();
            engine->process (audio.left.data(), audio.right.data(), chunkSize, params);
        }
    }
    engine->reset();
    EXPECT_EQ (count.count(), 0);
}
