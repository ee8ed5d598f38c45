// Hands any bytes to the processor as a board preset file and as a pedal preset file, the
// way a user opens a file found anywhere, and checks what a load may leave: a refused file
// changes nothing, every parameter, depth and end finite and in range, and a loaded board
// saves and loads back to the same board.

#include "presets/MusicFolder.h"
#include "presets/PresetXml.h"
#include "presets/StateDocument.h"
#include "BoardChecks.h"
#include "processor/ZemblorAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace
{
using fuzzcheck::checkBoard;
using fuzzcheck::require;

// One processor for the whole run, and a folder of its own for the files and for the
// Music folder, so that nothing reaches the user's own.
struct Board
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::TemporaryFile folder;
    ZemblorAudioProcessor processor;

    Board()
    {
        folder.getFile().createDirectory();
        trov::setMusicFolderOverride (folder.getFile().getChildFile ("Music"));
    }

    ~Board() { folder.getFile().deleteRecursively(); }
};

Board& board()
{
    static Board instance;
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzcheck::fuzzerName = "preset file fuzzer";
    board();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = board().processor;
    const auto& folder = board().folder;
    processor.history->undoManager.clearUndoHistory();

    const auto file = folder.getFile().getChildFile ("Input.trovpreset");
    require (file.replaceWithData (data, size) || size == 0, "could not write the input");

    // A board preset file.
    const auto before = processor.history->takeSnapshot();
    const auto labelsBefore = processor.presetName;
    juce::String message;

    if (processor.loadBoardPresetFile (file, message))
    {
        checkBoard (processor);
        require (processor.presetName == "Input", "the preset name does not follow the file");

        // What loaded saves and loads back to the same board.
        const auto loaded = processor.history->takeSnapshot();
        const auto saved = processor.createStateXml (true);
        require (saved != nullptr, "a loaded board does not save");
        const auto bytes = trov::presetXmlData (*saved);
        const auto reread = trov::parseStateText (juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize()));
        require (reread != nullptr && processor.applyStateXml (*reread, true), "a saved board is refused");
        require (processor.history->takeSnapshot() == loaded, "a saved board does not load back to itself");
    }
    else
    {
        require (processor.history->takeSnapshot() == before, "a refused file changed the board");
        require (processor.presetName == labelsBefore, "a refused file changed the preset name");
        require (message == "Input.trovpreset is not a Zemblor preset" || message.startsWith ("Could not read "),
                 "a refused file gives another message");
    }

    // The same bytes as a pedal preset of the model in the first slot (the first byte picks it).
    const auto models = pedalRegistry();
    const auto& model = *models[(size == 0 ? 0 : data[0]) % models.size()];
    processor.setSlotTypeWithDefaults (0, model.id);
    const auto pedalBefore = processor.history->takeSnapshot();
    const PedalPresetEntry entry { "Input", PedalPresetEntry::Kind::user, file.getFullPathName(), nullptr };

    if (processor.loadPedalPreset (0, entry, message))
    {
        checkBoard (processor);
        require (processor.readSlotParams (0).type == model.id, "a pedal preset changed the model");
    }
    else
    {
        require (processor.history->takeSnapshot() == pedalBefore, "a refused pedal preset changed the board");
        require (message == "Input.trovpreset is not a preset of " + juce::String (model.name), "a refused pedal preset gives another message");
    }

    return 0;
}
