#pragma once

#include <juce_graphics/juce_graphics.h>

namespace trov::ui
{
// The Inter faces of the living look, for code that draws without a look at hand (the
// logo). Empty while no look exists.
struct TypefacePair
{
    juce::Typeface::Ptr regular, bold;
};

TypefacePair& sharedTypefaces();

// Stores both faces, releasing the previous pair.
void installTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold);
} // namespace trov::ui
