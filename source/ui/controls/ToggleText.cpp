/*
 * Ties a clickable text button to one parameter: the attachment keeps the two in step, and the
 * parameter's spec supplies its ID and title.
 */
#include "ToggleText.h"

#include "BoardControlTooltip.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
ToggleText::ToggleText (ZemblorAudioProcessor& processor, int parameterIndex, const juce::String& text)
    : juce::TextButton (text),
      attachment (processor.parameters, paramSpecAt (parameterIndex).id, *this)
{
    setTitle (paramSpecAt (parameterIndex).name);
    setTooltip (boardControlTooltip (parameterIndex));
    setClickingTogglesState (true);
}

ToggleText::~ToggleText() = default;
} // namespace trov::ui
