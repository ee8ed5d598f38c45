/*
 * Opens a styled text field inside an owner component and takes it away again when typing ends.
 * showValueEntry puts the field in the caller's holder and wires Return, Escape and loss of focus
 * to closeValueEntry, which only posts the deletion to the message loop. The callbacks keep the
 * holder's address, so they test that the owner is still alive before they touch it.
 */
#include "ValueEntry.h"

#include "editor/Palette.h"

namespace trov::ui
{
ValueEntry::ValueEntry() : juce::TextEditor ({}, 0) {}

void showValueEntry (std::unique_ptr<ValueEntry>& holder,
                     juce::Component& owner,
                     juce::Rectangle<int> bounds,
                     const juce::String& text,
                     std::function<void (const juce::String&)> commit)
{
    holder = std::make_unique<ValueEntry>();
    auto& entry = *holder;

    // The font and the text colour apply only to text added afterwards, so both are set before
    // setText.
    entry.setFont (juce::Font (11.0f));
    entry.setJustification (juce::Justification::centred);
    entry.setIndents (1, 0);
    entry.setBorder (juce::BorderSize<int> (0));

    entry.setColour (juce::TextEditor::backgroundColourId, palette::headerFill);
    entry.setColour (juce::TextEditor::textColourId, palette::text);
    entry.setColour (juce::TextEditor::outlineColourId, palette::accent.withAlpha (0.6f));
    entry.setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    entry.setColour (juce::TextEditor::highlightColourId, palette::accent.withAlpha (0.35f));

    entry.setText (text, false);
    entry.setPopupMenuEnabled (false);
    entry.setSelectAllWhenFocused (true);
    entry.setEscapeAndReturnKeysConsumed (true);

    auto* holderAddress = &holder;
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);

    entry.onReturnKey = [holderAddress, safeOwner, commit = std::move (commit)]
    {
        if (safeOwner == nullptr || *holderAddress == nullptr)
            return;

        // The text is copied first; closing only posts the deletion, so the field still exists
        // when commit is called.
        const auto typed = (*holderAddress)->getText();
        closeValueEntry (*holderAddress, *safeOwner);

        if (commit)
            commit (typed);
    };

    auto close = [holderAddress, safeOwner]
    {
        if (safeOwner != nullptr)
            closeValueEntry (*holderAddress, *safeOwner);
    };
    entry.onEscapeKey = close;
    // Return can be followed by a loss of focus, which posts a second close; that one finds its
    // entry pointer null and does nothing.
    entry.onFocusLost = close;

    owner.addAndMakeVisible (entry);
    entry.setBounds (bounds);

    // JUCE can give keyboard focus only to a component that is on screen.
    if (owner.isShowing())
        entry.grabKeyboardFocus();
}

void closeValueEntry (std::unique_ptr<ValueEntry>& holder, juce::Component& owner)
{
    // Only the entry this close was asked for: a newer one opened on the same holder
    // before the call runs stays.
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);
    juce::Component::SafePointer<ValueEntry> entry (holder.get());
    auto* holderAddress = &holder;

    juce::MessageManager::callAsync ([safeOwner, entry, holderAddress]
    {
        if (safeOwner != nullptr && entry != nullptr && holderAddress->get() == entry.getComponent())
            holderAddress->reset();
    });
}
} // namespace trov::ui
