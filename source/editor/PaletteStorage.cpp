/*
 * Moves the palette's two base colours between memory and the preferences file as hexadecimal ARGB
 * text. Loading parses both keys, each with its own default, and rebuilds the palette in one call
 * if either colour differs; saving writes the current pair. Each direction opens its own
 * preferences object and drops it on return.
 */
#include "PaletteStorage.h"

#include "Palette.h"
#include "presets/Preferences.h"

namespace trov::ui
{
namespace
{
constexpr const char* backgroundKey = "backgroundColour";
constexpr const char* panelKey = "panelColour";

juce::String storedText (juce::Colour colour)
{
    return juce::String::toHexString (colour.getARGB());
}
} // namespace

juce::Colour colourFromStoredText (const juce::String& text, juce::Colour fallback)
{
    const auto trimmed = text.trim();

    // Anything else (a hand-edited or corrupted file) would otherwise decode to whatever
    // hexadecimal letters it happens to contain.
    if (trimmed.isEmpty() || trimmed.length() > 8 || ! trimmed.containsOnly ("0123456789abcdefABCDEF"))
        return fallback;

    // Digits fill from the low end, matching text stored without leading zeros: "ff" gives
    // 0x000000ff, whose alpha is zero.
    return juce::Colour ((juce::uint32) trimmed.getHexValue32());
}

void loadColours()
{
    auto preferences = openPreferences();

    const auto b = colourFromStoredText (preferences->getValue (backgroundKey), palette::defaultBackground);
    const auto p = colourFromStoredText (preferences->getValue (panelKey), palette::defaultPanel);

    if (b != palette::background || p != palette::panel)
    {
        recomputePalette (b, p);
        ++paletteChangeCount;
    }
}

void saveColours()
{
    auto preferences = openPreferences();
    preferences->setValue (backgroundKey, storedText (palette::background));
    preferences->setValue (panelKey, storedText (palette::panel));
    preferences->saveIfNeeded();
}
} // namespace trov::ui
