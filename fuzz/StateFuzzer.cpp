// Hands any bytes to the processor as host state, the way a host hands back a project, and
// checks what a load may leave: every parameter, depth, end and the scale finite and in
// range, names no longer than allowed, and a board that saves, loads and saves again to
// the same bytes.

#include "processor/ZemblorAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
// One processor for the whole run: building its 396 pedals per input would be most of the
// time. The message manager lives on this thread, so loads apply at once.
struct Board
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZemblorAudioProcessor processor;
};

Board& board()
{
    static Board instance;
    return instance;
}

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", what);
        std::abort();
    }
}

void checkBoard (const ZemblorAudioProcessor& p)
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
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    board();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = board().processor;
    processor.setStateInformation (data, (int) std::min<std::size_t> (size, INT_MAX));
    checkBoard (processor);

    juce::MemoryBlock saved, savedAgain;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    checkBoard (processor);
    processor.getStateInformation (savedAgain);
    require (saved == savedAgain, "a saved board does not load back to itself");
    return 0;
}
