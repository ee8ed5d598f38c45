#pragma once

#include <juce_core/juce_core.h>

namespace trov
{
// "Empty" for 0, the model's name, or "Pedal <id> (not in this version)".
juce::String pedalDisplayName (int id);
} // namespace trov

using trov::pedalDisplayName;
