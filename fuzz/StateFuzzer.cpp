// Hands any bytes to the processor as host state, the way a host hands back a project, and
// checks what a load may leave: every parameter, depth, end and the scale finite and in
// range, names no longer than allowed, and a board that saves, loads and saves again to
// the same bytes.

#include "BoardChecks.h"
#include "processor/ZemblorAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{
using fuzzcheck::checkBoard;
using fuzzcheck::require;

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
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzcheck::fuzzerName = "state fuzzer";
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
