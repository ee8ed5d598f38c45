#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace trov::ui
{
// The nearest enclosing editor of a component, searching from its parent upward, or null.
// Menus, file choosers and dialogs open inside it.
juce::AudioProcessorEditor* findParentEditor (juce::Component* component);

// Closes every open label text editor in the component's tree, dropping the typed text.
void hideOpenLabelEditors (juce::Component& component);
} // namespace trov::ui

using trov::ui::findParentEditor;
