/*
 * Builds one slot's controls and keeps them in step with the processor by polling. The refresh
 * method compares the slot's type, on state and preset name with the last shown values and redoes
 * labels, colours and visibility only where they differ. The arrow buttons change the processor
 * first and then refresh, so the panel never edits its own shown state directly. Mouse drags on
 * the name button and on bare panel areas meet in one handler, which turns them into start, move
 * and end callbacks for the owner.
 */
#include "SlotPanel.h"

#include "SlotControlTooltip.h"
#include "catalogue/PedalDisplayName.h"
#include "catalogue/PedalInfo.h"
#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"

namespace trov::ui
{
namespace
{
using namespace trov::ParamIndex;

// Forces the index into the valid range: -1 becomes 0 and anything past the end becomes slotCount
// - 1. The parameter lookups and per-slot array reads in this class index with the result
// unchecked.
int clampedSlot (int slot)
{
    return juce::jlimit (0, trov::slotCount - 1, slot);
}
} // namespace

SlotPanel::NameButton::NameButton (SlotPanel& owner) : panel (owner) {}

SlotPanel::NameButton::~NameButton() = default;

// Once the panel has taken the drag, the base class no longer sees the movement.
void SlotPanel::NameButton::mouseDrag (const juce::MouseEvent& event)
{
    // Below the threshold the button stays pressed, as any button does.
    if (! panel.handleDrag (event))
        juce::TextButton::mouseDrag (event);
}

void SlotPanel::NameButton::mouseUp (const juce::MouseEvent& event)
{
    // The flag is the panel's, so it tells whether this press ever passed the drag threshold, even
    // if the mouse has since come back to where it started.
    if (panel.dragging)
    {
        // A release after a drag is no click: no pedal menu.
        panel.endDrag();
        // The base mouseUp, which would release the button and fire onClick, is skipped, so the
        // pressed look has to be cleared by hand. This touches the button after onDragEnd has run,
        // so that callback must not delete the panel.
        setState (juce::Button::buttonNormal);
        return;
    }

    juce::TextButton::mouseUp (event);
}

// The initialisers use the clamped member slot, not the raw slotIndex, so every child is bound to
// the same valid slot. The reduction reader holds the processor by reference and the slot by
// value, so the processor must outlive the panel.
SlotPanel::SlotPanel (ZemblorAudioProcessor& p, int slotIndex)
    : processor (&p),
      slot (clampedSlot (slotIndex)),
      driveKnob (p, slotParam (slot, slotDrive), "Drive"),
      characterKnob (p, slotParam (slot, slotChar), "Character"),
      levelKnob (p, slotParam (slot, slotLevel), "Level"),
      bandSlider (p, slotParam (slot, slotHp), slotParam (slot, slotLp)),
      mixSlider (p, slotParam (slot, slotMix), "MIX"),
      reductionBar ([&p, s = slot] { return p.slotReduction[(size_t) s].load(); }, false),
      footswitch (p, slotParam (slot, slotOn)),
      pedalColour (palette::faintText)
{
    nameButton.setTitle (trov::paramSpecs[(size_t) slotParam (slot, slotType)].name);
    nameButton.setTooltip (slotControlTooltip (0));
    nameButton.onClick = [this] { showPedalMenu(); };

    footswitch.setTooltip (slotControlTooltip (1));

    // Everything is made visible here, whatever the slot holds; the refresh at the end of the
    // constructor then hides what an empty slot does not offer.
    for (auto* child : std::initializer_list<juce::Component*> { &nameButton, &driveKnob, &characterKnob, &levelKnob, &bandSlider,
                                                                 &mixSlider, &reductionBar, &detailsButton, &previousPedalButton,
                                                                 &nextPedalButton, &previousPedalPresetButton,
                                                                 &nextPedalPresetButton, &pedalPresetButton, &footswitch })
        addAndMakeVisible (child);

    previousPedalButton.setTooltip ("The pedal before this one in the list");
    previousPedalButton.setTitle ("Previous pedal");
    // Refreshing at once shows the new pedal without waiting for the board's next tick.
    previousPedalButton.onClick = [this] {
        processor->stepSlotType (slot, -1);
        refresh();
    };
    nextPedalButton.setTooltip ("The next pedal in the list");
    nextPedalButton.setTitle ("Next pedal");
    nextPedalButton.onClick = [this] {
        processor->stepSlotType (slot, 1);
        refresh();
    };

    previousPedalPresetButton.setTooltip ("This pedal's previous preset");
    previousPedalPresetButton.setTitle ("Previous pedal preset");
    previousPedalPresetButton.onClick = [this] { stepPreset (-1); };
    nextPedalPresetButton.setTooltip ("This pedal's next preset");
    nextPedalPresetButton.setTitle ("Next pedal preset");
    nextPedalPresetButton.onClick = [this] { stepPreset (1); };

    pedalPresetButton.setTooltip ("This pedal's presets: its knobs, band, MIX and details-page controls. Click to choose one, or to "
                                  "save, rename or delete your own");
    pedalPresetButton.setTitle ("Pedal preset");
    pedalPresetButton.onClick = [this] { showPresetMenu(); };

    bandSlider.setTooltip (slotControlTooltip (5));
    mixSlider.setTooltip (slotControlTooltip (6));
    reductionBar.setTooltip ("How much this pedal is holding the level down right now, up to 24 dB (the bar grows from the right)");

    detailsButton.setTooltip ("Details: this pedal's page, with its extra controls");
    detailsButton.setTitle ("Details");
    detailsButton.onClick = [this] {
        if (onDetails)
            onDetails (slot);
    };

    // A press on a bare part of the panel may start a drag; it leaves the keyboard focus
    // where it is, so an open name field keeps it.
    setMouseClickGrabsKeyboardFocus (false);
    // A size change calls resized straight away, so the children are laid out before the first
    // refresh. That refresh finds shownType at -1, so even an empty slot of type 0 counts as a
    // change and gets its labels and colours.
    setSize (panelWidth, panelHeight);
    refresh();
}

SlotPanel::~SlotPanel() = default;

void SlotPanel::refresh()
{
    // This comes first because applyPedalInfo decides whether the reduction bar is visible, which
    // is tested further down in the same pass.
    if (const int type = processor->slotTypeOf (slot); type != shownType)
    {
        shownType = type;
        applyPedalInfo();
    }

    // The on parameter is a float; above 0.5 counts as on. The state is kept in shownOn because
    // paint picks its tint and outline strength from it.
    if (const bool on = processor->rawValues[(size_t) slotParam (slot, slotOn)]->load() > 0.5f; on != shownOn)
    {
        shownOn = on;
        repaint();
    }

    driveKnob.refresh();
    characterKnob.refresh();
    levelKnob.refresh();
    bandSlider.refresh();
    mixSlider.refresh();

    if (reductionBar.isVisible())
        reductionBar.update();

    const auto& name = processor->slotPresetNames[(size_t) slot];

    // The empty-text test matters on the first pass: shownPresetName starts empty, so a slot
    // without a preset name would compare as unchanged and the button would never get its
    // "Presets" label.
    if (name != shownPresetName || pedalPresetButton.getButtonText().isEmpty())
    {
        shownPresetName = name;
        pedalPresetButton.setButtonText (name.isEmpty() ? juce::String ("Presets") : name);
    }
}

// Works from shownType, so refresh must store the new type before calling it. An unknown or empty
// type gives a null info: the knobs stay in view but disabled under generic labels, while the
// sliders, details and preset controls are hidden.
void SlotPanel::applyPedalInfo()
{
    const auto* info = findPedalInfo (shownType);

    nameButton.setButtonText (pedalDisplayName (shownType));

    // Guards against a model that leaves a single name null, apart from the case of having no
    // model at all.
    const auto textOr = [] (const char* text, const char* fallback) { return juce::String (text != nullptr ? text : fallback); };
    driveKnob.setLabel (info != nullptr ? textOr (info->driveName, "Drive") : "Drive");
    characterKnob.setLabel (info != nullptr ? textOr (info->characterName, "Character") : "Character");
    levelKnob.setLabel (info != nullptr && info->levelName != nullptr ? juce::String (info->levelName) : "Level");

    driveKnob.setTooltipText (slotControlTooltip (2, shownType));
    characterKnob.setTooltipText (slotControlTooltip (3, shownType));
    // The model's own Level text is used only when it also renames the knob; with either one
    // missing, the general Level text stands.
    levelKnob.setTooltipText (info != nullptr && info->levelName != nullptr && info->levelTooltip != nullptr
                                  ? juce::String (info->levelTooltip)
                                  : slotControlTooltip (4));

    for (auto* knob : { &driveKnob, &characterKnob, &levelKnob })
        knob->setEnabled (info != nullptr);

    for (auto* child : std::initializer_list<juce::Component*> { &bandSlider, &mixSlider, &detailsButton, &previousPedalPresetButton,
                                                                 &nextPedalPresetButton, &pedalPresetButton })
        child->setVisible (info != nullptr);

    reductionBar.setVisible (info != nullptr && info->showsReduction);

    // A field opened for another model closes, but never from inside its own handler:
    // the type can change under it while its Return is being handled.
    if (nameEntry != nullptr)
        closeValueEntry (nameEntry, *this);

    reapplyPedalColours();
}

// Separate from applyPedalInfo so that a palette change can recolour the panel without relabelling
// it or closing the name field.
void SlotPanel::reapplyPedalColours()
{
    const auto* info = findPedalInfo (shownType);
    pedalColour = info != nullptr ? juce::Colour (info->colour) : palette::faintText;

    // With no model the knobs keep the colour they last had, while the sliders and footswitch
    // below take the faint text colour.
    if (info != nullptr)
    {
        for (auto* knob : { &driveKnob, &characterKnob, &levelKnob })
            knob->setKnobColour ((int) pedalColour.getARGB());
    }

    bandSlider.setTrackColour ((int) pedalColour.getARGB());
    mixSlider.setTrackColour ((int) pedalColour.getARGB());
    footswitch.setPedalColour ((int) pedalColour.brighter (0.2f).getARGB(), info != nullptr);
    repaint();
}

void SlotPanel::setLifted (bool shouldBeLifted)
{
    // Repeated calls with the same value cost no repaint.
    if (lifted == shouldBeLifted)
        return;

    lifted = shouldBeLifted;
    setAlpha (lifted ? 0.88f : 1.0f);
    repaint();
}

// Returns true when the panel has taken the movement as a drag, and false when the caller should
// treat it as an ordinary press. Movement with the right button down never starts or moves a drag.
bool SlotPanel::handleDrag (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return false;

    // The parent's coordinates stay fixed while the owner moves this panel under the mouse;
    // measured in the panel's own space, x would shift with every move. A panel without a parent
    // falls back to itself.
    auto* reference = getParentComponent() != nullptr ? getParentComponent() : this;
    const int x = juce::roundToInt (reference->getLocalPoint (event.eventComponent, event.position).x);

    if (! dragging)
    {
        // The distance is rounded first: 5.4 pixels becomes 5 and is still a click, 5.7 becomes 6
        // and starts a drag. The test applies only until the drag starts, so moving back near the
        // press point does not cancel it.
        if (juce::roundToInt (event.mouseDownPosition.getDistanceFrom (event.position)) <= 5)
            return false;

        // Set before the callback, so isDragging is already true inside onDragStart. The same
        // event then goes on to onDrag with the same x.
        dragging = true;

        if (onDragStart)
            onDragStart (*this, x);
    }

    if (onDrag)
        onDrag (*this, x);

    return true;
}

void SlotPanel::endDrag()
{
    // Cleared before the callback, so an owner that asks isDragging from onDragEnd gets false.
    dragging = false;

    if (onDragEnd)
        onDragEnd (*this);
}

void SlotPanel::mouseDrag (const juce::MouseEvent& event)
{
    handleDrag (event);
}

// A plain click on a bare part reaches here too, and must not report the end of a drag that never
// began.
void SlotPanel::mouseUp (const juce::MouseEvent&)
{
    if (dragging)
        endDrag();
}

void SlotPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // At the width of 196 the top row runs: previous 30 to 47, name 49 to 141, next 143 to 160,
    // details 162 to 184. The space left of 30 is for the slot number that paint draws.
    previousPedalButton.setBounds (30, 12, 17, 24);
    detailsButton.setBounds (w - 34, 12, 22, 24);
    nextPedalButton.setBounds (w - 53, 12, 17, 24);
    nameButton.setBounds (49, 12, w - 104, 24);
    previousPedalPresetButton.setBounds (30, 40, 17, 20);
    nextPedalPresetButton.setBounds (w - 29, 40, 17, 20);
    pedalPresetButton.setBounds (49, 40, w - 80, 20);
    reductionBar.setBounds (51, 64, w - 84, 4);

