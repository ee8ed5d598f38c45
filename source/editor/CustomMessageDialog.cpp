/*
 * Builds, draws and removes the message box. showMessageDialog creates it on the heap, lays it
 * over the parent and brings it to the front; the OK button then leads to dismiss, which hides it
 * at once and deletes it in a later message. paint and resized each work out the centred panel
 * from the same sizes, so a change to one needs the other.
 */
#include "CustomMessageDialog.h"

CustomMessageDialog::CustomMessageDialog (const juce::String& titleText, const juce::String& messageBody)
    : title (titleText), message (messageBody)
{
    addAndMakeVisible (titleLabel);
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font (20.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);

    addAndMakeVisible (messageText);
    // Lines break only where the message has line breaks; a longer line is cut.
    messageText.setMultiLine (true, false);
    messageText.setReadOnly (true);
    messageText.setCaretVisible (false);
    messageText.setScrollbarsShown (false);
    // A JUCE text editor applies a new font to text added afterwards, so this comes before
    // setText.
    messageText.setFont (juce::Font (14.0f));
    messageText.setJustification (juce::Justification::centred);
    messageText.setText (message, false);
    messageText.setColour (juce::TextEditor::textColourId, juce::Colours::white.withAlpha ((juce::uint8) 230));
    messageText.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    messageText.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    messageText.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);

    addAndMakeVisible (okButton);
    okButton.setButtonText ("OK");
    okButton.onClick = [this] { dismiss(); };
}

CustomMessageDialog::~CustomMessageDialog() = default;

void CustomMessageDialog::dismiss()
{
    // The deletion must be posted only once, even if OK fires again before the message arrives.
    if (dismissed)
        return;

    dismissed = true;
    setVisible (false);

    // dismiss runs inside the button's own onClick, so deleting the dialog here would destroy the
    // button and the running lambda. The SafePointer turns null if the parent deletes the dialog
    // before the message is handled, which prevents a second delete.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<CustomMessageDialog> (this)]
    {
        if (auto* dialog = safeThis.getComponent())
        {
            if (auto* parent = dialog->getParentComponent())
                parent->removeChildComponent (dialog);

            delete dialog;
        }
    });
}

void CustomMessageDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 178));

    // In a 1278 x 620 editor the panel starts at 439, 210, and the 360 wide text column starts at
    // 459, leaving 20 px on either side.
    const juce::Rectangle<float> panel ((float) (getWidth() / 2 - panelWidth / 2), (float) (getHeight() / 2 - panelHeight / 2),
                                        (float) panelWidth, (float) panelHeight);
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (0xff4a4a4a));
    g.drawRoundedRectangle (panel, 10.0f, 2.0f);
}

void CustomMessageDialog::resized()
{
    // The children sit at fixed offsets from the panel's top. The button ends 190 px down, so a
    // panelHeight below that would leave it hanging out of the panel.
    const int top = getHeight() / 2 - panelHeight / 2;
    const int column = getWidth() / 2 - 180;

    titleLabel.setBounds (column, top + 20, 360, 40);
    messageText.setBounds (column, top + 70, 360, 80);
    okButton.setBounds (getWidth() / 2 - 50, top + 150, 100, 40);
}

void showMessageDialog (juce::Component& parent, const juce::String& title, const juce::String& message)
{
    auto* dialog = new CustomMessageDialog (title, message);
    parent.addAndMakeVisible (dialog);
    dialog->setBounds (parent.getLocalBounds());
    dialog->toFront (true);
}
