#pragma once

#include "NoKeyTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's message box, drawn inside the editor: it dims the whole editor and shows a
// title, a message and "OK". It takes every click until "OK", which hides it and deletes
// it from the message loop. The editor keeps it sized to itself and deletes any left open.
class CustomMessageDialog : public juce::Component
{
public:
    CustomMessageDialog (const juce::String& title, const juce::String& message);
    ~CustomMessageDialog() override;

    // "OK": hides the dialog and posts its deletion; a second call does nothing.
    void dismiss();

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool dismissed = false;

private:
    juce::String title;
    juce::String message;

public:
    int panelHeight = 200;
    static constexpr int panelWidth = 400;

    juce::Label titleLabel;
    juce::TextEditor messageText;
    NoKeyTextButton okButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMessageDialog)
};

// Shows a message over the whole of parent (the editor, from findParentEditor); parent
// owns the dialog from then on.
void showMessageDialog (juce::Component& parent, const juce::String& title, const juce::String& message);
