/*
 * Holds the process-wide colours and derives most of them from two, the background and the panel.
 * recomputePalette stores both, picks dark or light text from their average brightness, and then
 * either restores the fixed shades of the default panel or mixes new ones from the panel colour.
 * The accent and signal colours are constants and stay out of this. The values are plain globals
 * without a lock, so reads and writes belong on the message thread.
 */
#include "Palette.h"

#include <array>
#include <cmath>

namespace trov::ui::palette
{
// Must stay above background and panel, which copy them: globals in one source file are
// initialised in order of definition.
const juce::Colour defaultBackground { 0xff13161bu };
const juce::Colour defaultPanel { 0xff191d23u };

juce::Colour background = defaultBackground;
juce::Colour panel = defaultPanel;

// The shades of the default panel are tuned by hand, not mixed (the mixed header would be
// ff1b1f25); recomputePalette restores exactly these for the default panel.
juce::Colour panelFill { 0xff191d23u };
juce::Colour headerFill { 0xff1a1e25u };
juce::Colour menuFill { 0xff1d2128u };
juce::Colour controlFill { 0xff20252du };
juce::Colour knobFill { 0xff23282fu };
juce::Colour tooltipFill { 0xff262b33u };
juce::Colour outline { 0xff2a303au };
juce::Colour trackFill { 0xff2c323cu };

juce::Colour text { 0xffe6e9eeu };
juce::Colour dimText { 0xff9aa3afu };
juce::Colour faintText { 0xff5f6773u };

const juce::Colour accent { 0xffe07a5fu };
const juce::Colour green { 0xff6fcf97u };
const juce::Colour meterHot { 0xffd97b6cu };
const juce::Colour alert { 0xffd97b6cu };
const juce::Colour ledRed { 0xffff5a3cu };
const juce::Colour textOnAccent { 0xff13161bu };
} // namespace trov::ui::palette

namespace trov::ui
{
std::atomic<int> paletteChangeCount { 0 };

namespace
{
constexpr float brightThreshold = 0.55f;

struct TextSet
{
    juce::uint32 text, dimText, faintText;
};

// Each set is named after the theme, not the text: the dark theme has light letters and the light
// theme dark ones.
constexpr TextSet darkThemeText { 0xffe6e9eeu, 0xff9aa3afu, 0xff5f6773u };
constexpr TextSet lightThemeText { 0xff15181du, 0xff474f5au, 0xff767e89u };

void applyTextSet (const TextSet& set)
{
    palette::text = juce::Colour (set.text);
    palette::dimText = juce::Colour (set.dimText);
    palette::faintText = juce::Colour (set.faintText);
}

// These values repeat the initial ones at the top. Change both together, or going back to the
// default panel gives other shades than a fresh start.
void applyFixedShades()
{
    palette::headerFill = juce::Colour (0xff1a1e25u);
    palette::panelFill = juce::Colour (0xff191d23u);
    palette::controlFill = juce::Colour (0xff20252du);
    palette::outline = juce::Colour (0xff2a303au);
    palette::trackFill = juce::Colour (0xff2c323cu);
    palette::knobFill = juce::Colour (0xff23282fu);
    palette::menuFill = juce::Colour (0xff1d2128u);
    palette::tooltipFill = juce::Colour (0xff262b33u);
}

// A light panel is shaded toward black, a dark one toward white.
void applyMixedShades (juce::Colour pn, juce::Colour towards)
{
    // The amount is the share of the way to the target: a channel of 100 mixed 0.07 towards white
    // (255) becomes about 111.
    const auto mix = [&] (float amount) { return pn.interpolatedWith (towards, amount); };

    palette::panelFill = pn;
    palette::headerFill = mix (0.01f);
    palette::controlFill = mix (0.035f);
    palette::outline = mix (0.07f);
    palette::trackFill = mix (0.09f);
    palette::knobFill = mix (0.04f);
    palette::menuFill = mix (0.02f);
    palette::tooltipFill = mix (0.06f);
}

constexpr std::array<juce::uint32, 9> sourceColourTable {
    0xffd6ecffu, // morph
    0xff7fd4ffu, 0xffb8e06au, 0xffff9a3cu, 0xffff5d73u,
    0xffc58bffu, 0xff5fe0b8u, 0xffffd24au, 0xffff8fd0u,
};
} // namespace

float perceivedBrightness (juce::Colour colour)
{
    const float r = colour.getRed() / 255.0f;
    const float g = colour.getGreen() / 255.0f;
    const float b = colour.getBlue() / 255.0f;
    // The weights add up to 1, so black gives 0 and white 1. Pure green comes out at about 0.83,
    // pure blue at only 0.26.
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

void recomputePalette (juce::Colour bg, juce::Colour pn)
{
    // Made opaque before the comparison with defaultPanel below, since equality of colours
    // includes the alpha.
    bg = bg.withAlpha ((juce::uint8) 0xff);
    pn = pn.withAlpha ((juce::uint8) 0xff);
    palette::background = bg;
    palette::panel = pn;

    // With a background of 0.9 and a panel of 0.3 the average is 0.6, above the threshold, so the
    // text turns dark while the panel's shades still go towards white.
    const float backgroundBrightness = perceivedBrightness (bg);
    const float panelBrightness = perceivedBrightness (pn);

    // The text follows both colours; the shade direction follows the panel alone.
    applyTextSet ((backgroundBrightness + panelBrightness) * 0.5f > brightThreshold ? lightThemeText : darkThemeText);

    if (pn == palette::defaultPanel)
        applyFixedShades();
    else
        applyMixedShades (pn, panelBrightness > brightThreshold ? juce::Colours::black : juce::Colours::white);
}

PaletteSnapshot takePaletteSnapshot()
{
    using namespace palette;
    // Filled by position, so the order must match the struct. All members are colours, so a
    // swapped pair would still compile.
    return { background, panel, headerFill, panelFill, controlFill, outline, trackFill,
             knobFill, text, dimText, faintText, menuFill, tooltipFill };
}

juce::Colour sourceColours (int source)
{
    // Clamped to the nine entries: -1 gives the morph colour, 12 that of the last macro.
    return juce::Colour (sourceColourTable[(size_t) juce::jlimit (0, (int) sourceColourTable.size() - 1, source)]);
}
} // namespace trov::ui
