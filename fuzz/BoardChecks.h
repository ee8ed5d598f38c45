#pragma once

// What any load from outside may leave on the board, checked by the fuzzers after every
// input: each check that fails names itself and aborts, so libFuzzer keeps the input.

#include "processor/ZemblorAudioProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck
{
// The fuzzer's name, printed before a failed check.
inline const char* fuzzerName = "fuzzer";

inline void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "%s: %s\n", fuzzerName, what);
        std::abort();
    }
}

// Every parameter, depth, end and the scale finite and in range, the modulation flags
// agreeing with the depths, and names no longer than allowed.
inline void checkBoard (const ZemblorAudioProcessor& p)
{
    for (int i = 0; i < trov::paramCount; ++i)
    {
        const float value = p.rawValues[(size_t) i]->load();
        require (std::isfinite (value), "a parameter is not finite");
        require (value >= paramSpecs[i].minValue && value <= paramSpecs[i].maxValue, "a parameter left its range");
    }

    const auto tables = p.readModulationTables();

    for (size_t s = 0; s < tables.depths.size(); ++s)
    {
        for (size_t t = 0; t < tables.depths[s].size(); ++t)
        {
            const float depth = tables.depths[s][t];
            require (std::isfinite (depth) && depth >= -1.0f && depth <= 1.0f, "a depth is not finite or left -1..1");
            require (p.targetModulated[t].load() == tables.targetModulated ((int) t), "targetModulated disagrees with the depths");
        }
    }

    for (const auto& end : tables.ends)
        for (float entry : end)
            require (entry == -1.0f || (entry >= 0.0f && entry <= 1.0f), "a morph end entry is neither -1 nor in 0..1");

    require (p.uiScale >= 0.5f && p.uiScale <= 2.0f, "the scale left 0.5..2");

    for (const auto& name : p.macroNames)
        require (name.length() <= trov::maximumMacroNameLength, "a macro name is too long");
}
} // namespace fuzzcheck
