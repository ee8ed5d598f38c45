#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace trov::ui
{
// A slider whose right click can be handed to its owner (a macro knob's menu): with the
// hook set, a right press neither moves the slider nor starts a drag.
class PopupSlider : public juce::Slider
{
public:
    PopupSlider() = default;
    ~PopupSlider() override;

    std::function<void()> onRightClick;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

private:
    bool rightClickTaken = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupSlider)
};
} // namespace trov::ui
