#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace trov
{
// JUCE's standalone window keeps its position in its settings ("windowX", "windowY") and,
// when it finds one there, takes the display under it for granted. The program takes the
// position out of the settings before the window is built (the window then starts centred on
// the primary display) and puts the window back where it was itself. The window stores its
// position again when it closes.
std::optional<juce::Point<int>> takeSavedWindowPosition (juce::PropertySet& settings);

// Where a window saved at `saved` goes now: onto the display it overlaps most (the primary
// one when it overlaps none), moved inside that display's usable area where it would stick
// out, as far as its size allows. With no display at all, `saved` as it is.
juce::Rectangle<int> placeSavedWindow (juce::Rectangle<int> saved, const juce::Array<juce::Displays::Display>& displays);
} // namespace trov
