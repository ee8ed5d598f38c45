#pragma once

#include "catalogue/ControlSpec.h"

#include <juce_core/juce_core.h>

namespace trov
{
extern const char* const noteNames[12];

// Beats of a typed note length ("1/8T", "3/8", "1/4."), 0 when the text is none.
float parseNoteLength (const juce::String& text);
// MIDI note of a typed note name ("C4" 60, "Bb3" 58), -1000 when the text is none.
int parseNoteName (const juce::String& text);
// "50.0 Hz", "440 Hz", "1.00 kHz", "12.0 kHz".
juce::String formatControlFrequency (float hz);
// Fixed decimals, without a "-" in front of a zero.
juce::String formatControlNumber (float x, int decimals);
} // namespace trov
