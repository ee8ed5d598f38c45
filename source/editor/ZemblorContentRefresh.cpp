// The board view's 33 ms refresh: the palette, every control, the meters, the top bar,
// the macros and the morph status, polled from the processor.

#include "ZemblorContent.h"

#include "BoardStatusText.h"
#include "LookAndFeel.h"
#include "PaletteStorage.h"
#include "ParentEditor.h"
#include "processor/Modulation.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

#include <array>
#include <cmath>

namespace
{
using namespace trov::ui;

const juce::Colour morphColour { 0xffd6ecffu };

// The snapshot in the order in which a re-colouring pass searches it.
std::array<juce::Colour, 13> inSearchOrder (const PaletteSnapshot& s)
{
    return { s.background, s.panel, s.headerFill, s.panelFill, s.controlFill, s.outline, s.trackFill,
             s.knobFill, s.text, s.dimText, s.faintText, s.menuFill, s.tooltipFill };
}

// Replaces every explicitly set colour that came from the old palette by the new
// palette's colour at the same place (the first match wins), in the component and then
// in all its descendants.
void remapComponentColours (juce::Component& component, const std::array<juce::Colour, 13>& before,
                            const std::array<juce::Colour, 13>& after)
{
    static constexpr int colourIds[] { juce::Label::textColourId,        juce::Label::backgroundColourId,
                                       juce::Label::outlineColourId,     juce::TextButton::buttonColourId,
                                       juce::TextButton::textColourOffId, juce::ComboBox::backgroundColourId,
                                       juce::ComboBox::textColourId,     juce::ComboBox::outlineColourId };

    for (const int id : colourIds)
    {
        if (! component.isColourSpecified (id))
            continue;

        const auto current = component.findColour (id);

        for (size_t i = 0; i < before.size(); ++i)
        {
            if (current == before[i])
            {
                component.setColour (id, after[i]);
                break;
            }
        }
    }

    for (auto* child : component.getChildren())
        remapComponentColours (*child, before, after);
}
} // namespace

float ZemblorContent::meterLevel (float peak)
{
    return peak <= 1.0e-6f ? -120.0f : 20.0f * std::log10 (peak);
}

void ZemblorContent::timerCallback()
{
    if (const int change = paletteChangeCount.load(); change != paletteCountSeen)
    {
        paletteCountSeen = change;
        paletteSaveCountdown = 15;
        applyPalette();
    }
    else if (paletteSaveCountdown > 0 && --paletteSaveCountdown == 0)
    {
        // Only the board whose colour panel made the change writes the colours.
        if (colourPanel.coloursChanged)
            saveColours();

        colourPanel.coloursChanged = false;
    }

    for (auto* panel : slotPanels)
        panel->refresh();

    for (auto* knob : { &inputKnob, &lowKeepKnob, &gateKnob, &mixKnob, &outputKnob })
        knob->refresh();

    morphStrip.update();

    for (auto* knob : macroKnobs)
        knob->refresh();

    const bool limiterOn = processor.rawValues[(size_t) trov::ParamIndex::limiter]->load() > 0.5f;
    const bool limiting = limiterOn && processor.limiterReduction.load() > 0.05f;
    const auto limiterColour = (limiting ? palette::alert : palette::green).withAlpha (0.85f);

    if (limiterToggle.findColour (juce::TextButton::buttonOnColourId) != limiterColour)
    {
        limiterToggle.setColour (juce::TextButton::buttonOnColourId, limiterColour);
        limiterToggle.repaint();
    }

    gateKnob.setKnobColour ((int) (processor.gateOpen.load() ? palette::accent : palette::faintText).getARGB());

    if (onTimerTick)
        onTimerTick();

    inputMeter.update();
    outputMeter.update();

    for (auto* meter : slotMeters)
        meter->update();

    detailPanel.refresh();

    if (overlay.isVisible())
    {
        overlay.refreshTargets();
        overlay.repaint();
    }

    // Every reader of the peaks has run: each tick shows the largest value since the last.
    processor.inputPeak.exchange (0.0f);
    processor.outputPeak.exchange (0.0f);

    for (auto& peak : processor.slotPeak)
        peak.exchange (0.0f);

    for (auto& reduction : processor.slotReduction)
        reduction.exchange (0.0f);

    refreshFromProcessor();

    if (const int latency = processor.getLatencySamples(); latency != lastLatency)
    {
        lastLatency = latency;
        repaint (752, 524, 190, 84);
    }
}

void ZemblorContent::refreshFromProcessor()
{
    if (processor.history != nullptr)
    {
        undoButton.setEnabled (processor.history->undoManager.canUndo());
        redoButton.setEnabled (processor.history->undoManager.canRedo());
    }

    const auto presetText = processor.presetName.isEmpty() ? juce::String ("No preset") : processor.presetName;

    if (presetLabel.getText() != presetText)
        presetLabel.setText (presetText, juce::dontSendNotification);

    // Ranges drawn for the morph in absolute mode would be ignored and later overwritten.
    if (overlay.isVisible() && overlay.source == trov::morphSource && processor.absoluteMorph.load())
        overlay.close();

    const int activeSource = overlay.isVisible() ? overlay.source : -1;

    const auto showToggled = [] (juce::Button& button, bool on, juce::Colour onColour) {
        if (button.getToggleState() == on)
            return;

        button.setColour (juce::TextButton::buttonOnColourId, onColour);
        button.setColour (juce::TextButton::textColourOnId, palette::textOnAccent);
        button.setToggleState (on, juce::dontSendNotification);
    };

    for (int i = 0; i < macroKnobs.size(); ++i)
    {
        macroKnobs[i]->setLabel (processor.getMacroName (i));
        showToggled (*macroAssignButtons[i], activeSource == i + 1, sourceColours (i + 1));
    }

    const bool absolute = processor.absoluteMorph.load();
    showToggled (assignButton, activeSource == 0, morphColour);
    showToggled (absoluteButton, absolute, morphColour);
    assignButton.setEnabled (! absolute);

    const auto status = readMorphStatus (processor);

    if (status != shownMorphStatus)
    {
        shownMorphStatus = status;
        repaint (16, 428, 452, 88);
    }
}

void ZemblorContent::applyPalette()
{
    const auto fresh = takePaletteSnapshot();
    remapComponentColours (*this, inSearchOrder (paletteSnapshot), inSearchOrder (fresh));
    paletteSnapshot = fresh;

    // Colours only: a re-colouring is no model change, so an open name field stays.
    for (auto* panel : slotPanels)
        panel->reapplyPedalColours();

    if (auto* editor = findParentEditor (this))
    {
        if (auto* look = dynamic_cast<trov::ui::LookAndFeel*> (&editor->getLookAndFeel()))
            look->applyColourScheme();

        editor->sendLookAndFeelChange();
        editor->repaint();
    }
    else
    {
        repaint();
    }
}
