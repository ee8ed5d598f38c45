#pragma once

#include <juce_core/juce_core.h>

namespace trov
{
// Text of the real value of parameter index, and the real value a typed text names.
// For now plain numbers; the per-row formats (percent, decibels, frequencies, pedal
// names) replace these bodies.
juce::String valueToText (int index, float value);
float textToValue (int index, const juce::String& text);
} // namespace trov

using trov::textToValue;
using trov::valueToText;
