/*
 * Set-up shared by the board's controls: where a popup menu opens and how a plain label looks and
 * behaves.
 */
#include "ControlHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace trov::ui
{
juce::PopupMenu::Options popupMenuOptionsFor (juce::Component& target)
{
    auto options = juce::PopupMenu::Options().withTargetComponent (target);

    // The search starts above the target and stops at the nearest enclosing editor.
    for (auto* parent = target.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (dynamic_cast<juce::AudioProcessorEditor*> (parent) != nullptr)
            return options.withParentComponent (parent);

    // Without an editor above the target, the menu opens in a desktop window of its own.
    return options;
}

void styleLabel (juce::Label& label, float fontHeight, int argb, juce::Justification justification)
{
    label.setFont (juce::Font (fontHeight));
    label.setColour (juce::Label::textColourId, juce::Colour ((juce::uint32) argb));

    label.setJustificationType (justification);

    label.setInterceptsMouseClicks (false, false);
}
} // namespace trov::ui
