#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace trov
{
// The range of the row at index (clamped to 0..89). A float row with a centre inside its
// range is skewed so that the centre sits at the normalised value 0.5; the other kinds
// step by 1.
juce::NormalisableRange<float> makeParamRange (int index);
} // namespace trov

using trov::makeParamRange;
