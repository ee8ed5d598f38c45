#pragma once

#include <juce_core/juce_core.h>

namespace trov::ui
{
// The help text of a board control: the board's own controls (Input .. Macro 8) have their
// own texts; any other parameter gives its name. Indexes outside the table are clamped.
juce::String boardControlTooltip (int parameterIndex);
} // namespace trov::ui

using trov::ui::boardControlTooltip;
