#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace trov::ui
{
// The one-line field in which a value or a name is typed. Made and closed only through
// showValueEntry and closeValueEntry; its owner keeps it in a holder.
class ValueEntry : public juce::TextEditor
{
public:
    ValueEntry();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueEntry)
};

// Opens a field holding text on owner at bounds (owner coordinates), replacing and deleting
// the entry the holder had. Return closes it and then hands the typed text to commit;
// Escape and a click elsewhere close it without. The holder must live as long as owner
// (a member of it, or of something that outlives it).
void showValueEntry (std::unique_ptr<ValueEntry>& holder,
                     juce::Component& owner,
                     juce::Rectangle<int> bounds,
                     const juce::String& text,
                     std::function<void (const juce::String&)> commit);

// Deletes the holder's entry from the message loop, never from inside the entry's own key
// or focus callback. Nothing happens when owner is gone by then, or when the holder has
// been given a newer entry meanwhile.
void closeValueEntry (std::unique_ptr<ValueEntry>& holder, juce::Component& owner);
} // namespace trov::ui

using trov::ui::closeValueEntry;
using trov::ui::showValueEntry;
