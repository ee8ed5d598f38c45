#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace trov
{
// Text of the real value of parameter index (rows clamped to 0..89) in the format its row
// names: percentages, signed decibels, pedal names, frequencies and levels that read "Off"
// at one end, or a plain number.
juce::String valueToText (int index, float value);

// The real value a typed text names for parameter index, or nothing when the text names
// none: text that does not start with a number (and is no word the row knows, such as
// "off" or a pedal name), or a number too large for a float. A bare number is read the
// way JUCE's getFloatValue reads it: the leading number, the rest ignored.
std::optional<float> textToValue (int index, const juce::String& text);

// The number a text starts with (after white space), or nothing when it starts with no
// digit (an optional sign, then a digit or a point and a digit) or the number does not fit
// a float. "nan" and "inf" are no numbers here.
std::optional<float> leadingNumber (const juce::String& text);

// "20 Hz", "632 Hz", "1.25 kHz", "20.0 kHz" (no one-decimal tier below 100 Hz).
juce::String formatFrequency (float hz);
// "+3.0", "0.0", "-12.5": one decimal, "+" in front of a positive value.
juce::String formatSignedDecibels (float x);
juce::String formatOneDecimal (float x);
} // namespace trov

using trov::textToValue;
using trov::valueToText;
