/*
 * Tests that a saved window rectangle is brought back inside a display, and that saved coordinates
 * are taken out of a settings object. Most placement cases use a fixed pair of displays; a single
 * one with a reduced usable area and an empty list cover the rest. The settings test calls the
 * same function repeatedly, since a successful call removes the coordinates it returns.
 */
#include "standalone/SavedWindowPosition.h"

#include <gtest/gtest.h>

namespace
{
using trov::placeSavedWindow;

juce::Displays::Display display (juce::Rectangle<int> area, bool isMain)
{
    juce::Displays::Display d {};
    d.totalArea = area;
    d.userArea = area;
    d.isMain = isMain;
    d.scale = 1.0;
    d.dpi = 96.0;
    return d;
}

// A primary display with a second one to its right.
const juce::Array<juce::Displays::Display> twoDisplays {
    display ({ 0, 0, 1920, 1080 }, true),
    display ({ 1920, 0, 1280, 1024 }, false),
};
} // namespace

TEST (SavedWindowPosition, AWindowGoesOntoTheDisplayItOverlapsMostAndInsideIt)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> saved;
        juce::Rectangle<int> expected;
    };

    // The size is kept and the position is clamped to the chosen display. Saved at x 1700, 220 px
    // lie on the primary and 580 on the second, so x becomes 1920; at x 1500 it is 420 against
    // 380, so x becomes 1920 - 800 = 1120. With no overlap the primary is used, and a window too
    // large for it starts at its top left.
    const Case cases[] {
        { "on the primary display", { 100, 80, 800, 600 }, { 100, 80, 800, 600 } },
        { "on the second display", { 2000, 100, 800, 600 }, { 2000, 100, 800, 600 } },
        { "over the right edge of the second", { 2900, 900, 800, 600 }, { 2400, 424, 800, 600 } },
        { "mostly on the second, across both", { 1700, 50, 800, 600 }, { 1920, 50, 800, 600 } },
        { "mostly on the primary, across both", { 1500, 50, 800, 600 }, { 1120, 50, 800, 600 } },
        { "above and left of everything", { -500, -300, 800, 600 }, { 0, 0, 800, 600 } },
        { "far away, overlapping nothing", { 9000, 9000, 800, 600 }, { 1120, 480, 800, 600 } },
        { "larger than the display", { 300, 200, 2400, 1400 }, { 0, 0, 2400, 1400 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (placeSavedWindow (c.saved, twoDisplays), c.expected) << c.name;
}

TEST (SavedWindowPosition, TheUsableAreaLimitsTheWindowAndNoDisplayLeavesItAsSaved)
{
    auto withPanel = display ({ 0, 0, 1920, 1080 }, true);
    withPanel.userArea = { 0, 40, 1920, 1040 };

    EXPECT_EQ (placeSavedWindow ({ 100, 0, 800, 600 }, { withPanel }), juce::Rectangle<int> (100, 40, 800, 600));
    EXPECT_EQ (placeSavedWindow ({ 9000, 9000, 800, 600 }, {}), juce::Rectangle<int> (9000, 9000, 800, 600));
}

TEST (SavedWindowPosition, IsTakenOutOfTheSettingsOnlyWhenBothCoordinatesAreThere)
{
    juce::PropertySet settings;
    settings.setValue ("windowX", 140);
    settings.setValue ("windowY", -20);
    settings.setValue ("filterState", "kept");

    // A negative coordinate is a value like any other and comes back unclamped.
    EXPECT_EQ (trov::takeSavedWindowPosition (settings), std::optional (juce::Point<int> (140, -20)));
    EXPECT_FALSE (settings.containsKey ("windowX"));
    EXPECT_FALSE (settings.containsKey ("windowY"));
    EXPECT_EQ (settings.getValue ("filterState"), "kept");

    // A first start has none; half a position is none either, and stays for the window.
    EXPECT_EQ (trov::takeSavedWindowPosition (settings), std::nullopt);
    settings.setValue ("windowX", 140);
    EXPECT_EQ (trov::takeSavedWindowPosition (settings), std::nullopt);
    EXPECT_TRUE (settings.containsKey ("windowX"));
}
