/*
 * Turns the user's colour choice into a palette change. Two radio buttons pick the target, the
 * selector shows that target's current colour, and an edit goes through changeListenerCallback
 * into recomputePalette, followed by a bump of the counter that tells the views to re-colour.
 * Edits only set coloursChanged; hiding the panel saves them, whereas a reset saves at once. The
 * code itself updates the selector through selectTarget, which keeps such updates from being taken
 * for user edits.
 */
#include "ColourPanel.h"

#include "Palette.h"
#include "PaletteStorage.h"

namespace trov::ui
{
namespace
{
constexpr int targetRadioGroup = 3073;

struct TargetRow
{
    const char* name;
    const char* tooltip;
};

// The row order must match targetColour and the branch in changeListenerCallback. A third row
// would also need a longer loop in the constructor and a wider clamp in selectTarget.
constexpr TargetRow targetRows[] {
    { "Background", "The background of the window, between the panels" },
    { "Panels", "The panels: the header, the slots and the board strip (their shades and the knobs follow it)" },
};

juce::Colour targetColour (int index)
{
    return index == 0 ? palette::background : palette::panel;
}
} // namespace

ColourPanel::ColourPanel()
{
    for (int i = 0; i < 2; ++i)
    {
        auto* button = targetButtons.add (new juce::TextButton (targetRows[i].name));
        button->setRadioGroupId (targetRadioGroup);
        button->setClickingTogglesState (true);
        button->setTooltip (targetRows[i].tooltip);
        button->onClick = [this, i] { selectTarget (i); };
        addAndMakeVisible (button);
    }

    selector.setColour (juce::ColourSelector::backgroundColourId, juce::Colours::transparentBlack);
    selector.addChangeListener (this);
    addAndMakeVisible (selector);

    resetButton.setTooltip ("Back to the original colours");
    resetButton.onClick = [this] { resetToDefaults(); };
    closeButton.setTooltip ("Close (Esc)");
    closeButton.onClick = [this]
    {
        // Calling an empty std::function throws, so the button does nothing until an owner sets
        // onClose.
        if (onClose)
            onClose();
    };
    addAndMakeVisible (resetButton);
    addAndMakeVisible (closeButton);

    selectTarget (0);
}

ColourPanel::~ColourPanel()
{
    selector.removeChangeListener (this);
}

void ColourPanel::selectTarget (int index)
{
    target = juce::jlimit (0, 1, index);
    // Silent, so onClick does not call back into this function; the radio group switches the other
    // button off.
    targetButtons[target]->setToggleState (true, juce::dontSendNotification);

    // Holds back changeListenerCallback until this function returns, then restores the former
    // value.
    const juce::ScopedValueSetter<bool> quiet (ignoreCallbacks, true);
    selector.setCurrentColour (targetColour (target), juce::dontSendNotification);
    repaint();
}

void ColourPanel::resetToDefaults()
{
    recomputePalette (palette::defaultBackground, palette::defaultPanel);
    // Bumped after the palette is complete, so a view that sees the new count reads the new
    // colours. The selectTarget call below then brings the selector in line.
    ++paletteChangeCount;
    saveColours();
    selectTarget (target);
}

void ColourPanel::visibilityChanged()
{
    if (isVisible())
    {
        // Another window may have changed the palette while this panel was hidden.
        selectTarget (target);
        return;
    }

    if (coloursChanged)
        saveColours();

    coloursChanged = false;
}

void ColourPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (ignoreCallbacks)
        return;

    const auto chosen = selector.getCurrentColour().withAlpha ((juce::uint8) 0xff);

    // Only the edited colour changes; the other is passed back in because recomputePalette sets
    // both.
    if (target == 0)
        recomputePalette (chosen, palette::panel);
    else
        recomputePalette (palette::background, chosen);

    ++paletteChangeCount;
    coloursChanged = true;
    repaint();
}

void ColourPanel::resized()
{
    auto inner = getLocalBounds().reduced (20, 14);

    auto bottomRow = inner.removeFromBottom (28);
    closeButton.setBounds (bottomRow.removeFromRight (80));
    bottomRow.removeFromRight (8);
    resetButton.setBounds (bottomRow.removeFromRight (120));

    inner.removeFromTop (30); // title row, painted

    auto column = inner.removeFromLeft (200);

    for (auto* button : targetButtons)
    {
        // At 600 x 380 the buttons land at y = 44 and 84, which leaves y = 124 free for the note
        // drawn in paint. That note has fixed coordinates, so it must be moved along with the
        // buttons.
        button->setBounds (column.getX(), column.getY(), 160, 30);
        column.removeFromTop (40);
    }

    selector.setBounds (inner.withTrimmedBottom (8));
}

void ColourPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    constexpr float corner = 10.0f;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
    g.fillRoundedRectangle (bounds.translated (0.0f, 3.0f), corner);

    g.setColour (palette::controlFill);
    g.fillRoundedRectangle (bounds, corner);

    g.setColour (palette::outline);
    g.drawRoundedRectangle (juce::Rectangle<float> (0.5f, 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f),
                                                    std::max (bounds.getHeight() - 1.0f, 0.0f)),
                            corner, 1.0f);

    g.setColour (palette::text);
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.drawText ("Colours", juce::Rectangle<int> (20, 14, 200, 24), juce::Justification::centredLeft, false);

    g.setColour (palette::faintText);
    g.setFont (juce::Font (11.0f));
    g.drawFittedText ("Kept for every session and every Zemblor window on this computer.",
                      juce::Rectangle<int> (20, 124, 190, 40), juce::Justification::topLeft, 3);

    for (int i = 0; i < targetButtons.size(); ++i)
    {
        const auto buttonBounds = targetButtons[i]->getBounds();
        // Follows the button's real bounds: a right edge of 180 puts the swatch at x = 188 to 212,
        // clear of the selector at 220.
        const auto swatch = juce::Rectangle<int> (buttonBounds.getRight() + 8, buttonBounds.getY() + 3, 24,
                                                  buttonBounds.getHeight() - 6).toFloat();
        g.setColour (targetColour (i));
        g.fillRoundedRectangle (swatch, 4.0f);
        g.setColour (palette::dimText);
        g.drawRoundedRectangle (swatch, 4.0f, 1.0f);
    }
}
} // namespace trov::ui
