// The slot panel's pedal menu, its pedal preset menu and the preset name field.

#include "SlotPanel.h"

#include "catalogue/PedalDisplayName.h"
#include "catalogue/PedalInfo.h"
#include "editor/ExternalOpener.h"
#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/ControlHelpers.h"

namespace trov::ui
{
namespace
{
// Marks off a preset name inside a menu item's text.
juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}
} // namespace

// Read live from the processor rather than from the shown values, which may lag until the next
// refresh.
SlotPanel::PresetTarget SlotPanel::currentPresetTarget() const
{
    return { processor->slotTypeOf (slot), processor->slotPresetFile (slot), processor->slotPresetNames[(size_t) slot] };
}

// The name is not compared: type and file alone decide. Two states without a user file therefore
// count as the same if the type matches.
bool SlotPanel::stillHolds (const PresetTarget& target) const
{
    return processor->slotTypeOf (slot) == target.type && processor->slotPresetFile (slot) == target.file;
}

void SlotPanel::showMenu (juce::PopupMenu menu)
{
    // Returns at once; the chosen item's action runs later, when the panel may be gone. That is
    // why the actions hold a SafePointer and copies instead of this or references to locals.
    menu.showMenuAsync (popupMenuOptionsFor (*this));
}

// Ticks follow shownType, the model the panel displays. Type 0 is the empty slot and stands
// outside the categories.
juce::PopupMenu SlotPanel::buildPedalMenu()
{
    juce::PopupMenu menu;
    const juce::Component::SafePointer<juce::Component> self (this);

    const auto choose = [self] (int id) {
        return [self, id] {
            if (auto* panel = asSlotPanel (self))
                panel->processor->setSlotTypeWithDefaults (panel->slot, id);
        };
    };

    menu.addSectionHeader ("Slot " + juce::String (slot + 1));
    menu.addItem (pedalDisplayName (0), true, shownType == 0, choose (0));

    const auto registry = pedalRegistry();
    // Categories appear in the order the registry first mentions them, each once; the loop below
    // then scans the whole registry again for each one.
    juce::StringArray categories;

    for (const auto* info : registry)
        categories.addIfNotAlreadyThere (info->category);

    for (const auto& category : categories)
    {
        juce::PopupMenu models;
        bool holdsShownType = false;

        for (const auto* info : registry)
        {
            if (category != info->category)
                continue;

            const bool current = info->id == shownType;
            holdsShownType = holdsShownType || current;
            models.addItem (info->name, true, current, choose (info->id));
        }

        // Ticking the submenu itself shows which category holds the current pedal before it is
        // opened.
        menu.addSubMenu (category, models, true, nullptr, holdsShownType);
    }

    const auto move = [self] (int target) {
        return [self, target] {
            if (auto* panel = asSlotPanel (self))
                panel->processor->swapSlots (panel->slot, target);
        };
    };

    menu.addSeparator();
    // The enabled flags keep the swap target in range: slot 0 would aim at -1, so its item is
    // disabled, and the last slot's Move right likewise.
    menu.addItem ("Move left", slot > 0, false, move (slot - 1));
    menu.addItem ("Move right", slot < trov::slotCount - 1, false, move (slot + 1));
    return menu;
}

void SlotPanel::showPedalMenu()
{
    showMenu (buildPedalMenu());
}

void SlotPanel::stepPreset (int direction)
{
    juce::String message;

    if (! processor->stepPedalPreset (slot, direction, message))
        reportPresetFailure ("Preset not loaded", message);

    // Runs after a failure as well, so the panel shows whatever the processor now holds.
    refresh();
}

