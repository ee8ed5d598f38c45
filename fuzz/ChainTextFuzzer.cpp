// Hands any text to the chain-text readers: the first line as a board preset's chain, the
// second as its board settings, the rest as one model's settings (the first byte picks the
// model). Checks what a reading may give: on success every value finite and within its
// control's range, on failure a message that starts with the preset's or the model's name.

#include "presets/ChainText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "chain text fuzzer: %s\n", what);
        std::abort();
    }
}

bool within (float value, float low, float high)
{
    return std::isfinite (value) && value >= low && value <= high;
}

void checkSlot (const SlotParams& slot)
{
    require (within (slot.drive, 0.0f, 1.0f), "drive left 0..1");
    require (within (slot.character, 0.0f, 1.0f), "character left 0..1");
    require (within (slot.levelDb, -24.0f, 12.0f), "level left -24..12 dB");
    require (within (slot.hpHz, 20.0f, 20000.0f), "high-pass left 20..20000 Hz");
    require (within (slot.lpHz, 20.0f, 20000.0f), "low-pass left 20..20000 Hz");
    require (within (slot.mix, 0.0f, 1.0f), "mix left 0..1");

    for (float extra : slot.extra)
        require (within (extra, 0.0f, 1.0f), "an extra control left 0..1");
}

// The part of text up to the first newline at or after start; start moves past it.
std::string nextLine (const std::string& text, size_t& start)
{
    const auto end = std::min (text.find ('\n', start), text.size());
    auto line = text.substr (start, end - start);
    start = std::min (end + 1, text.size());
    return line;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The catalogue is built once, as in the program.
    pedalRegistry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    const auto models = pedalRegistry();
    const auto& model = *models[data[0] % models.size()];
    const std::string text (reinterpret_cast<const char*> (data) + 1, size - 1);

    size_t position = 0;
    const auto chain = nextLine (text, position);
    const auto boardSettings = nextLine (text, position);
    const auto pedalSettings = text.substr (position);

    // The readers take juce::String, which must hold valid UTF-8 (the tables are plain
    // ASCII); JUCE's UTF-8 reader walks past the end of a string that does not.
    // (JUCE's check stops at a zero byte, so those are left out first.)
    if (text.find ('\0') != std::string::npos || ! juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
        return 0;

    const auto asText = [] (const std::string& bytes) { return juce::String::fromUTF8 (bytes.data(), (int) bytes.size()); };
    const auto chainText = asText (chain), boardText = asText (boardSettings), pedalText = asText (pedalSettings);

    const trov::FactoryBoardPreset preset { "Fuzzed", "Use", "Effect", chainText.toRawUTF8(), boardText.toRawUTF8() };
    trov::BoardSettings board;
    juce::String message;

    if (trov::parseBoardChain (preset, board, message))
    {
        for (const auto& slot : board.slots)
            checkSlot (slot);

        require (within (board.inputDb, -24.0f, 24.0f), "input left -24..24 dB");
        require (within (board.outputDb, -24.0f, 12.0f), "output left -24..12 dB");
        require (within (board.mix, 0.0f, 1.0f), "board mix left 0..1");
        require (within (board.lowKeepHz, 20.0f, 300.0f), "Low Keep left 20..300 Hz");
        require (within (board.gateDb, -80.0f, 0.0f), "gate left -80..0 dB");
    }
    else
    {
        require (message.startsWith ("Fuzzed: "), "a board message does not start with the preset's name");
    }

    auto slot = trov::defaultSlotFor (model);
    message = {};

    if (trov::parsePedalSettings (model, pedalText, slot, message))
        checkSlot (slot);
    else
        require (message.startsWith (juce::String (model.name) + ": \""), "a pedal message does not start with the model's name");

    return 0;
}
