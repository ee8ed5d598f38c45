// The board view's save and load file choosers and how their results are reported.

#include "ZemblorContent.h"

#include "ParentEditor.h"
#include "presets/PresetFiles.h"
#include "processor/ZemblorAudioProcessor.h"

namespace
{
// The extension must bring its own dot, since it is joined on directly here and in the suggested
// file name.
juce::String presetPattern()
{
    return juce::String ("*") + trov::boardPresetExtension;
}
} // namespace

// Returns while the chooser is still open; finish gets the result later. A cancelled chooser gives
// an empty file, which the two finish methods must sort out.
void ZemblorContent::launchPresetChooser (const juce::String& title, const juce::File& start, int flags,
                                          std::function<void (const juce::File&)> finish)
{
    // The previous chooser goes first: its completion never runs.
    presetFileChooser.reset();

    auto* editor = findParentEditor (this);
    const bool native = ! useOwnFileDialogs;
    // JUCE's own browser gets the editor as its parent and so opens inside it; the native dialog
    // is given no parent.
    presetFileChooser = std::make_unique<juce::FileChooser> (title, start, presetPattern(), native, false,
                                                             native ? nullptr : editor);

    const SafePointer<ZemblorContent> content (this);
    presetFileChooser->launchAsync (flags, [content, finish = std::move (finish)] (const juce::FileChooser& chooser)
                                    {
                                        // The callers' finish functions capture a bare this, so
                                        // this test has to come before the call: it alone keeps
                                        // them from running on a deleted view.
                                        if (content != nullptr)
                                            finish (chooser.getResult());
                                    });
}

void ZemblorContent::savePresetAs()
{
    const juce::File current (processor.presetFile);
    // Starts from the current preset only while its file still exists; otherwise the chooser
    // suggests "New preset" in the presets folder.
    const auto start = processor.presetFile.isNotEmpty() && current.existsAsFile()
                           ? current
                           : ZemblorAudioProcessor::boardPresetsFolder().getChildFile (juce::String ("New preset") + trov::boardPresetExtension);

    // The question about overwriting comes from the chooser through its flag, as finishPresetSave
    // asks nothing itself.
    launchPresetChooser ("Save a Zemblor preset", start,
                         juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                             | juce::FileBrowserComponent::warnAboutOverwriting,
                         [this] (const juce::File& file) { finishPresetSave (file); });
}

void ZemblorContent::choosePresetToLoad()
{
    launchPresetChooser ("Load a Zemblor preset", ZemblorAudioProcessor::boardPresetsFolder(),
                         juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [this] (const juce::File& file) { finishPresetLoad (file); });
}

void ZemblorContent::finishPresetSave (const juce::File& file)
{
    if (file.getFullPathName().isNotEmpty())
        saveOverPreset (file);
}

void ZemblorContent::finishPresetLoad (const juce::File& file)
{
    // Both a cancelled chooser and a name with no file behind it end here without a message.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return;

    loadPresetItem (file);
}
