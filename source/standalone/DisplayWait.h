#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trov
{
// Waits, for at most `limit`, until JUCE knows a primary display to place the program's
// window on. Returns an empty string once it does, otherwise what was missing, in words
// for the user. To be called before anything else asks JUCE for its desktop.
juce::String waitForPrimaryDisplay (juce::RelativeTime limit);
} // namespace trov
