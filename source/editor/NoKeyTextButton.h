#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text button that never takes keyboard focus and ignores keys, so Escape, Ctrl+Z and
// the rest keep reaching the editor while it is on screen. Return and Space never click it.
class NoKeyTextButton : public juce::TextButton
{
public:
    NoKeyTextButton();

    bool keyPressed (const juce::KeyPress&) override { return false; }
    bool keyStateChanged (bool) override { return false; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoKeyTextButton)
};
