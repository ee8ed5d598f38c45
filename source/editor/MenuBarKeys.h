#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvo::host
{
// A key listener the editor holds but never attaches; it passes every key on.
class MenuBarKeys : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    bool keyStateChanged (bool, juce::Component*) override { return false; }
};
} // namespace orvo::host
