/*
 * Fills a combo box from the oversampling row's choice list, then ties it to that parameter so
 * that each follows the other.
 */
#include "ChoiceBox.h"

#include "BoardControlTooltip.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
ChoiceBox::ChoiceBox (ZemblorAudioProcessor& processor)
{
    const auto& row = paramSpecAt (ParamIndex::oversampling);
    const auto choices = juce::StringArray::fromTokens (row.choices, "|", {});

    // Item ids start at 1 because ComboBox keeps 0 for "nothing selected".
    for (int i = 0; i < choices.size(); ++i)
        addItem (choices[i], i + 1);

    setTitle (row.name);
    // ComboBox passes its tooltip on to its label.
    setTooltip (boardControlTooltip (ParamIndex::oversampling));
    // Comes after the items, because the attachment selects the parameter's current choice as it
    // is built.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processor.parameters, row.id, *this);
}

ChoiceBox::~ChoiceBox() = default;
} // namespace trov::ui
