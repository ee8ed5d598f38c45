/*
 * Converts between track positions 0..1 and frequencies on a logarithmic scale, and draws the
 * fill, handles and source marks that sliders share. Both directions use the same lowest frequency
 * and span, so a position within the track survives the round trip up to rounding.
 */
#include "SliderTrack.h"

#include "../../editor/Palette.h"

#include <bit>
#include <cmath>

namespace trov::ui
{
namespace
{
// Highest over lowest frequency; it must match those two limits. Each third of the track is a
// factor of ten: 20 Hz, 200 Hz, 2 kHz, 20 kHz.
constexpr float decadesSpan = 1000.0f;

float frequencyAt (float position) noexcept
{
    return sliderTrack::lowestFrequency * std::pow (decadesSpan, juce::jlimit (0.0f, 1.0f, position));
}

// A third of the way to white, alpha kept.
juce::Colour lightened (juce::Colour colour)
{
    // For example, 105 becomes 155, and 255 stays 255.
    const auto towardWhite = [] (juce::uint8 c) { return (juce::uint8) (255 - (255 - c) * 2 / 3); };
    return juce::Colour (towardWhite (colour.getRed()), towardWhite (colour.getGreen()),
                         towardWhite (colour.getBlue()), colour.getAlpha());
}
} // namespace

namespace sliderTrack
{
    float lowHandleFrequency (float position) noexcept
    {
        // A handle this close to its end gives exactly the limit instead of up to about 20.07 Hz.
        return position <= 0.0005f ? lowestFrequency : frequencyAt (position);
    }

    float highHandleFrequency (float position) noexcept
    {
        return position >= 0.9995f ? highestFrequency : frequencyAt (position);
    }
} // namespace sliderTrack

float frequencyToSliderPosition (float frequency) noexcept
{
    // Zero, negative and NaN frequencies all land at position 0, so the logarithm never gets an
    // argument below 1.
    const auto f = std::isnan (frequency) ? sliderTrack::lowestFrequency : juce::jmax (frequency, sliderTrack::lowestFrequency);
    return juce::jlimit (0.0f, 1.0f, std::log (f / sliderTrack::lowestFrequency) / std::log (decadesSpan));
}

void drawSliderFill (juce::Graphics& g, float x1, float x2, float y, int argb, bool enabled)
{
    // Written as a negation so that a NaN end is refused too.
    if (! (x1 < x2))
        return;

    const auto width = x2 - x1;

    if (! enabled)
    {
        g.setColour (palette::faintText.withAlpha (0.45f));
        g.fillRoundedRectangle (x1, y - 0.75f, width, 1.5f, 0.75f);
        return;
    }

    const auto colour = juce::Colour ((juce::uint32) argb);
    // Three layers, from wide and faint to narrow and bright, make the glow.
    g.setColour (colour.withAlpha (0.1f));
    g.fillRoundedRectangle (x1 - 2.0f, y - 5.0f, width + 4.0f, 10.0f, 5.0f);
    g.setColour (colour.withAlpha (0.28f));
    g.fillRoundedRectangle (x1 - 1.0f, y - 2.5f, width + 2.0f, 5.0f, 2.5f);
    g.setColour (lightened (colour));
    g.fillRoundedRectangle (x1, y - 1.0f, width, 2.0f, 1.0f);
}

void drawSliderHandle (juce::Graphics& g, float x, float y, int argb, bool enabled)
{
    const auto colour = juce::Colour ((juce::uint32) argb);

    if (enabled)
    {
        g.setColour (colour.withAlpha (0.25f));
        g.fillEllipse (x - 6.0f, y - 6.0f, 12.0f, 12.0f);
        g.setColour (juce::Colours::white.interpolatedWith (colour, 0.25f));
    }
    else
    {
        g.setColour (palette::faintText);
    }

    g.fillEllipse (x - 3.0f, y - 3.0f, 6.0f, 6.0f);
}

void drawSourceMark (juce::Graphics& g, float x, float y, int mask)
{
    if (mask == 0)
        return;

    // The lowest set bit chooses the colour: mask 12 (binary 1100) gives index 2. A mask of 0
    // would give 32, hence the return above.
    g.setColour (sourceColours (std::countr_zero ((unsigned int) mask)));
    g.fillRoundedRectangle (x - 1.25f, y - 6.0f, 2.5f, 12.0f, 1.25f);
}
} // namespace trov::ui
