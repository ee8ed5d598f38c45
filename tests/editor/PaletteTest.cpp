/*
 * Checks how the whole palette is derived from two chosen colours, the background and the panel.
 * The mean brightness of both picks one of two text sets, while the fills and the outline are the
 * panel mixed toward black or white, except that the default panel has fixed shades of its own.
 * Tests recompute the process-wide palette and hand the result to the helpers, which compare exact
 * values without a tolerance, so a small change to a mixing amount is meant to fail.
 */
#include "editor/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace trov::ui;

// The palette is process-wide: every test starts from and returns to the dark defaults.
class PaletteTest : public testing::Test
{
protected:
    void SetUp() override { recomputePalette (palette::defaultBackground, palette::defaultPanel); }
    // This also runs after a failed test, so the next user of the palette in this process does not
    // inherit its colours.
    void TearDown() override { recomputePalette (palette::defaultBackground, palette::defaultPanel); }
};

struct TextSet
{
    juce::uint32 text, dimText, faintText;
};

// The names give the theme and not the shade: darkText is the near-white set for dark colours,
// lightText the near-black set for bright ones.
constexpr TextSet darkText { 0xffe6e9eeu, 0xff9aa3afu, 0xff5f6773u };
constexpr TextSet lightText { 0xff15181du, 0xff474f5au, 0xff767e89u };

void expectTextSet (const TextSet& expected)
{
    EXPECT_EQ (palette::text.getARGB(), expected.text);
    EXPECT_EQ (palette::dimText.getARGB(), expected.dimText);
    EXPECT_EQ (palette::faintText.getARGB(), expected.faintText);
}

// The values are literals because the shades of the default panel follow no formula; only
// panelFill is the panel itself.
void expectFixedShades()
{
    EXPECT_EQ (palette::headerFill.getARGB(), 0xff1a1e25u);
    EXPECT_EQ (palette::panelFill.getARGB(), 0xff191d23u);
    EXPECT_EQ (palette::controlFill.getARGB(), 0xff20252du);
    EXPECT_EQ (palette::outline.getARGB(), 0xff2a303au);
    EXPECT_EQ (palette::trackFill.getARGB(), 0xff2c323cu);
    EXPECT_EQ (palette::knobFill.getARGB(), 0xff23282fu);
    EXPECT_EQ (palette::menuFill.getARGB(), 0xff1d2128u);
    EXPECT_EQ (palette::tooltipFill.getARGB(), 0xff262b33u);
}

// The caller names the target, black for a bright panel and white for a dark one. The amounts rise
// from 1 percent for the header to 9 for the track, which stands out most. With a white panel the
// outline, at 7 percent, drops from 255 to about 237.
void expectShadesMixedToward (juce::Colour panel, juce::Colour target)
{
    const auto mixed = [&] (float amount) { return panel.interpolatedWith (target, amount); };
    EXPECT_EQ (palette::panelFill, panel);
    EXPECT_EQ (palette::headerFill, mixed (0.01f));
    EXPECT_EQ (palette::menuFill, mixed (0.02f));
    EXPECT_EQ (palette::controlFill, mixed (0.035f));
    EXPECT_EQ (palette::knobFill, mixed (0.04f));
    EXPECT_EQ (palette::tooltipFill, mixed (0.06f));
    EXPECT_EQ (palette::outline, mixed (0.07f));
    EXPECT_EQ (palette::trackFill, mixed (0.09f));
}
} // namespace

TEST_F (PaletteTest, DefaultsAreTheDarkThemeWithTheHandTunedShades)
{
    EXPECT_EQ (palette::background.getARGB(), 0xff13161bu);
    EXPECT_EQ (palette::panel.getARGB(), 0xff191d23u);
    expectTextSet (darkText);
    // The header's red shows that the shades are fixed: it is 26, while mixing the panel's 25
    // toward white by 1 percent gives about 27.
    expectFixedShades();

    // The tuned header is not what mixing the default panel would give.
    EXPECT_NE (palette::headerFill, palette::defaultPanel.interpolatedWith (juce::Colours::white, 0.01f));
}

