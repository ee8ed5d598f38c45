// The processor's value text: which format a parameter shows in, typed text back to a
// value, and setting a parameter from typed text.

#include "ZemblorAudioProcessor.h"

#include "ControlSpecText.h"
#include "ValueText.h"
#include "../catalogue/PedalInfo.h"

#include <algorithm>
#include <cmath>

using namespace trov::ParamIndex;

const ControlSpec* ZemblorAudioProcessor::controlSpecForParameter (int index) const
{
    // Until the constructor sets parametersReady, rawValues may not hold usable pointers yet, so
    // an early request for text stops here.
    if (index < 0 || index >= trov::slotCount * trov::paramsPerSlot || ! parametersReady)
        return nullptr;

    // The slots fill the indices from 0 in blocks of paramsPerSlot, so the remainder is the
    // control and index minus the remainder is the slot's type parameter.
    const int control = index % trov::paramsPerSlot;

    // Controls let through here, other than Drive and Character, are at or above slotExtra1, so
    // the subtraction in the last return cannot go negative.
    if (control != slotDrive && control != slotChar && control < slotExtra1)
        return nullptr;

    const float type = rawValues[(size_t) (index - control)]->load (std::memory_order_relaxed);
    const auto* info = std::isfinite (type) ? findPedalInfo (trov::roundedToEven (type)) : nullptr;

    if (info == nullptr)
        return nullptr;

    if (control == slotDrive)
        return &info->driveSpec;

    if (control == slotChar)
        return &info->characterSpec;

    return &info->extraControl (control - slotExtra1).spec;
}

juce::String ZemblorAudioProcessor::parameterValueToText (int index, float value) const
{
    // A slot control's real value is its normalised value.
    if (const auto* spec = controlSpecForParameter (index))
        return spec->toText (value);

    return valueToText (index, value);
}

std::optional<float> ZemblorAudioProcessor::parseParameterText (int index, const juce::String& text) const
{
    // The loaded model's format has the last word: text it refuses gives nothing and is not tried
    // again in the row's format.
    if (const auto* spec = controlSpecForParameter (index))
    {
        float normalised = 0.0f;

        if (spec->fromText (text, hostBpm.load (std::memory_order_relaxed), normalised))
            return normalised;

        return {};
    }

    const auto& row = trov::paramSpecAt (index);

    // The filters and Low Keep also take a note name: "A4" is 440 Hz.
    if (row.textKind == TextKind::frequencyOffAtMinimum || row.textKind == TextKind::frequencyOffAtMaximum)
    {
        const int note = trov::parseNoteName (text);

        // Anything below -999 means that the text is no note name, and it goes on to textToValue
        // as a plain frequency.
        if (note >= -999)
        {
            // Note 69 is A4 and 12 notes double the frequency, so 57 gives 220 Hz and 81 gives 880
            // Hz. A note beyond the range lands on its end, which may read "Off".
            const double hz = 440.0 * std::pow (2.0, (note - 69) / 12.0);
            return (float) std::clamp (hz, (double) row.minValue, (double) row.maxValue);
        }
    }

    return textToValue (index, text);
}

float ZemblorAudioProcessor::textToParameterValue (int index, const juce::String& text) const
{
    if (const auto value = parseParameterText (index, text))
        return *value;

    // Typed text that names no value changes nothing.
    return currentRawValue (index);
}

bool ZemblorAudioProcessor::setParameterFromText (int index, const juce::String& text)
{
    // The row look-up clamps its index, so without this test an index past the end would be parsed
    // as the last parameter and then read outside paramSpecs.
    if (index < 0 || index >= trov::paramCount || text.trim().isEmpty())
        return false;

    const auto value = parseParameterText (index, text);

    if (! value)
        return false;

    const auto& row = paramSpecs[index];
    // Parsing does not limit numbers: "150" on a percent row arrives as 1.5 and is cut to the
    // row's maximum here.
    setParameterValue (index, std::clamp (*value, row.minValue, row.maxValue));
    return true;
}

float ZemblorAudioProcessor::currentRawValue (int index) const noexcept
{
    const auto& row = trov::paramSpecAt (index);
    // Clamped in the same way as the row, so the value and its default belong to the same
    // parameter.
    const int clamped = std::clamp (index, 0, trov::paramCount - 1);

    if (! parametersReady)
        return row.defaultValue;

    const float raw = rawValues[(size_t) clamped]->load (std::memory_order_relaxed);
    return std::isfinite (raw) ? raw : row.defaultValue;
}
