#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace trov::ui
{
// The maker's two words: the first in the brighter colour, the second below it.
inline const std::array<juce::Colour, 2> logoColours { juce::Colour (0xff90a0b8u), juce::Colour (0xff607088u) };

// An Inter font of the given height with the logo's wide letter spacing; the default
// font of that height and weight while no look has installed the Inter faces.
juce::Font makeLogoFont (float height, bool bold);

// "ORVO" at the given letter height with "LUMET" smaller underneath, both laid out in area
// with the given justification.
void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, float height, juce::Justification justification);
} // namespace trov::ui