TEST_F (PaletteTest, TextFollowsBothColoursAndShadesFollowThePanelAlone)
{
    struct Case
    {
        const char* name;
        juce::uint32 background, panel;
        bool lightText;
        juce::Colour shadeTarget;
    };

    // ff414141 with ff82f65a averages to exactly 0.55 in single precision.
    const Case cases[] {
        { "white on white", 0xffffffffu, 0xffffffffu, true, juce::Colours::black },
        { "black behind a white panel", 0xff000000u, 0xffffffffu, false, juce::Colours::black },
        { "white behind a black panel", 0xffffffffu, 0xff000000u, false, juce::Colours::white },
        { "mean brightness exactly at the threshold", 0xff414141u, 0xff82f65au, false, juce::Colours::black },
        { "panel one bit off the default", 0xff13161bu, 0xff191d22u, false, juce::Colours::white },
        { "light grey pair", 0xffd0d0d0u, 0xffe0e0e0u, true, juce::Colours::black },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recomputePalette (juce::Colour (c.background), juce::Colour (c.panel));

        EXPECT_EQ (palette::background.getARGB(), c.background);
        EXPECT_EQ (palette::panel.getARGB(), c.panel);
        // A mean of exactly 0.55 still keeps the dark theme's text; only a higher one switches.
        // Black with white averages 0.5, so that pair keeps it too, whichever of the two is the
        // panel.
        expectTextSet (c.lightText ? lightText : darkText);
        // The background has no say here: a black panel mixes toward white even on a white
        // background. A panel one bit off the default already takes the formula instead of the
        // fixed shades.
        expectShadesMixedToward (juce::Colour (c.panel), c.shadeTarget);
    }

    // Guards the threshold row above: if brightness were computed differently, that pair would no
    // longer lie exactly on the limit and the row would lose its point.
    EXPECT_EQ ((perceivedBrightness (juce::Colour (0xff414141u)) + perceivedBrightness (juce::Colour (0xff82f65au))) * 0.5f, 0.55f);
}

TEST_F (PaletteTest, ChosenColoursAreMadeOpaqueAndTheDefaultPanelRestoresFixedShades)
{
    // Alpha is replaced and not blended: half-transparent white becomes solid white.
    recomputePalette (juce::Colour (0x00204060u), juce::Colour (0x80ffffffu));
    EXPECT_EQ (palette::background.getARGB(), 0xff204060u);
    EXPECT_EQ (palette::panel.getARGB(), 0xffffffffu);
    expectShadesMixedToward (juce::Colour (0xffffffffu), juce::Colours::black);

    // A translucent default panel is still the default panel.
    recomputePalette (juce::Colour (0xffc0c0c0u), juce::Colour (0x10191d23u));
    // So the alpha has to be set before the panel is compared with the default. The light grey
    // background does not switch the text, since about 0.75 and 0.11 average 0.43.
    expectFixedShades();
    expectTextSet (darkText);
}

TEST_F (PaletteTest, RecomputingLeavesTheChangeCounterToTheCaller)
{
    // A caller that sets both colours at once can then raise the counter a single time, as loading
    // the stored colours does.
    const int before = paletteChangeCount.load();
    recomputePalette (juce::Colour (0xff336699u), juce::Colour (0xff996633u));
    EXPECT_EQ (paletteChangeCount.load(), before);
}

TEST_F (PaletteTest, SnapshotListsTheColoursInSearchOrder)
{
    recomputePalette (juce::Colour (0xff102030u), juce::Colour (0xff405060u));
    const auto s = takePaletteSnapshot();
    using namespace palette;
    // The unqualified names are the live palette, those with s. the snapshot. Both lists must keep
    // the same entries in the same order, because the loop compares them by index and takes its
    // length from the first.
    const juce::Colour expected[] { background, panel, headerFill, panelFill, controlFill, outline, trackFill,
                                    knobFill, text, dimText, faintText, menuFill, tooltipFill };
    const juce::Colour actual[] { s.background, s.panel, s.headerFill, s.panelFill, s.controlFill, s.outline, s.trackFill,
                                  s.knobFill, s.text, s.dimText, s.faintText, s.menuFill, s.tooltipFill };

    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_EQ (actual[i], expected[i]) << i;
}

// Needs no fixture, because the source colours do not depend on the palette.
TEST (SourceColours, OneColourPerSourceWithTheIndexClamped)
{
    const juce::uint32 expected[] { 0xffd6ecffu, 0xff7fd4ffu, 0xffb8e06au, 0xffff9a3cu, 0xffff5d73u,
                                    0xffc58bffu, 0xff5fe0b8u, 0xffffd24au, 0xffff8fd0u };

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (sourceColours (i).getARGB(), expected[i]) << i;

    // Indices below 0 give the first colour and those above 8 the last. The smallest int is tried
    // as well, because arithmetic such as negating it would overflow.
    EXPECT_EQ (sourceColours (-1).getARGB(), expected[0]);
    EXPECT_EQ (sourceColours (9).getARGB(), expected[8]);
    EXPECT_EQ (sourceColours (std::numeric_limits<int>::min()).getARGB(), expected[0]);
}
