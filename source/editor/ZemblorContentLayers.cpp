// The board's menus and layers as far as the board itself decides them: the refusals
// (nothing during a slot drag, no morph overlay in absolute mode). The presets menu, the
// details page, the assign overlay, the macro and morph menus and the macro name field
// fill these in.

#include "ZemblorContent.h"

#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/ControlHelpers.h"

void ZemblorContent::togglePresetsMenu() {}

void ZemblorContent::browsePreset (int)
{
    refreshFromProcessor();
}

void ZemblorContent::openSlotDetails (int)
{
    if (draggedSlot >= 0)
        return;
}

void ZemblorContent::toggleAssignOverlay (int source)
{
    if (draggedSlot >= 0 || (source == 0 && processor.absoluteMorph.load()))
        return;
}

void ZemblorContent::closeAssignOverlay()
{
    overlay.close();
    refreshFromProcessor();
}

void ZemblorContent::collectAssignTargets (std::vector<trov::ui::AssignOverlay::Target>& targets)
{
    targets.clear();
}

juce::PopupMenu ZemblorContent::buildMacroMenu (int)
{
    return {};
}

juce::PopupMenu ZemblorContent::buildMorphMenu (int)
{
    return {};
}

void ZemblorContent::beginMacroRename (int) {}

void ZemblorContent::showMenuAt (juce::PopupMenu menu, juce::Component& at)
{
    if (menu.getNumItems() > 0)
        menu.showMenuAsync (trov::ui::popupMenuOptionsFor (at));
}
