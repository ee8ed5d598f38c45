#include "EngineTestSupport.h"

#include <cmath>
#include <string>

// Every model of the catalogue in all six slots, at every host rate and oversampling choice:
// full-scale noise and a loud sine stay finite and within the board limiter's ceiling, and a
// model switched in starts clean, with nothing of the previous model's tail.

using namespace enginetest;

namespace
{
#if defined(ZEMBLOR_SANITIZED_TESTS)
constexpr double secondsPerSignal = 0.1; // the sanitizer build checks the same paths, briefly
#else
constexpr double secondsPerSignal = 1.0;
#endif

const float ceiling = std::pow (10.0f, -0.015f);

BlockParams boardOf (const PedalInfo& model, int oversampling)
{
    auto params = boardAt (oversampling);
    params.limiter = true;
    for (auto& slot : params.slots)
    {
        slot.type = model.id;
        slot.mix = model.defaultMix;
        slot.drive = 0.8f;
        slot.character = 0.7f;
    }
    return params;
}

// Largest output sample, or infinity when any sample is not finite.
float peakOf (const Stereo& audio)
{
    float peak = 0.0f;
    for (size_t i = 0; i < audio.size(); ++i)
    {
        if (! std::isfinite (audio.left[i]) || ! std::isfinite (audio.right[i]))
            return INFINITY;
        peak = std::max ({ peak, std::fabs (audio.left[i]), std::fabs (audio.right[i]) });
    }
    return peak;
}

bool silentFrom (const Stereo& audio, size_t from)
{
    for (size_t i = from; i < audio.size(); ++i)
        if (audio.left[i] != 0.0f || audio.right[i] != 0.0f)
            return false;
    return true;
}

using AllModels = EveryModel;
} // namespace

TEST_P (AllModels, StayFiniteAndWithinTheCeilingAtEveryRate)
{
    const auto& info = model();
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int oversampling = 0; oversampling <= 3; ++oversampling)
        {
            SCOPED_TRACE (std::string (info.name) + " at " + std::to_string ((int) rate) + " Hz, oversampling "
                          + std::to_string (oversampling));
            auto engine = preparedEngine (rate, oversampling);
            const auto params = boardOf (info, oversampling);
            const auto n = (size_t) (rate * secondsPerSignal);

            auto loud = noise (n, 1.0f, (unsigned) info.id);
            render (*engine, loud, params);
            EXPECT_LE (peakOf (loud), ceiling);

            auto tone = sines (n, rate, { 220.0 }, 0.9f);
            render (*engine, tone, params);
            EXPECT_LE (peakOf (tone), ceiling);
        }
}

TEST_P (AllModels, StartsCleanAfterAnotherModel)
{
    const auto& info = model();
    const double rate = 48000.0;
    const int oversampling = 2;
    const size_t half = (size_t) (rate / 2);

    // Only models that answer silence with silence can show a leak as sound.
    {
        auto fresh = preparedEngine (rate, oversampling);
        Stereo quiet (half);
        render (*fresh, quiet, boardOf (info, oversampling));
        if (! silentFrom (quiet, 0))
            GTEST_SKIP() << info.name << " sounds on its own";
    }

    // The previous models fill the slots' memory and state with loud noise.
    const auto* hall = modelById (55);
    const auto* delay = modelById (58);
    ENGINE_REQUIRE_MODEL (hall, "Hall");
    ENGINE_REQUIRE_MODEL (delay, "Delay");
    for (const auto* previous : { hall, delay })
    {
        if (previous->id == info.id)
            continue;
        SCOPED_TRACE (std::string ("after ") + previous->name);
        auto engine = preparedEngine (rate, oversampling);
        auto before = boardOf (*previous, oversampling);
        before.limiter = false;
        auto loud = noise (half, 0.8f);
        render (*engine, loud, before);

        auto after = boardOf (info, oversampling);
        after.limiter = false;
        Stereo quiet (half);
        render (*engine, quiet, after);
        // The previous model's fade-out (15 ms) and the latency pass first.
        EXPECT_TRUE (silentFrom (quiet, (size_t) (rate / 10)));
    }
}

INSTANTIATE_TEST_SUITE_P (Catalogue, AllModels, everyModelIndex(), modelCaseName);
