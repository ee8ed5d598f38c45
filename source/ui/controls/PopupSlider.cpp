/*
 * Hands a right press to the owner's hook and remembers it in rightClickTaken, so that
 * juce::Slider gets no drag or release for a press it was never told of.
 */
#include "PopupSlider.h"

namespace trov::ui
{
PopupSlider::~PopupSlider() = default;

void PopupSlider::mouseDown (const juce::MouseEvent& event)
{
    if (onRightClick && event.mods.isRightButtonDown())
    {
        rightClickTaken = true;
        onRightClick();
        return;
    }

    // Clears a flag left by a right press whose release never arrived.
    rightClickTaken = false;
    juce::Slider::mouseDown (event);
}

void PopupSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! rightClickTaken)
        juce::Slider::mouseDrag (event);
}

void PopupSlider::mouseUp (const juce::MouseEvent& event)
{
    if (rightClickTaken)
    {
        rightClickTaken = false;
        return;
    }

    juce::Slider::mouseUp (event);
}

void PopupSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! rightClickTaken)
        juce::Slider::mouseDoubleClick (event);
}
} // namespace trov::ui