    // Three knobs of 60 share the width with four equal gaps. At 196, g is (196 - 180) / 4 = 4,
    // which puts the knobs at 4, 68 and 132 and ends the last at 192.
    const int g = (w - 180) / 4;
    driveKnob.setBounds (g, 78, 60, 84);
    characterKnob.setBounds (2 * g + 60, 78, 60, 84);
    levelKnob.setBounds (3 * g + 120, 78, 60, 84);

    bandSlider.setBounds (12, 172, w - 24, 30);
    mixSlider.setBounds (12, 206, w - 24, 28);
    // Placed from the bottom edge: at a height of 354 it spans 242 to 338, just below the MIX
    // slider, which ends at 234.
    footswitch.setBounds ((w - 76) / 2, h - 112, 76, 96);
}

void SlotPanel::paint (juce::Graphics& g)
{
    // The inset of one pixel keeps the 1.5 pixel outline, which reaches 0.75 outside its path,
    // within the bounds. The jmax stops a panel narrower than two pixels from giving a negative
    // size.
    const auto inner = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0),
                                               (float) juce::jmax (getHeight() - 2, 0));
    const bool hasModel = findPedalInfo (shownType) != nullptr;

    if (hasModel)
    {
        // Switching the slot off keeps the pedal's hue but drops its share of the fill from 16 to
        // 5 percent and halves the outline's strength.
        g.setColour (palette::panelFill.interpolatedWith (pedalColour, shownOn ? 0.16f : 0.05f));
        g.fillRoundedRectangle (inner, 10.0f);
        g.setColour (pedalColour.withAlpha (shownOn ? 0.7f : 0.35f));
        g.drawRoundedRectangle (inner, 10.0f, 1.5f);
    }
    else
    {
        g.setColour (palette::panelFill);
        g.fillRoundedRectangle (inner, 10.0f);

        juce::Path outline, dashed;
        outline.addRoundedRectangle (inner, 10.0f);
        const float dashes[] { 6.0f, 5.0f };
        // The dashes are 6 long with gaps of 5, and the 2 is the length of that array. The stroke
        // comes out as a closed shape, so it is filled rather than stroked.
        juce::PathStrokeType (1.2f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (palette::outline.brighter (0.15f));
        g.fillPath (dashed);

        g.setColour (palette::faintText);
        g.setFont (12.0f);
        // This text overlaps the band slider's area, which is free because the slider is hidden
        // when there is no model.
        g.drawFittedText ("Empty slot: the signal goes straight through", juce::Rectangle<int> (14, 158, getWidth() - 28, 40),
                          juce::Justification::centred, 2);
    }

    g.setColour (hasModel ? pedalColour : palette::faintText);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (juce::String (slot + 1), juce::Rectangle<int> (10, 12, 20, 24), juce::Justification::centred, false);

    // Drawn last so that the highlight lies over the normal outline.
    if (lifted)
    {
        g.setColour (palette::text.withAlpha (0.5f));
        g.drawRoundedRectangle (inner, 10.0f, 1.5f);
    }
}

// A dynamic_cast of null is null, so the one test in each menu action covers both a deleted panel
// and a component of another class.
SlotPanel* asSlotPanel (const juce::Component::SafePointer<juce::Component>& pointer)
{
    return dynamic_cast<SlotPanel*> (pointer.getComponent());
}
} // namespace trov::ui
