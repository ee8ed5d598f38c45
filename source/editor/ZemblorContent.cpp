/*
 * Builds the board's controls, wires them to the processor, lays them out in fixed design
 * coordinates and paints what lies behind them. Controls act through callbacks: a click changes
 * the processor or opens a layer, and refreshFromProcessor then brings the visible state back in
 * line. A 33 ms timer picks up changes that come from elsewhere, such as peaks, latency and the
 * palette. The members draggedSlot and dropSlot link the slot drag to layout and painting, and
 * both are -1 while no drag runs. Several rectangles in resized and paint must agree with the
 * areas that the refresh code repaints.
 */
#include "ZemblorContent.h"

#include "BoardStatusText.h"
#include "Logo.h"
#include "PaletteStorage.h"
#include "ParentEditor.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/ControlHelpers.h"

#include <cmath>

namespace
{
using namespace trov::ui;

// Reads the peak without resetting it. The timer clears the peaks after the meters have updated,
// so a reset here would hide the level from other readers in the same tick.
float peakLevel (const std::atomic<float>& peak)
{
    return ZemblorContent::meterLevel (peak.load());
}
} // namespace

// Members are constructed in the header's declaration order, whatever the order of this list. The
// body then adds the controls, puts the hidden layers on top of them, and sets the size and starts
// the timer last, since both resized and the timer callback walk the finished arrays.
ZemblorContent::ZemblorContent (ZemblorAudioProcessor& p)
    : processor (p),
      inputKnob (p, trov::ParamIndex::input, "Input"),
      lowKeepKnob (p, trov::ParamIndex::lowKeep, "Low Keep"),
      gateKnob (p, trov::ParamIndex::gate, "Gate"),
      mixKnob (p, trov::ParamIndex::mix, "Mix"),
      outputKnob (p, trov::ParamIndex::output, "Output"),
      limiterToggle (p, trov::ParamIndex::limiter, "Limiter"),
      dcBlockToggle (p, trov::ParamIndex::dcBlock, "DC Block"),
      bypassToggle (p, trov::ParamIndex::bypass, "Bypass"),
      detailPanel (p),
      morphStrip (p),
      overlay (p),
      inputMeter ([&p] { return peakLevel (p.inputPeak); }, 48.0f),
      outputMeter ([&p] { return peakLevel (p.outputPeak); }, 48.0f),
      oversamplingBox (p)
{
    // Opening an editor picks up colours saved by another window or the other deliverable.
    loadColours();
    // Count and snapshot are taken after loadColours, so the loaded colours are the baseline. The
    // timer compares against this count, and applyPalette searches the components for the colours
    // held in this snapshot.
    paletteCountSeen = paletteChangeCount.load();
    paletteSnapshot = takePaletteSnapshot();

    colourPanel.onClose = [this] { hideColourPanel(); };

    // The array owns the panels, and their index is the slot number. Their callbacks capture this,
    // which is sound because the panels are members and go with the board. The false passed at the
    // end of a drag means dropped, not cancelled.
    for (int i = 0; i < trov::slotCount; ++i)
    {
        auto* panel = slotPanels.add (new SlotPanel (p, i));
        panel->onDragStart = [this] (SlotPanel& dragged, int x) { beginSlotDrag (dragged, x); };
        panel->onDrag = [this] (SlotPanel& dragged, int x) { continueSlotDrag (dragged, x); };
        panel->onDragEnd = [this] (SlotPanel&) { finishSlotDrag (false); };
        panel->onDetails = [this] (int slot) { openSlotDetails (slot); };
        panel->onMessage = [this] (const juce::String& title, const juce::String& text) { showPresetMessage (title, text); };
        addAndMakeVisible (panel);
    }

    // There is one meter fewer than there are slots, because each sits in a gap. Meter k reads
    // slotPeak[k], so k = 0 shows the level between the slots that the tooltip calls 1 and 2. The
    // lambda copies k because it runs long after the loop has ended.
    for (int k = 0; k < trov::slotCount - 1; ++k)
    {
        auto* meter = slotMeters.add (new Meter ([&p, k] { return peakLevel (p.slotPeak[(size_t) k]); }, 48.0f));
        meter->setTooltip ("The level leaving slot " + juce::String (k + 1) + ", into slot " + juce::String (k + 2)
                           + "; red at 0 dB. An empty slot, or one that is off, shows what passes through");
        addAndMakeVisible (meter);
    }

    inputMeter.setTooltip ("The level going into the first slot (after Input); red at 0 dB");
    outputMeter.setTooltip ("The level leaving the board (after Output); red at 0 dB");

    for (auto* toggle : { &dcBlockToggle, &limiterToggle })
    {
        // For the limiter this is the same green at 0.85 that the timer computes while nothing is
        // being limited; the timer swaps it for the alert colour during gain reduction and sets a
        // colour only when it differs.
        toggle->setColour (juce::TextButton::buttonOnColourId, palette::green.withAlpha (0.85f));
        toggle->setColour (juce::TextButton::textColourOnId, palette::textOnAccent);
    }

    bypassToggle.setColour (juce::TextButton::buttonOnColourId, palette::alert.withAlpha (0.9f));
    bypassToggle.setColour (juce::TextButton::textColourOnId, juce::Colours::white);

    prevPresetButton.setTooltip ("Previous preset in the presets folder");
    nextPresetButton.setTooltip ("Next preset in the presets folder");
    presetsButton.setTooltip ("Save and load presets: the whole board (pedals, their order, every knob and footswitch)");
    undoButton.setTooltip ("Undo the last change (Cmd+Z)");
    redoButton.setTooltip ("Redo (Shift+Cmd+Z)");
    optionsButton.setTooltip ("Options: the window size, tooltips and the colours");

    // Label colours are set from the palette exactly, because applyPalette recognises a colour to
    // replace by equality with the old snapshot. A modified shade would not be matched and would
    // stay as it is after a palette change.
    styleLabel (presetLabel, 13.0f, (int) palette::text.getARGB(), juce::Justification::centred);
    presetLabel.setColour (juce::Label::backgroundColourId, palette::controlFill);
    // The label takes the clicks itself and its children do not, so a press reaches mouseDown with
    // presetLabel as its event component.
    presetLabel.setInterceptsMouseClicks (true, false);
    presetLabel.setTooltip ("The current preset. Click for the presets menu");

    oversamplingLabel.setText ("Oversampling", juce::dontSendNotification);
    styleLabel (oversamplingLabel, 12.0f, (int) palette::dimText.getARGB(), juce::Justification::centredRight);

    morphA.setTitle ("Morph A");
    morphA.setTooltip ("Click: the strip goes to A. Alt-click: store the board as it sounds now as A (it flashes). Right-click: the "
                       "menu. Then change what you like and store B the same way");
    morphB.setTitle ("Morph B");
    morphB.setTooltip ("Click: the strip goes to B. Alt-click: store the board as it sounds now as B (it flashes). Right-click: the "
                       "menu");
    assignButton.setTooltip ("Shows what the morph strip moves, and lets you set each control's range by hand");
    absoluteButton.setTooltip ("Absolute: A and B are two whole settings of the board. Moving the strip pulls every control, from "
                               "wherever it is now, towards the end you move to, and the ends are exactly A and B, whatever the "
                               "knobs and macros did in between. Off: the strip adds its ranges on top of the knobs");

    for (auto* child : std::initializer_list<juce::Component*> {
             &inputKnob, &lowKeepKnob, &gateKnob, &mixKnob, &outputKnob, &limiterToggle, &dcBlockToggle, &inputMeter, &outputMeter,
             &optionsButton, &undoButton, &redoButton, &presetsButton, &prevPresetButton, &nextPresetButton, &presetLabel,
             &oversamplingBox, &oversamplingLabel, &bypassToggle, &morphStrip, &morphA, &morphB, &assignButton, &absoluteButton })
        addAndMakeVisible (child);

    optionsButton.onClick = [this] {
        if (onOptionsMenu)
            onOptionsMenu (optionsButton);
    };
    // The refresh follows at once so that the button states and the preset name do not wait for
    // the next tick. Redo works the same way.
    undoButton.onClick = [this] {
        processor.undo();
        refreshFromProcessor();
    };
    redoButton.onClick = [this] {
        processor.redo();
        refreshFromProcessor();
    };
    presetsButton.onClick = [this] { togglePresetsMenu(); };
    prevPresetButton.onClick = [this] { browsePreset (-1); };
    nextPresetButton.onClick = [this] { browsePreset (1); };

    // The strip runs from 0 at A to 1 at B. No refresh is needed here, as the next tick updates
    // the strip.
    morphA.onClick = [this] { processor.setMorph (0.0f); };
    morphB.onClick = [this] { processor.setMorph (1.0f); };
    morphA.onAltClick = [this] { storeMorphEnd (0); };
    morphB.onAltClick = [this] { storeMorphEnd (1); };
    morphA.onRightClick = [this] { showMenuAt (buildMorphMenu (0), morphA); };
    morphB.onRightClick = [this] { showMenuAt (buildMorphMenu (1), morphB); };
    // End -1 asks for the strip's menu, which belongs to neither A nor B.
    morphStrip.onRightClick = [this] { showMenuAt (buildMorphMenu (-1), morphStrip); };
    // Turning absolute mode on also makes the refresh close a morph overlay that is open and
    // disable the Assign button, since toggleAssignOverlay refuses source 0 in that mode.
    absoluteButton.onClick = [this] {
        processor.setAbsoluteMorph (! processor.absoluteMorph.load());
        refreshFromProcessor();
    };
    // Overlay sources are numbered with the morph as 0 and macro i as i + 1, so the third macro (i
    // = 2) is source 3. The same numbers select the colours in sourceColours.
    assignButton.onClick = [this] { toggleAssignOverlay (0); };

    for (int i = 0; i < trov::macroCount; ++i)
    {
        // The macro parameters must have consecutive indices from macro1 on, because the index is
        // computed by adding i.
        auto* knob = macroKnobs.add (new Knob (p, trov::ParamIndex::macro1 + i, p.getMacroName (i)));
        knob->setKnobColour ((int) sourceColours (i + 1).getARGB());
        knob->onTitleClick = [this, i] { beginMacroRename (i); };
        knob->onRightClick = [this, i, knob] { showMenuAt (buildMacroMenu (i), *knob); };
        // The slider is a component of its own inside the knob, so it needs the handler too;
        // otherwise a right-click on the dial would miss the macro menu.
        knob->slider.onRightClick = [this, i, knob] { showMenuAt (buildMacroMenu (i), *knob); };
        addAndMakeVisible (knob);

        auto* plus = macroAssignButtons.add (new juce::TextButton ("+"));
        plus->setTitle ("Assign macro " + juce::String (i + 1));
        plus->setColour (juce::TextButton::textColourOffId, sourceColours (i + 1));
        plus->setTooltip ("Shows what this macro moves, and lets you set each control's range: drag on any control of the board. "
                          "Right-click the macro for its menu");
        plus->onClick = [this, i] { toggleAssignOverlay (i + 1); };
        addAndMakeVisible (plus);
    }

    overlay.onDone = [this] { closeAssignOverlay(); };
    overlay.highlightedComponent = [this]() -> juce::Component* {
        if (! overlay.isVisible())
            return nullptr;

        if (overlay.source == 0)
            return &morphStrip;

        // Undoes the offset of one: source 3 gives macroKnobs[2]. A source outside the macros
        // gives null, meaning no component to highlight.
        return overlay.source >= 1 && overlay.source <= macroKnobs.size() ? macroKnobs[overlay.source - 1] : nullptr;
    };
    overlay.collectTargets = [this] (std::vector<AssignOverlay::Target>& targets) { collectAssignTargets (targets); };

    // The three layers are added hidden and after the controls, so they lie in front of them once
    // shown. The colour panel comes last and is above the other two.
    addChildComponent (detailPanel);
    addChildComponent (overlay);
    addChildComponent (colourPanel);

    // Sees every press on the board, also those on its children.
    addMouseListener (this, true);
    // The size changes from zero here, which calls resized, so the panels, meters, macro knobs and
    // their plus buttons must already exist.
    setSize (designWidth, designHeight);
    refreshFromProcessor();
    startTimer (33);
}

