// Reordering the chain by dragging a slot panel along the board: the panel follows the
// mouse, the others slide aside to show where it would land, and the release moves the
// slot once (one undo step).

#include "ZemblorContent.h"

#include "processor/ZemblorAudioProcessor.h"

void ZemblorContent::beginSlotDrag (trov::ui::SlotPanel& panel, int x)
{
    const int index = slotPanels.indexOf (&panel);

    if (draggedSlot >= 0 || index < 0)
        return;

    draggedSlot = dropSlot = index;
    grabOffset = x - slotBounds (index).getX();

    // Above the other panels and the meters between them, below every other child, so
    // every layer that is open stays in front of it.
    panel.setLifted (true);
    panel.toBehind (&inputKnob);
    repaint();
}

void ZemblorContent::continueSlotDrag (trov::ui::SlotPanel& panel, int x)
{
    if (draggedSlot < 0 || slotPanels[draggedSlot] != &panel)
        return;

    const int count = slotPanels.size();
    const int px = juce::jlimit (16, slotPitch * count - 194, x - grabOffset);
    panel.setBounds (slotBounds (0).withX (px));

    const int target = juce::jlimit (0, count - 1, (px + 89) / slotPitch);

    if (target == dropSlot)
        return;

    dropSlot = target;
    layoutSlotPanels (true);
    repaint();
}

void ZemblorContent::layoutSlotPanels (bool animate)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    const int from = draggedSlot, to = dropSlot;

    for (int i = 0; i < slotPanels.size(); ++i)
    {
        if (i == draggedSlot)
            continue;

        int place = i;

        if (from >= 0 && to >= 0)
        {
            if (from < to && from < i && i <= to)
                place = i - 1;
            else if (to < from && to <= i && i < from)
                place = i + 1;
        }

        auto* panel = slotPanels[i];

        if (animate)
        {
            // A panel that is already moving is redirected.
            animator.animateComponent (panel, slotBounds (place), 1.0f, 140, false, 1.0, 1.0);
        }
        else
        {
            animator.cancelAnimation (panel, false);
            panel->setBounds (slotBounds (place));
        }
    }
}

void ZemblorContent::finishSlotDrag (bool cancelled)
{
    if (draggedSlot < 0)
        return;

    const int from = draggedSlot, to = dropSlot;
    auto* panel = slotPanels[from];

    panel->setLifted (false);
    draggedSlot = dropSlot = -1;
    layoutSlotPanels (false);
    panel->setBounds (slotBounds (from));

    // Back to its own place among the panels, behind the meters.
    panel->toBehind (from + 1 < slotPanels.size() ? static_cast<juce::Component*> (slotPanels[from + 1]) : slotMeters.getFirst());

    if (! cancelled && to >= 0 && to != from)
        processor.moveSlot (from, to);

    for (auto* each : slotPanels)
        each->refresh();

    refreshFromProcessor();
    repaint();
}
