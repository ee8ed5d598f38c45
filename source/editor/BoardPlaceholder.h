#pragma once

#include "ColourPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ZemblorAudioProcessor;

// Stands in for the board view until it exists: the design surface of 1278 x 620 with the
// background, the header band with the product name and the logo, and the colour panel
// as a hidden layer. It offers the hooks the editor wires to the board view.
class BoardPlaceholder : public juce::Component,
                         private juce::Timer
{
public:
    explicit BoardPlaceholder (ZemblorAudioProcessor& processor);
    ~BoardPlaceholder() override;

    static constexpr int designWidth = 1278;
    static constexpr int designHeight = 620;

    // Called on every tick of the 33 ms refresh timer.
    std::function<void()> onTimerTick;
    // Called with the component that asks for the options menu.
    std::function<void (juce::Component&)> onOptionsMenu;

    // Brings every control in line with the processor at once (after undo or redo).
    void refreshFromProcessor();

    void paint (juce::Graphics& g) override;
    // A click on the board gives the editor keyboard focus, so its keys work.
    void mouseDown (const juce::MouseEvent& event) override;

    trov::ui::ColourPanel colourPanel;

private:
    void timerCallback() override;

    ZemblorAudioProcessor& processor;
    int lastPaletteChange = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoardPlaceholder)
};
