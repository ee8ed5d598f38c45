/*
 * Reads a stored window position once, removing it from the settings, and fits a window rectangle
 * to the display of largest overlap by clamping each axis separately.
 */
#include "SavedWindowPosition.h"

namespace trov
{
namespace
{
const juce::StringRef windowXKey = "windowX";
const juce::StringRef windowYKey = "windowY";

int overlap (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    const auto common = a.getIntersection (b);
    return common.getWidth() * common.getHeight();
}

// Raising the upper bound to areaStart keeps the limits in order when the window is larger than
// the area, whose start then wins. In an area 0..1920, size 800 turns position 1500 into 1120;
// size 2000 gives 0.
int keepInside (int position, int size, int areaStart, int areaEnd)
{
    return juce::jlimit (areaStart, juce::jmax (areaStart, areaEnd - size), position);
}
} // namespace

std::optional<juce::Point<int>> takeSavedWindowPosition (juce::PropertySet& settings)
{
    if (! settings.containsKey (windowXKey) || ! settings.containsKey (windowYKey))
        return std::nullopt;

    const juce::Point<int> position { settings.getIntValue (windowXKey), settings.getIntValue (windowYKey) };
    settings.removeValue (windowXKey);
    settings.removeValue (windowYKey);
    return position;
}

juce::Rectangle<int> placeSavedWindow (juce::Rectangle<int> saved, const juce::Array<juce::Displays::Display>& displays)
{
    const juce::Displays::Display* chosen = nullptr;
    // Lower than an overlap of 0, so the first display is taken even without overlap and chosen
    // stays null only for an empty list.
    auto chosenOverlap = -1;

    for (const auto& display : displays)
    {
        const auto area = overlap (display.totalArea, saved);

        // The primary display wins ties, so a window that overlaps none comes back onto it.
        if (area > chosenOverlap || (area == chosenOverlap && display.isMain))
        {
            chosen = &display;
            chosenOverlap = area;
        }
    }

    if (chosen == nullptr)
        return saved;

    const auto limits = chosen->userArea;
    return saved.withPosition (keepInside (saved.getX(), saved.getWidth(), limits.getX(), limits.getRight()),
                               keepInside (saved.getY(), saved.getHeight(), limits.getY(), limits.getBottom()));
}
} // namespace trov