ZemblorContent::~ZemblorContent()
{
    // The timer stops first so that no tick can reach a board that is being taken down.
    stopTimer();
    removeMouseListener (this);

    auto& animator = juce::Desktop::getInstance().getAnimator();

    // The desktop's animator is shared and outlives the board, so slides still under way are ended
    // here. Passing false leaves a panel where it is instead of moving it to its destination.
    for (auto* panel : slotPanels)
        animator.cancelAnimation (panel, false);

    presetFileChooser.reset();
}

juce::Rectangle<int> ZemblorContent::slotBounds (int index)
{
    // Slot 0 starts at x = 16 and slot 2 at 16 + 210 * 2 = 436.
    return { 16 + slotPitch * index, 62, trov::ui::SlotPanel::panelWidth, trov::ui::SlotPanel::panelHeight };
}

void ZemblorContent::resized()
{
    // The dragged panel is left out so that a layout during a drag does not pull it back to its
    // home place.
    for (int i = 0; i < slotPanels.size(); ++i)
        if (i != draggedSlot)
            slotPanels[i]->setBounds (slotBounds (i));

    // Meter k is centred at 219 + 210 * k, the same x that paint uses for the chevron above it.
    for (int k = 0; k < slotMeters.size(); ++k)
        slotMeters[k]->setBounds (216 + slotPitch * k, 217, 6, 72);

    inputKnob.setBounds (40, 524, 60, 84);
    inputMeter.setBounds (110, 536, 8, 56);
    lowKeepKnob.setBounds (150, 524, 60, 84);
    gateKnob.setBounds (226, 524, 60, 84);
    mixKnob.setBounds (609, 524, 60, 84);
    dcBlockToggle.setBounds (960, 553, 78, 26);
    limiterToggle.setBounds (1046, 553, 78, 26);
    outputMeter.setBounds (1160, 536, 8, 56);
    outputKnob.setBounds (1178, 524, 60, 84);

    morphA.setBounds (30, 452, 26, 38);
    // The morph row is chained from left to right: A ends at 56, the strip spans 62 to 352, B
    // spans 358 to 384 and the two buttons 394 to 460. That stays left of the divider at 468,
    // where the area repainted for a morph status change also ends.
    morphStrip.setBounds (morphA.getRight() + 6, 452, 290, 38);
    morphB.setBounds (morphStrip.getRight() + 6, 452, 26, 38);
    assignButton.setBounds (morphB.getRight() + 10, 445, 66, 22);
    absoluteButton.setBounds (assignButton.getX(), 473, 66, 22);

    for (int i = 0; i < macroKnobs.size(); ++i)
    {
        // With a pitch of 97, macro 0 spans 492 to 552, its plus button 556 to 574, and the next
        // knob starts at 589.
        macroKnobs[i]->setBounds (492 + 97 * i, 430, 60, 84);
        macroAssignButtons[i]->setBounds (macroKnobs[i]->getRight() + 4, 462, 18, 18);
    }

    bypassToggle.setBounds (528, 11, 66, 28);
    prevPresetButton.setBounds (610, 11, 24, 28);
    presetLabel.setBounds (634, 11, 170, 28);
    nextPresetButton.setBounds (804, 11, 24, 28);
    presetsButton.setBounds (832, 11, 72, 28);
    undoButton.setBounds (916, 11, 52, 28);
    redoButton.setBounds (972, 11, 52, 28);
    oversamplingLabel.setBounds (1036, 11, 84, 28);
    oversamplingBox.setBounds (1120, 11, 64, 28);
    optionsButton.setBounds (1192, 11, 70, 28);

    // The details page leaves the 50 pixel top bar uncovered, while the assign overlay spans the
    // whole board.
    detailPanel.setBounds (0, 50, designWidth, getHeight() - 50);
    overlay.setBounds (0, 0, designWidth, getHeight());
    colourPanel.setBounds (339, 70, 600, 380);
}

