#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

// The process-wide colours every component paints from. Two of them the user chooses
// (background and panel); the text set and the panel shades follow from those two, the
// rest are fixed. Message thread only, apart from the change counter.
namespace trov::ui::palette
{
extern juce::Colour background;
extern juce::Colour panel;

extern const juce::Colour defaultBackground;
extern const juce::Colour defaultPanel;

extern juce::Colour panelFill;
extern juce::Colour headerFill;
extern juce::Colour menuFill;
extern juce::Colour controlFill;
extern juce::Colour knobFill;
extern juce::Colour tooltipFill;
extern juce::Colour outline;
extern juce::Colour trackFill;

extern juce::Colour text;
extern juce::Colour dimText;
extern juce::Colour faintText;

extern const juce::Colour accent;
extern const juce::Colour green;
extern const juce::Colour meterHot;
extern const juce::Colour alert;
extern const juce::Colour ledRed;
extern const juce::Colour textOnAccent;
} // namespace trov::ui::palette

namespace trov::ui
{
// Bumped after every palette change; each board view compares it with the value it saw
// last and re-colours on a difference.
extern std::atomic<int> paletteChangeCount;

// Sets the two chosen colours (made opaque) and derives the text set and the shades.
// Leaves paletteChangeCount alone: every caller bumps it afterwards.
void recomputePalette (juce::Colour background, juce::Colour panel);

// Perceived brightness 0..1 of a colour's red, green and blue.
float perceivedBrightness (juce::Colour colour);

// The palette colours a component may have copied into its own colour ids, in the order
// in which a re-colouring pass searches them.
struct PaletteSnapshot
{
    juce::Colour background, panel, headerFill, panelFill, controlFill, outline, trackFill,
        knobFill, text, dimText, faintText, menuFill, tooltipFill;
};

PaletteSnapshot takePaletteSnapshot();

// The colour of a modulation source: 0 the morph, 1..8 the macros. The index is clamped.
juce::Colour sourceColours (int source);
} // namespace trov::ui
