// The board view's two layers over the board: the details page and the assign overlay.

#include "ZemblorContent.h"

#include "ParentEditor.h"
#include "catalogue/PedalInfo.h"
#include "processor/Modulation.h"
#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/Knob.h"
#include "ui/controls/LineSlider.h"
#include "ui/controls/RangeSlider.h"

namespace
{
using Overlay = trov::ui::AssignOverlay;
using Target = Overlay::Target;

// Does nothing while the content has no editor above it or that editor is not on screen; JUCE
// asserts when a component that is not showing asks for keyboard focus.
void grabEditorFocus (juce::Component& content)
{
    if (auto* editor = findParentEditor (&content); editor != nullptr && editor->isShowing())
        editor->grabKeyboardFocus();
}
} // namespace

void ZemblorContent::openSlotDetails (int slot)
{
    // A draggedSlot of 0 or more means a slot drag is under way, and no layer opens on top of it.
    if (draggedSlot >= 0)
        return;

    detailPanel.openForSlot (slot);

    // Opening the page may cover the overlay, so an open overlay is raised again. The false keeps
    // the raise from taking keyboard focus.
    if (overlay.isVisible())
        overlay.toFront (false);

    grabEditorFocus (*this);
}

void ZemblorContent::toggleAssignOverlay (int source)
{
    // Besides a running drag, absolute morph blocks the overlay, but only for the morph source;
    // other sources still open it.
    if (draggedSlot >= 0 || (source == trov::morphSource && processor.absoluteMorph.load()))
        return;

    // Asking for the source already shown closes the overlay. Asking for a different one falls
    // through, and showFor switches an open overlay to it.
    if (overlayShows (source))
    {
        closeAssignOverlay();
        return;
    }

    overlay.showFor (source);

    if (colourPanel.isVisible())
        colourPanel.toFront (false);

    refreshFromProcessor();
    grabEditorFocus (*this);
}

void ZemblorContent::closeAssignOverlay()
{
    overlay.close();
    refreshFromProcessor();
}

// Appends to targets without clearing it first. The entries hold plain component pointers, so a
// list must not be used after the page or the slot panels it came from are rebuilt.
void ZemblorContent::collectAssignTargets (std::vector<Target>& targets)
{
    const bool pageShows = detailPanel.isVisible();
    overlay.dimBoard = ! pageShows;

    const auto add = [&targets] (int param, juce::Component* component, int kind)
    {
        if (component != nullptr)
            targets.push_back ({ param, component, kind });
    };

    // One band slider gives two targets on the same component, told apart only by kind: low for
    // its high-pass end, high for its low-pass end.
    const auto addBand = [&add] (trov::ui::RangeSlider* band)
    {
        if (band == nullptr)
            return;

        add (band->getHighPassIndex(), band, Overlay::low);
        add (band->getLowPassIndex(), band, Overlay::high);
    };

    if (pageShows)
    {
        // The page makes its knobs in the order of their controls.
        for (auto* knob : detailPanel.knobs)
            add (knob->getParameterIndex(), knob, Overlay::knob);

        addBand (detailPanel.band.get());

        if (detailPanel.mix != nullptr)
            add (detailPanel.mix->getParameterIndex(), detailPanel.mix.get(), Overlay::line);

        return;
    }

    for (int slot = 0; slot < slotPanels.size(); ++slot)
    {
        // A slot without a known pedal has nothing to assign, so its controls are left out.
        if (findPedalInfo (processor.slotTypeOf (slot)) == nullptr)
            continue;

        auto* panel = slotPanels[slot];
        // Parameter indices advance by 12 per slot: slot 2 gives 26, 27 and 28 for the knobs and
        // 30 for the mix line. These offsets must match the processor's parameter order.
        add (slot * 12 + 2, &panel->driveKnob, Overlay::knob);
        add (slot * 12 + 3, &panel->characterKnob, Overlay::knob);
        add (slot * 12 + 4, &panel->levelKnob, Overlay::knob);
        addBand (&panel->bandSlider);
        add (slot * 12 + 6, &panel->mixSlider, Overlay::line);
    }

    for (auto* knob : { &inputKnob, &lowKeepKnob, &gateKnob, &mixKnob, &outputKnob })
        add (knob->getParameterIndex(), knob, Overlay::knob);
}
