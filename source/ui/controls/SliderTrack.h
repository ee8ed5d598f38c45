#pragma once

#include <juce_graphics/juce_graphics.h>

// The track shared by the line and range sliders: where it lies in the component, how a
// mouse x maps to a position on it, the logarithmic frequency scale of the range slider,
// and the fill, handle and source mark drawn on it.
namespace trov::ui
{
namespace sliderTrack
{
    // The track runs from x = inset to width - inset along the centre line y = centreY.
    constexpr int inset = 7;
    constexpr float centreY = 8.0f;
    // Presses above this line are on the track, below it on the value texts.
    constexpr int lineSliderTrackHeight = 14;
    constexpr int rangeSliderTrackHeight = 15;

    // Two handles never come closer than this (a factor of about 1.41 in frequency).
    constexpr float minimumHandleDistance = 0.05f;

    constexpr float lowestFrequency = 20.0f;
    constexpr float highestFrequency = 20000.0f;

    // The x of position p (0..1, not clamped) on a slider of the given width.
    inline float positionToX (float position, int width) noexcept
    {
        return (float) inset + (float) (width - 2 * inset) * position;
    }

    // The position of x, unclamped: drags need to know how far past an end the mouse went.
    inline float unclampedPosition (float x, int width) noexcept
    {
        return (x - (float) inset) / (float) juce::jmax (width - 2 * inset, 1);
    }

    inline float xToPosition (float x, int width) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, unclampedPosition (x, width));
    }

    // The frequency at position p for the low (HP) and the high (LP) handle. Near its end of
    // the track each gives that end exactly, which its filter reads as off.
    float lowHandleFrequency (float position) noexcept;
    float highHandleFrequency (float position) noexcept;
} // namespace sliderTrack

// The track position of a frequency: 20 Hz at 0, 20 kHz at 1, three decades between.
float frequencyToSliderPosition (float frequency) noexcept;

// The filled part of the track from x1 to x2 around y; nothing when x1 >= x2.
void drawSliderFill (juce::Graphics& g, float x1, float x2, float y, int argb, bool enabled);
// A handle centred on (x, y).
void drawSliderHandle (juce::Graphics& g, float x, float y, int argb, bool enabled);
// A short upright bar at (x, y) in the colour of the lowest source in mask; nothing for 0.
void drawSourceMark (juce::Graphics& g, float x, float y, int mask);
} // namespace trov::ui
