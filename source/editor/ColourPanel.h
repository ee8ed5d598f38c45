#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace trov::ui
{
// The panel in which the user picks the window background and the panel colour. A change
// reaches the palette at once (and so every open editor); it is saved when the panel is
// hidden, by "Reset colours", or by the owner after a quiet moment (coloursChanged).
class ColourPanel : public juce::Component,
                    private juce::ChangeListener
{
public:
    ColourPanel();
    ~ColourPanel() override;

    // Which colour the selector edits: 0 background, 1 panel (clamped).
    void selectTarget (int index);

    // Both colours back to the built-in ones, saved at once.
    void resetToDefaults();

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onClose;
    juce::OwnedArray<juce::TextButton> targetButtons;
    juce::ColourSelector selector { juce::ColourSelector::showColourAtTop | juce::ColourSelector::showSliders
                                        | juce::ColourSelector::showColourspace,
                                    4, 7 };
    juce::TextButton resetButton { "Reset colours" };
    juce::TextButton closeButton { "Close" };
    int target = 0;
    bool ignoreCallbacks = false;
    bool coloursChanged = false;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPanel)
};
} // namespace trov::ui