void ZemblorContent::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &presetLabel)
        togglePresetsMenu();

    // Esc and Ctrl+Z reach the editor after any press, while a text field inside it keeps
    // its focus; a click away from an open value entry takes the focus from it, which
    // closes it unchanged.
    if (auto* editor = findParentEditor (this))
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        // With nothing focused, the null pointer is neither the editor nor inside it, so the first
        // half is true and the editor takes the focus; isClickAwayFromValueEntry is then not
        // called.
        if ((focused != editor && ! editor->isParentOf (focused)) || isClickAwayFromValueEntry (focused, event.eventComponent))
            editor->grabKeyboardFocus();
    }
}

void ZemblorContent::showColourPanel()
{
    colourPanel.setVisible (true);
    colourPanel.toFront (false);

    // The panel comes forward without taking the focus, which goes to the editor so that Esc can
    // close the layer. JUCE expects a component to be showing when it grabs the focus, hence the
    // check.
    if (auto* editor = findParentEditor (this); editor != nullptr && editor->isShowing())
        editor->grabKeyboardFocus();
}

void ZemblorContent::hideColourPanel()
{
    // The panel and its coloursChanged flag live on while hidden, so the timer's countdown still
    // saves a change made just before closing.
    colourPanel.setVisible (false);
}

// End 0 is A; for the button, any other value counts as B. The flash starts at full strength and
// the button's own 25 ms timer is started for it, apart from the board's timer.
void ZemblorContent::storeMorphEnd (int end)
{
    processor.storeMorphSnapshot (end);

    auto& button = end == 0 ? morphA : morphB;
    button.flash = 1.0f;
    button.repaint();
    button.startTimer (25);

    refreshFromProcessor();
    // The refresh repaints the morph row only when its status has changed, so the board is
    // repainted here in any case.
    repaint();
}