juce::PopupMenu SlotPanel::buildPresetMenu()
{
    juce::PopupMenu menu;
    const auto current = currentPresetTarget();
    const auto entries = ZemblorAudioProcessor::listPedalPresets (current.type);

    // An empty menu tells showPresetMenu to open nothing.
    if (entries.empty())
        return menu;

    const juce::Component::SafePointer<juce::Component> self (this);
    // A non-empty file means the slot holds one of the user's own presets; only then are save
    // over, rename and delete offered.
    const bool isUser = current.file.isNotEmpty();

    // Every action checks that the slot still holds what the menu named: the board keeps
    // running under the menu, and automation or a state load may change the slot.
    const auto whileHeld = [self, current] (auto action) {
        return [self, current, action] {
            if (auto* panel = asSlotPanel (self))
            {
                if (panel->stillHolds (current))
                    action (*panel);

                // Refreshes even when the action was skipped, since a skip means the slot has
                // changed.
                panel->refresh();
            }
        };
    };

    menu.addSectionHeader (pedalDisplayName (current.type) + " presets");

    // Starting from defaults leaves leading entries of that kind without a header. A header is
    // added at each change of kind, so the list must come grouped: defaults, factory, factory,
    // user gives "Factory" once and "Yours" once, while a mixed order would repeat them.
    auto previousKind = PedalPresetEntry::Kind::defaults;

    for (const auto& entry : entries)
    {
        if (entry.kind != previousKind)
        {
            if (entry.kind == PedalPresetEntry::Kind::factory)
                menu.addSectionHeader ("Factory");
            else if (entry.kind == PedalPresetEntry::Kind::user)
                menu.addSectionHeader ("Yours");

            previousKind = entry.kind;
        }

        // The kind settles equal names: with the user's own "Warm" loaded, a factory "Warm" gives
        // false == true and stays unticked, while the user's gives true == true.
        const bool ticked = entry.name == current.name && (entry.kind == PedalPresetEntry::Kind::user) == isUser;

        // Checks only the type, not the file: loading replaces whichever preset is held, so a
        // preset change under the open menu does no harm. The entry is copied because the list is
        // gone when the action runs.
        menu.addItem (entry.name, true, ticked, [self, type = current.type, entry] {
            if (auto* panel = asSlotPanel (self))
            {
                if (panel->processor->slotTypeOf (panel->slot) == type)
                {
                    juce::String message;

                    if (! panel->processor->loadPedalPreset (panel->slot, entry, message))
                        panel->reportPresetFailure ("Preset not loaded", message);
                }

                panel->refresh();
            }
        });
    }

    menu.addSeparator();
    // Needs no check here, as showPresetNameEntry takes a fresh target when it opens.
    menu.addItem ("Save as...", [self] {
        if (auto* panel = asSlotPanel (self))
            panel->showPresetNameEntry (false);
    });

    if (isUser)
    {
        menu.addItem ("Save over " + quoted (current.name), whileHeld ([name = current.name] (SlotPanel& panel) {
                          juce::String message;

                          if (! panel.processor->savePedalPreset (panel.slot, name, message))
                              panel.reportPresetFailure ("Preset not saved", message);
                      }));
        menu.addItem ("Rename " + quoted (current.name) + "...",
                      whileHeld ([] (SlotPanel& panel) { panel.showPresetNameEntry (true); }));
        menu.addItem ("Delete " + quoted (current.name), whileHeld ([] (SlotPanel& panel) {
                          juce::String message;

                          if (! panel.processor->deletePedalPreset (panel.slot, message))
                              panel.reportPresetFailure ("Preset not deleted", message);
                      }));
    }

    // Captures only the type, so it works even after the panel is gone. The folder is created
    // first so that there is something to open before any preset has been saved.
    menu.addItem ("Show the folder", [type = current.type] {
        const auto folder = ZemblorAudioProcessor::pedalPresetsFolder (type);
        folder.createDirectory();
        openExternally ({ ExternalTarget::Kind::folder, folder.getFullPathName() });
    });

    return menu;
}

void SlotPanel::showPresetMenu()
{
    if (auto menu = buildPresetMenu(); menu.getNumItems() > 0)
        showMenu (std::move (menu));
}

void SlotPanel::showPresetNameEntry (bool rename)
{
    const auto target = currentPresetTarget();

    // Saving needs a real model in the slot; renaming also needs a user file to rename.
    if (findPedalInfo (target.type) == nullptr || (rename && target.file.isEmpty()))
        return;

    // A user preset's name is offered for editing or reuse; defaults and factory presets start
    // from "My preset" instead of their own name.
    const auto initialText = rename || target.file.isNotEmpty() ? target.name : juce::String ("My preset");
    const juce::Component::SafePointer<juce::Component> self (this);

    showValueEntry (nameEntry, *this, pedalPresetButton.getBounds().expanded (0, 1), initialText,
                    [self, rename, target] (const juce::String& text) {
                        if (auto* panel = asSlotPanel (self))
                            panel->commitPresetName (rename, target, text);
                    });
}

void SlotPanel::commitPresetName (bool rename, const PresetTarget& target, const juce::String& text)
{
    // Only this test trims the text; the processor receives it as typed.
    if (text.trim().isEmpty())
        return;

    // The field stays open while the board runs: the slot may hold another model, or for
    // a rename another file, by the time Return arrives. Then nothing is written.
    const bool held = rename ? stillHolds (target) : processor->slotTypeOf (slot) == target.type;

    if (held)
    {
        juce::String message;
        const bool done = rename ? processor->renamePedalPreset (slot, text, message)
                                 : processor->savePedalPreset (slot, text, message);

        if (! done)
            reportPresetFailure (rename ? "Preset not renamed" : "Preset not saved", message);
    }

    refresh();
}

void SlotPanel::reportPresetFailure (const juce::String& title, const juce::String& message)
{
    // A failure without a message stays silent, and so does one with no onMessage handler set,
    // since calling an empty std::function would throw.
    if (message.isNotEmpty() && onMessage)
        onMessage (title, message);
}
} // namespace trov::ui
