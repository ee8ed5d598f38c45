#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace trov::ui
{
// The "A" and "B" buttons at the ends of the morph strip. A plain click is a normal click;
// alt-click and right-click (or ctrl or shift) go to their hooks. After the board was
// stored into its end, the owner sets flash to 1 and starts the timer at 25 ms: the button
// then fades from white over 425 ms.
class MorphEndButton : public juce::TextButton,
                       public juce::Timer
{
public:
    explicit MorphEndButton (const juce::String& text);
    ~MorphEndButton() override;

    std::function<void()> onRightClick;
    std::function<void()> onAltClick;
    // The current press went to a hook: its drag and release are not the button's.
    bool specialClick = false;
    // Strength of the flash, 0..1.
    float flash = 0.0f;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphEndButton)
};
} // namespace trov::ui
