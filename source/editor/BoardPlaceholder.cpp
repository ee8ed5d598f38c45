/*
 * Draws the fixed design surface and keeps it in step with the shared palette. The constructor
 * loads the saved colours and starts a timer; each tick compares the palette change counter with
 * the last value seen, refreshes the look and repaints on a difference, then calls the owner's
 * hook if one is set. The colour panel lies on top, hidden at first; its close request is answered
 * here by hiding it, which makes the panel save pending edits.
 */
#include "BoardPlaceholder.h"

#include "LookAndFeel.h"
#include "Logo.h"
#include "Palette.h"
#include "PaletteStorage.h"
#include "ParentEditor.h"

#include <cmath>

BoardPlaceholder::BoardPlaceholder (ZemblorAudioProcessor& p) : processor (p)
{
    setSize (designWidth, designHeight);
    setWantsKeyboardFocus (false);

    // Opening an editor picks up colours saved by another window or the other deliverable.
    trov::ui::loadColours();

    colourPanel.onClose = [this] { colourPanel.setVisible (false); };
    // Half of the 1278 px width is 639, so x = 339 centres the 600 px panel.
    colourPanel.setBounds (339, 70, 600, 380);
    addChildComponent (colourPanel);

    startTimer (33);
}

BoardPlaceholder::~BoardPlaceholder()
{
    stopTimer();
}

void BoardPlaceholder::refreshFromProcessor()
{
    juce::ignoreUnused (processor);
    repaint();
}

void BoardPlaceholder::mouseDown (const juce::MouseEvent&)
{
    if (auto* editor = findParentEditor (this))
        editor->grabKeyboardFocus();
}

void BoardPlaceholder::timerCallback()
{
    // The counter starts at 0 and lastPaletteChange at -1, so the first tick already copies the
    // loaded colours into the look.
    if (const int change = trov::ui::paletteChangeCount.load(); change != lastPaletteChange)
    {
        lastPaletteChange = change;

        if (auto* look = dynamic_cast<trov::ui::LookAndFeel*> (&getLookAndFeel()))
            look->applyColourScheme();

        // The look must hold the new colours before the components are told to read them again.
        sendLookAndFeelChange();
        repaint();
    }

    if (onTimerTick)
        onTimerTick();
}

void BoardPlaceholder::paint (juce::Graphics& g)
{
    using namespace trov::ui;

    g.fillAll (palette::background);

    g.setColour (palette::headerFill);
    g.fillRect (0, 0, designWidth, 50);
    g.setColour (palette::outline);
    g.fillRect (0, 49, designWidth, 1);

    const juce::Font nameFont (24.0f, juce::Font::bold);
    const int nameWidth = (int) std::ceil (nameFont.getStringWidthFloat ("Zemblor"));
    g.setColour (palette::text);
    g.setFont (nameFont);
    g.drawText ("Zemblor", juce::Rectangle<int> (16, 0, nameWidth + 14, 50), juce::Justification::centredLeft, false);

    // The name starts at x = 16, so a logo at its width + 30 leaves a gap of 14 px.
    drawLogo (g, { (float) nameWidth + 30.0f, 12.2f, 80.0f, 26.0f }, 12.0f, juce::Justification::centredLeft);

    // The morph and macro strip and the bottom strip, empty for now.
    for (const auto strip : { juce::Rectangle<float> (16.0f, 428.0f, 1246.0f, 88.0f),
                              juce::Rectangle<float> (16.0f, 524.0f, 1246.0f, 84.0f) })
    {
        g.setColour (palette::panelFill);
        g.fillRoundedRectangle (strip, 8.0f);
        g.setColour (palette::outline);
        g.drawRoundedRectangle (strip.translated (0.5f, 0.5f).withTrimmedRight (1.0f).withTrimmedBottom (1.0f), 8.0f, 1.0f);
    }
}
