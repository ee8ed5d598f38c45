#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZemblorAudioProcessor;

namespace trov
{
// The 90 parameters in table order. The text functions of the float and integer
// parameters keep a pointer to the processor, which outlives its parameters.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ZemblorAudioProcessor& processor);
} // namespace trov

using trov::createParameterLayout;
