#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trov::ui
{
// Menu options for a menu shown at a component: opened inside the enclosing editor, so the
// menu scales with the board and stays in the plug-in's window (standalone too).
juce::PopupMenu::Options popupMenuOptionsFor (juce::Component& target);

// A board label: plain font of the given height, its colour and justification; it lets
// every click through to the component below.
void styleLabel (juce::Label& label, float fontHeight, int argb, juce::Justification justification);
} // namespace trov::ui

using trov::ui::popupMenuOptionsFor;
using trov::ui::styleLabel;
