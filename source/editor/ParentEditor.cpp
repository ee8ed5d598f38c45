#include "ParentEditor.h"

namespace trov::ui
{
juce::AudioProcessorEditor* findParentEditor (juce::Component* component)
{
    return component != nullptr ? component->findParentComponentOfClass<juce::AudioProcessorEditor>() : nullptr;
}

void hideOpenLabelEditors (juce::Component& component)
{
    if (auto* label = dynamic_cast<juce::Label*> (&component); label != nullptr && label->isBeingEdited())
        label->hideEditor (true);

    // A copy: closing an editor removes it from its label's children.
    const auto children = component.getChildren();

    for (auto* child : children)
        hideOpenLabelEditors (*child);
}
} // namespace trov::ui
