#pragma once

#include "MenuBarKeys.h"
#include "SharedLook.h"
#include "ZemblorContent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class ZemblorAudioProcessor;

// The window content handed to the host or the standalone window: the board laid out on
// 1278 x 620 and scaled as one picture from 60 % to 160 %, the shared look, tooltips while
// they are enabled, and the keyboard commands (Esc closes layers, Ctrl+Z / Ctrl+Shift+Z).
class ZemblorAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit ZemblorAudioProcessorEditor (ZemblorAudioProcessor& processor);
    ~ZemblorAudioProcessorEditor() override;

    // The board's own size: the editor shows it scaled as one picture.
    static constexpr int designWidth = ZemblorContent::designWidth;
    static constexpr int designHeight = ZemblorContent::designHeight;
    static constexpr float minimumScale = 0.6f;
    static constexpr float maximumScale = 1.6f;

    // Sizes the window from the processor's uiScale (clamped to 0.6 .. 1.6).
    void applyEditorScale();
    // Creates or deletes the tooltip window to follow tooltipsEnabled.
    void updateTooltipWindow();
    void detachMenuBarKeys();

    // The options menu (size, tooltips, colours, the maker's web page), built afresh from
    // the processor and shown at a component inside this editor.
    juce::PopupMenu buildOptionsMenu();
    void showOptionsMenu (juce::Component& at);
    // The maker's web site, a setting of the build.
    static juce::String companyWebsite();

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Declared first so the look outlives every component.
    std::shared_ptr<trov::ui::DefaultLookAndFeelScope> lookScope;
    ZemblorContent content;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    orvo::host::MenuBarKeys menuBarKeys;
    juce::Component::SafePointer<juce::Component> menuBarKeysTarget;

private:
    // Escape: cancels a slot drag, else closes one open layer; false when nothing was open.
    bool closeTopLayer();
    // Ctrl+Z and Ctrl+Shift+Z.
    void stepHistory (bool redo);

    ZemblorAudioProcessor& board;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZemblorAudioProcessorEditor)
};
