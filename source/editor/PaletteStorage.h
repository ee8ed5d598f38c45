#pragma once

#include <juce_graphics/juce_graphics.h>

namespace trov::ui
{
// Reads "backgroundColour" and "panelColour" from the preferences file and, when they
// differ from the palette, recomputes it and bumps paletteChangeCount. A missing, empty
// or unreadable value keeps the default colour. Never writes the file.
void loadColours();

// Writes the palette's background and panel as lower-case hexadecimal text (an opaque
// colour is always eight digits) and saves the file at once when a value changed.
void saveColours();

// The colour a stored text stands for, or fallback when the text is empty or holds
// anything but one to eight hexadecimal digits.
juce::Colour colourFromStoredText (const juce::String& text, juce::Colour fallback);
} // namespace trov::ui
