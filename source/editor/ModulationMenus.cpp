// The macro and morph menus of the board view, and the macro-name field.

#include "ZemblorContent.h"

#include "BoardStatusText.h"
#include "processor/Modulation.h"
#include "processor/ParamSpecs.h"
#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/ControlHelpers.h"
#include "ui/controls/ValueEntry.h"

namespace
{
// The leading space belongs to the result, so callers append it straight to an item's text: 1
// gives " (1 control)", 3 gives " (3 controls)".
juce::String countSuffix (int count)
{
    return " (" + juce::String (count) + (count == 1 ? " control)" : " controls)");
}
} // namespace

// Returns at once; a choice arrives later through the item's own action. The deletion check keeps
// the menu from acting on a choice once this view has been deleted.
void ZemblorContent::showMenuAt (juce::PopupMenu menu, juce::Component& component)
{
    menu.showMenuAsync (trov::ui::popupMenuOptionsFor (component).withDeletionCheck (*this));
}

// A hidden overlay shows nothing, whatever source it still holds, so both tests count. The
// "Assign..." items ask this first and skip the toggle when it is true, which leaves an overlay
// already on that source as it is.
bool ZemblorContent::overlayShows (int source) const
{
    return overlay.isVisible() && overlay.source == source;
}

juce::PopupMenu ZemblorContent::buildMacroMenu (int i)
{
    juce::PopupMenu menu;

    // An index outside the macros gives an empty menu, without even a header.
    if (i < 0 || i >= trov::macroCount)
        return menu;

    // The actions run after this method has returned, so they hold a pointer that turns null when
    // the view is deleted, and test it before each use.
    const SafePointer<ZemblorContent> content (this);
    // Macros count from 0 but their sources from 1, as source 0 is the morph: index 2 is source 3,
    // with the default name "Macro 3".
    const int source = i + 1;
    const int count = processor.countModulatedTargets (source);
    const auto defaultName = "Macro " + juce::String (source);
    const auto name = processor.getMacroName (i);

    // A renamed macro keeps its number in the header: index 2 named "Drive" shows "Macro 3:
    // Drive", while the default name is shown once.
    menu.addSectionHeader (name == defaultName ? name : defaultName + ": " + name);
    menu.addItem ("Assign...", [content, source]
                  {
                      if (content != nullptr && ! content->overlayShows (source))
                          content->toggleAssignOverlay (source);
                  });
    menu.addItem ("Rename...", [content, i] { if (content != nullptr) content->beginMacroRename (i); });
    menu.addItem ("Back to 0 %", [content, i]
                  {
                      // Relies on the macro parameters following one another from macro1 in macro
                      // order.
                      if (content != nullptr)
                          content->processor.setParameterValue (trov::ParamIndex::macro1 + i, 0.0f);
                  });
    menu.addSeparator();
    // The count is the one at the time of building; at 0 the item is disabled and has no suffix.
    menu.addItem ("Remove all for this macro" + (count >= 1 ? countSuffix (count) : juce::String()), count > 0, false,
                  [content, source]
                  {
                      if (content == nullptr)
                          return;

                      content->processor.clearSource (source);
                      content->refreshFromProcessor();
                  });
    return menu;
}

// An end of 0 leaves out the items for B, 1 leaves out those for A, and any other value shows both
// sets under a plain "Morph" header.
juce::PopupMenu ZemblorContent::buildMorphMenu (int end)
{
    const SafePointer<ZemblorContent> content (this);
    // In absolute mode the count holds the captured ends, so it is 0 only while neither is.
    const auto status = trov::ui::readMorphStatus (processor);
    const bool absolute = status.absolute;
    const int count = status.count;

    juce::PopupMenu menu;
    menu.addSectionHeader (end == 0 ? "Morph: end A" : end == 1 ? "Morph: end B" : "Morph");

    if (end != 1)
        menu.addItem ("Set A: the board as it sounds now", [content] { if (content != nullptr) content->storeMorphEnd (0); });

    if (end != 0)
        menu.addItem (juce::String ("Set B: the board as it sounds now")
                          + (! status.awaitingB && count == 0 ? " (A: as the knobs stand)" : ""),
                      [content] { if (content != nullptr) content->storeMorphEnd (1); });

    menu.addSeparator();

    // The morph position runs from 0 at A to 1 at B.
    if (end != 1)
        menu.addItem ("Go to A", [content] { if (content != nullptr) content->processor.setMorph (0.0f); });

    if (end != 0)
        menu.addItem ("Go to B", [content] { if (content != nullptr) content->processor.setMorph (1.0f); });

    menu.addItem ("Assign...", ! absolute, false, [content]
                  {
                      if (content != nullptr && ! content->overlayShows (trov::morphSource))
                          content->toggleAssignOverlay (trov::morphSource);
                  });
    // Sets the mode opposite to the tick it showed, whatever happened since.
    menu.addItem ("Absolute", true, absolute, [content, absolute]
                  {
                      if (content == nullptr)
                          return;

                      content->processor.setAbsoluteMorph (! absolute);
                      content->refreshFromProcessor();
                  });
    menu.addSeparator();
    // In absolute mode the count is of ends, not controls, so it still enables the item but is
    // kept out of the text: two captured ends show no suffix, two assigned controls show " (2
    // controls)".
    menu.addItem ("Remove all for the morph" + (count >= 1 && ! absolute ? countSuffix (count) : juce::String()), count > 0, false,
                  [content]
                  {
                      if (content == nullptr)
                          return;

                      content->processor.clearSource (trov::morphSource);
                      content->refreshFromProcessor();
                      content->repaint();
                  });
    return menu;
}

void ZemblorContent::beginMacroRename (int i)
{
    // The limit is the number of knobs, not macroCount, because the field is placed by the knob's
    // bounds.
    if (i < 0 || i >= macroKnobs.size())
        return;

    const auto knob = macroKnobs[i]->getBounds();
    const SafePointer<ZemblorContent> content (this);
    // The field reaches 16 pixels past the knob on both sides and starts 1 pixel above it: a knob
    // at x 100 and 40 wide gives x 84 and width 72.
    trov::ui::showValueEntry (macroNameEntry, *this, { knob.getX() - 16, knob.getY() - 1, knob.getWidth() + 32, 16 },
                              processor.getMacroName (i), [content, i] (const juce::String& text)
                              {
                                  if (content == nullptr)
                                      return;

                                  content->processor.setMacroName (i, text);
                                  content->refreshFromProcessor();
                              });
}