void ZemblorContent::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);

    g.setColour (palette::headerFill);
    g.fillRect (0, 0, designWidth, 50);
    g.setColour (palette::outline);
    g.fillRect (0, 49, designWidth, 1);

    const juce::Font nameFont (24.0f, juce::Font::bold);
    // The width is rounded up to whole pixels and places the logo: the name starts at 16 and the
    // logo at width + 30, a gap of 14.
    const int nameWidth = (int) std::ceil (nameFont.getStringWidthFloat ("Zemblor"));
    g.setColour (palette::text);
    g.setFont (nameFont);
    g.drawText ("Zemblor", juce::Rectangle<int> (16, 0, nameWidth + 14, 50), juce::Justification::centredLeft, false);
    drawLogo (g, { (float) nameWidth + 30.0f, 12.2f, 80.0f, 26.0f }, 12.0f, juce::Justification::centredLeft);

    if (draggedSlot >= 0 && dropSlot >= 0)
    {
        const auto target = slotBounds (dropSlot).toFloat().reduced (1.0f);
        g.setColour (palette::accent.withAlpha (0.1f));
        g.fillRoundedRectangle (target, 10.0f);

        juce::Path outline, dashed;
        outline.addRoundedRectangle (target, 10.0f);
        const float dashes[] { 7.0f, 5.0f };
        // createDashedStroke returns the outline of the dashes (7 on, 5 off) as a shape, so the
        // result is filled, not stroked.
        juce::PathStrokeType (1.6f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (palette::accent);
        g.fillPath (dashed);
    }

    g.setColour (palette::faintText);

    // Starts at 1 because a chevron stands before each panel but the first: i = 1 gives a centre
    // of 219, in the gap after slot 0.
    for (int i = 1; i < slotPanels.size(); ++i)
    {
        const float c = (float) (slotPitch * (i - 1) + 219);
        juce::Path chevron;
        chevron.startNewSubPath (c - 3.0f, 193.0f);
        chevron.lineTo (c + 3.0f, 199.0f);
        chevron.lineTo (c - 3.0f, 205.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto drawPanel = [&g] (juce::Rectangle<float> area) {
        g.setColour (palette::panelFill);
        g.fillRoundedRectangle (area, 8.0f);
        g.setColour (palette::outline);
        // Shifting by half a pixel and trimming one puts the line's centre on pixel centres: an
        // area from 16 to 1262 is stroked from 16.5 to 1261.5, so the 1 pixel border is sharp and
        // stays inside the fill.
        g.drawRoundedRectangle (area.translated (0.5f, 0.5f).withTrimmedRight (1.0f).withTrimmedBottom (1.0f), 8.0f, 1.0f);
    };

    drawPanel ({ 16.0f, 428.0f, 1246.0f, 88.0f });
    g.setColour (palette::outline);
    g.fillRect (468, 438, 1, 68);

    g.setColour (palette::dimText);
    g.setFont (juce::Font (10.5f, juce::Font::bold));
    g.drawText ("MORPH", juce::Rectangle<int> (30, 433, 80, 14), juce::Justification::centredLeft, false);

    g.setColour (palette::faintText.interpolatedWith (palette::dimText, 0.5f));
    g.setFont (juce::Font (10.5f));
    // The status is read afresh at painting time; refreshFromProcessor keeps its own copy just to
    // decide when to repaint this row.
    g.drawText (morphStatusText (readMorphStatus (processor)),
                juce::Rectangle<int> (morphStrip.getX(), morphStrip.getBottom() + 3, morphStrip.getWidth(), 14),
                juce::Justification::centred, false);

    drawPanel ({ 16.0f, 524.0f, 1246.0f, 84.0f });

    g.setColour (palette::faintText);
    g.setFont (juce::Font (10.0f));
    g.drawText ("IN", juce::Rectangle<int> (inputMeter.getX() - 6, inputMeter.getBottom() + 1, inputMeter.getWidth() + 12, 11),
                juce::Justification::centred, false);
    g.drawText ("OUT", juce::Rectangle<int> (outputMeter.getX() - 8, outputMeter.getBottom() + 1, outputMeter.getWidth() + 16, 11),
                juce::Justification::centred, false);

    g.setFont (juce::Font (11.0f));
    // The timer repaints exactly this rectangle when the latency changes, so the two must be moved
    // together or old text would stay on screen.
    g.drawText (latencyText (processor.getLatencySamples(), processor.getSampleRate()), juce::Rectangle<int> (752, 524, 190, 84),
                juce::Justification::centredRight, false);
}
