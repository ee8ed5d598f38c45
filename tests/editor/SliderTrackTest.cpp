/*
 * Tests the arithmetic and the drawing of a frequency slider with a low and a high handle. The
 * arithmetic turns frequencies into positions from 0 to 1 and back, and positions into x
 * coordinates and back, with input outside the range clamped. The drawing tests paint into a small
 * transparent image and compare single pixels, so an alpha of 0 shows that nothing was painted
 * there. They set the palette to its defaults first, as some expected colours come from it.
 */
#include "BoardTestHarness.h"

#include "editor/Palette.h"
#include "ui/controls/SliderTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace trov::ui;
using boardtest::closeColour;

// Draws into a transparent 60 x 20 image and reads it back.
template <typename Draw>
juce::Image drawn (Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, 60, 20, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

TEST (SliderTrackTest, FrequencyPositionsSpanThreeDecadesAndClampOutsideThem)
{
    // Positions are logarithmic, log10 (f / 20) / 3: 200 Hz is one decade of three above 20 Hz,
    // hence 1/3. Zero, negative values and NaN have no usable logarithm and must give 0.
    const struct { float frequency, position; } cases[] = {
        { 20.0f, 0.0f }, { 200.0f, 1.0f / 3.0f }, { 2000.0f, 2.0f / 3.0f }, { 20000.0f, 1.0f },
        { 0.0f, 0.0f }, { -5.0f, 0.0f }, { 1.0e6f, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { std::numeric_limits<float>::infinity(), 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (frequencyToSliderPosition (c.frequency), c.position, 1.0e-6f) << c.frequency;
}

TEST (SliderTrackTest, EachHandleReachesItsEndExactlyNearIt)
{
    using namespace sliderTrack;
    // At 0.0005 from an end the handle returns the limit itself, hence the exact comparisons; at
    // 0.001 it is already off it, about 20.14 Hz at the low end.
    EXPECT_EQ (lowHandleFrequency (0.0005f), 20.0f);
    EXPECT_EQ (lowHandleFrequency (-1.0f), 20.0f);
    EXPECT_GT (lowHandleFrequency (0.001f), 20.0f);
    EXPECT_EQ (highHandleFrequency (0.9995f), 20000.0f);
    EXPECT_EQ (highHandleFrequency (2.0f), 20000.0f);
    EXPECT_LT (highHandleFrequency (0.999f), 20000.0f);
    EXPECT_NEAR (lowHandleFrequency (0.5f), 20.0f * std::sqrt (1000.0f), 0.01f);
    EXPECT_NEAR (highHandleFrequency (0.5f), 20.0f * std::sqrt (1000.0f), 0.01f);

    // Positions round trip to the frequencies they stand for.
    for (const auto f : { 25.0f, 632.0f, 1000.0f, 15000.0f })
        EXPECT_NEAR (highHandleFrequency (frequencyToSliderPosition (f)), f, f * 1.0e-5f);
}

TEST (SliderTrackTest, TrackPositionsMapToXBetweenTheInsets)
{
    using namespace sliderTrack;
    // The insets are 7 px a side, so a width of 172 leaves a track of 158 px: x 86 gives (86 - 7)
    // / 158 = 0.5, and x -72 gives -0.5 when unclamped.
    EXPECT_FLOAT_EQ (positionToX (0.0f, 172), 7.0f);
    EXPECT_FLOAT_EQ (positionToX (1.0f, 172), 165.0f);
    EXPECT_FLOAT_EQ (xToPosition (86.0f, 172), 0.5f);
    EXPECT_FLOAT_EQ (xToPosition (-40.0f, 172), 0.0f);
    EXPECT_FLOAT_EQ (xToPosition (400.0f, 172), 1.0f);
    EXPECT_FLOAT_EQ (unclampedPosition (-72.0f, 172), -0.5f);
    // A slider no wider than its insets does not divide by zero.
    EXPECT_TRUE (std::isfinite (xToPosition (10.0f, 10)));
}

TEST (SliderTrackTest, FillIsALightenedLineInAGlowAndFaintWhenDisabled)
{
    recomputePalette (palette::defaultBackground, palette::defaultPanel);
    // Red shows the lightening expected of the fill: 0x30 is 48, and 255 - 207 * 2 / 3 = 117, or
    // 0x75.
    const auto colour = juce::Colour (0xff3080c0);
    const auto argb = (int) colour.getARGB();

    const auto enabled = drawn ([&] (juce::Graphics& g) { drawSliderFill (g, 10.0f, 50.0f, 10.0f, argb, true); });
    // Each channel a third of the way to white: 255 - (255 - c) * 2 / 3.
    EXPECT_TRUE (closeColour (enabled.getPixelAt (30, 9), juce::Colour (0xff75abd5), 2)) << enabled.getPixelAt (30, 9).toDisplayString (true);
    EXPECT_EQ (enabled.getPixelAt (30, 5).getAlpha(), 26) << "the outer glow, alpha 0.1";
    EXPECT_EQ (enabled.getPixelAt (30, 2).getAlpha(), 0);

    // Centred on 10.5, the 1.5 px line covers row 10 whole.
    const auto disabled = drawn ([&] (juce::Graphics& g) { drawSliderFill (g, 10.0f, 50.0f, 10.5f, argb, false); });
    EXPECT_TRUE (closeColour (disabled.getPixelAt (30, 10), palette::faintText));
    EXPECT_EQ (disabled.getPixelAt (30, 10).getAlpha(), 115);
    EXPECT_EQ (disabled.getPixelAt (30, 8).getAlpha(), 0) << "no glow when disabled";

    // A start to the right of the end counts as an empty range; the ends are not swapped.
    const auto reversed = drawn ([&] (juce::Graphics& g) { drawSliderFill (g, 50.0f, 10.0f, 10.0f, argb, true); });
    EXPECT_EQ (reversed.getPixelAt (30, 9).getAlpha(), 0);
}

TEST (SliderTrackTest, HandleAndSourceMark)
{
    recomputePalette (palette::defaultBackground, palette::defaultPanel);
    const auto colour = juce::Colour (0xff3080c0);

    const auto handle = drawn ([&] (juce::Graphics& g) { drawSliderHandle (g, 30.0f, 10.0f, (int) colour.getARGB(), true); });
    EXPECT_TRUE (closeColour (handle.getPixelAt (30, 10), juce::Colours::white.interpolatedWith (colour, 0.25f)));
    EXPECT_EQ (handle.getPixelAt (30, 5).getAlpha(), 64) << "the 12 px glow";

    const auto faint = drawn ([&] (juce::Graphics& g) { drawSliderHandle (g, 30.0f, 10.0f, (int) colour.getARGB(), false); });
    EXPECT_TRUE (closeColour (faint.getPixelAt (30, 10), palette::faintText));
    EXPECT_EQ (faint.getPixelAt (30, 5).getAlpha(), 0);

    // The lowest source in the mask gives the colour; a mask of 0 draws nothing.
    for (const auto& [mask, source] : { std::pair { 0b1000, 3 }, std::pair { 0b1010, 1 }, std::pair { 0b1, 0 } })
    {
        // Mask 0b1010 has bits 1 and 3 set, so source 1 wins. The init capture is there because a
        // lambda cannot capture a structured binding before C++20.
        const auto mark = drawn ([mask = mask] (juce::Graphics& g) { drawSourceMark (g, 30.0f, 10.0f, mask); });
        EXPECT_TRUE (closeColour (mark.getPixelAt (30, 10), sourceColours (source))) << mask;
        // Centred on y 10, the mark covers rows 4 to 15, so row 3 is the first one above it.
        EXPECT_EQ (mark.getPixelAt (30, 3).getAlpha(), 0) << "12 px high";
    }

    const auto none = drawn ([] (juce::Graphics& g) { drawSourceMark (g, 30.0f, 10.0f, 0); });
    EXPECT_EQ (none.getPixelAt (30, 10).getAlpha(), 0);
}
} // namespace
