/*
 * Turns parameter values into display text and typed text back into values, both steered by the
 * textKind of the parameter's row. Typed numbers pass through leadingNumber, for frequencies by
 * way of frequencyNumber, and a result that does not fit a float becomes no value. Display rounds,
 * so a value shown and typed back may differ slightly. Parsed numbers are not held to the row's
 * range; a caller that needs this must clamp them.
 */
#include "ValueText.h"

#include "ParamSpecs.h"
#include "../catalogue/ControlSpec.h"
#include "../catalogue/PedalDisplayName.h"
#include "../catalogue/PedalInfo.h"

#include <cmath>

namespace trov
{
namespace
{
bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

std::optional<float> finite (double value)
{
    // The test has to follow the conversion: 1e39 is finite as a double but becomes infinite as a
    // float.
    const auto asFloat = (float) value;

    if (! std::isfinite (asFloat))
        return {};

    return asFloat;
}

// A frequency typed with "k" anywhere ("2k", "1.5 kHz") is in kilohertz.
std::optional<float> frequencyNumber (const juce::String& text)
{
    const auto number = leadingNumber (text);

    if (! number || ! text.containsAnyOf ("kK"))
        return number;

    // Checked again after scaling, because "1e36 k" starts with a number that fits a float while
    // the product does not.
    return finite ((double) *number * 1000.0);
}
} // namespace

std::optional<float> leadingNumber (const juce::String& text)
{
    const auto t = text.trimStart();
    int i = 0;

    if (t[i] == '+' || t[i] == '-')
        ++i;

    // The character after a point is read only when the point is there, so the index cannot run
    // past the end of a short text such as "+".
    const bool startsWithNumber = isDigit (t[i]) || (t[i] == '.' && isDigit (t[i + 1]));

    if (! startsWithNumber)
        return {};

    // getDoubleValue gives 0 for text without a number, so only the test above tells "abc" from a
    // typed "0".
    return finite (t.getDoubleValue());
}

juce::String formatFrequency (float hz)
{
    // From 999.5 the rounded number would read "1000 Hz", so the kilohertz form takes over with
    // "1.00 kHz".
    if (hz < 999.5f)
        return juce::String (roundedToEven (hz)) + " Hz";

    // Two decimals stop where they would round up to "10.00": 9990 Hz reads "9.99 kHz" and 9996 Hz
    // reads "10.0 kHz".
    return juce::String (hz / 1000.0f, hz < 9995.0f ? 2 : 1) + " kHz";
}

juce::String formatSignedDecibels (float x)
{
    const juce::String number (x, 1);
    return x > 0.0f ? "+" + number : number;
}

juce::String formatOneDecimal (float x)
{
    return juce::String (x, 1);
}

juce::String valueToText (int index, float value)
{
    const auto& row = paramSpecAt (index);

    // A host may ask for the text of any number; a non-finite one shows as the default.
    const float x = std::isfinite (value) ? value : row.defaultValue;

    switch (row.textKind)
    {
        case TextKind::percent:
        case TextKind::extraPercent:
            return juce::String (roundedToEven (x * 100.0f)) + " %";

        case TextKind::decibels:
            return formatSignedDecibels (x) + " dB";

        case TextKind::pedalName:
            return pedalDisplayName (roundedToEven (x));

        case TextKind::frequencyOffAtMinimum:
            // The margin is half of the last digit shown: with a minimum of 20, 20.4 Hz reads
            // "Off" and 21 Hz reads "21 Hz".
            return x <= row.minValue + 0.5f ? juce::String ("Off") : formatFrequency (x);

        case TextKind::decibelsOffAtMinimum:
            return x <= row.minValue + 0.05f ? juce::String ("Off") : formatOneDecimal (x) + " dB";

        case TextKind::frequencyOffAtMaximum:
            return x >= row.maxValue - 0.5f ? juce::String ("Off") : formatFrequency (x);

        case TextKind::plain:
        default:
            return juce::String (x, 2);
    }
}

std::optional<float> textToValue (int index, const juce::String& text)
{
    const auto& row = paramSpecAt (index);
    const auto t = text.trim();
    const bool saysOff = t.startsWithIgnoreCase ("off");

    switch (row.textKind)
    {
        case TextKind::percent:
        case TextKind::extraPercent:
            if (const auto number = leadingNumber (t))
                return *number / 100.0f;

            return {};

        case TextKind::pedalName:
            if (t == pedalDisplayName (0))
                return 0.0f;

            // Names are compared whole and with their case, before any number is read, so a name
            // that begins with a digit is not mistaken for an id.
            for (const auto* info : pedalRegistry())
                if (t == info->name)
                    return (float) info->id;

            return leadingNumber (t);

        case TextKind::frequencyOffAtMinimum:
            // "Off" becomes the end of the range that valueToText shows as "Off", so the word
            // survives a round trip.
            return saysOff ? std::optional<float> (row.minValue) : frequencyNumber (t);

        case TextKind::decibelsOffAtMinimum:
            return saysOff ? std::optional<float> (row.minValue) : leadingNumber (t);

        case TextKind::frequencyOffAtMaximum:
            return saysOff ? std::optional<float> (row.maxValue) : frequencyNumber (t);

        case TextKind::plain:
        case TextKind::decibels:
        default:
            return leadingNumber (t);
    }
}
} // namespace trov
