#pragma once

#include <juce_core/juce_core.h>

namespace trov::ui
{
// The help text of one of a slot's controls: 0 the pedal name, 1 the footswitch, 2 Drive,
// 3 Character (both from the model, with a fixed text when the id names none), 4 Level,
// 5 the HP/LP band, 6 MIX. Any other kind gives an empty text.
juce::String slotControlTooltip (int kind, int pedalType = 0);
} // namespace trov::ui
