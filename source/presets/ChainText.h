#pragma once

#include "FactoryPresets.h"

namespace trov
{
// The model whose name equals the trimmed text (case-sensitive), or null.
const PedalInfo* findPedalByName (const juce::String& text);

// Lower case, without blanks, "-" and "_": "Low Cut", "low-cut" and "LOW_CUT" are "lowcut".
juce::String normaliseSettingKey (const juce::String& text);

// False when the text has no digit; else reads the number made of its "-+.0123456789".
bool parseLeadingNumber (const juce::String& text, float& out);

// Reads one model's settings ("d=55 c=60 l=-8 lp=7k") into a slot that comes in filled;
// only the named fields change. On failure the message names the model and the token.
bool parsePedalSettings (const PedalInfo& info, const juce::String& settings, SlotParams& slot, juce::String& message);

// Reads a board preset's chain and board settings into out (reset to the defaults first).
bool parseBoardChain (const FactoryBoardPreset& preset, BoardSettings& out, juce::String& message);
} // namespace trov
