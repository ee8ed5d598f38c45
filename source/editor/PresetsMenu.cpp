// The board view's presets menu, its reopen guard and stepping through the presets.

#include "ZemblorContent.h"

#include "CustomMessageDialog.h"
#include "ExternalOpener.h"
#include "ParentEditor.h"
#include "presets/FactoryPresets.h"
#include "processor/ZemblorAudioProcessor.h"
#include "ui/controls/ControlHelpers.h"

#include <map>

namespace
{
// A click on the button while the menu is open can close the menu first and then arrive as a new
// toggle. Within this time after closing, such a click does not open the menu again.
constexpr juce::uint32 presetsMenuReopenGuardMs = 300;
} // namespace

// The dialog needs an editor to open in; while the view has none, the message is dropped.
void ZemblorContent::showPresetMessage (const juce::String& title, const juce::String& message)
{
    if (auto* editor = findParentEditor (this))
        showMessageDialog (*editor, title, message);
}

void ZemblorContent::togglePresetsMenu()
{
    if (presetsMenuOpen)
    {
        // The open flag stays set here: the menu's own callback clears it and notes the time of
        // closing.
        juce::PopupMenu::dismissAllActiveMenus();
        return;
    }

    // Unsigned, so the millisecond counter wrapping round changes nothing.
    if (juce::Time::getMillisecondCounter() - (juce::uint32) presetsMenuClosedAt >= presetsMenuReopenGuardMs)
        showPresetsMenu();
}

void ZemblorContent::showPresetsMenu()
{
    auto menu = buildPresetsMenu();
    // JUCE also runs the callback when a menu is dismissed without a choice, so the flag is
    // cleared either way while the view lives.
    presetsMenuOpen = true;

    const SafePointer<ZemblorContent> content (this);
    menu.showMenuAsync (trov::ui::popupMenuOptionsFor (presetsButton).withDeletionCheck (*this), [content] (int)
                        {
                            if (content == nullptr)
                                return;

                            content->presetsMenuOpen = false;
                            // The cast to int and the cast back in togglePresetsMenu keep the
                            // counter's 32 bits, so the unsigned difference there stays right.
                            content->presetsMenuClosedAt = (int) juce::Time::getMillisecondCounter();
                        });
}

// Built afresh for each opening, so the ticks, the file list and the "Save over" item match the
// state at that moment.
juce::PopupMenu ZemblorContent::buildPresetsMenu()
{
    const SafePointer<ZemblorContent> content (this);
    juce::PopupMenu menu;
    menu.addSectionHeader ("Presets (the whole board)");
    menu.addItem ("Save preset...", [content] { if (content != nullptr) content->savePresetAs(); });

    // The file and name as they are now: the item saves over what it shows.
    if (const juce::File current (processor.presetFile); processor.presetFile.isNotEmpty() && current.existsAsFile())
    {
        const auto path = processor.presetFile;
        menu.addItem ("Save over \"" + processor.presetName + "\"", [content, path]
                      {
                          if (content != nullptr)
                              content->saveOverPreset (juce::File (path));
                      });
    }

    menu.addItem ("Load preset file...", [content] { if (content != nullptr) content->choosePresetToLoad(); });
    menu.addItem ("Show the presets folder", []
                  {
                      const auto folder = ZemblorAudioProcessor::boardPresetsFolder();
                      trov::ui::openExternally ({ trov::ui::ExternalTarget::Kind::folder, folder.getFullPathName() });
                  });
    menu.addSeparator();

    // A negative index means that no factory preset is current. Otherwise both factory entries are
    // ticked, as they are two groupings of the same rows.
    const bool factoryCurrent = processor.currentFactoryPresetIndex() >= 0;
    menu.addSubMenu ("Factory, by use", buildFactorySubmenus (FactoryField::use), true, nullptr, factoryCurrent);
    menu.addSubMenu ("Factory, by effect", buildFactorySubmenus (FactoryField::effect), true, nullptr, factoryCurrent);

    const auto files = ZemblorAudioProcessor::listUserBoardPresets();

    if (files.isEmpty())
        return menu;

    menu.addSeparator();

    const auto folder = ZemblorAudioProcessor::boardPresetsFolder();
    // Gathers the files of each subfolder under one name, wherever they stand in the list, and
    // keeps the names sorted. These submenus are added after the loop, so they follow the files
    // lying directly in the presets folder.
    std::map<juce::String, juce::PopupMenu> subFolders;

    for (const auto& file : files)
    {
        const auto path = file.getFullPathName();
        juce::PopupMenu::Item item (file.getFileNameWithoutExtension());
        // Letter case is ignored, so a path stored with other capitals still ticks its file.
        item.isTicked = path.compareIgnoreCase (processor.presetFile) == 0;
        item.action = [content, path]
        {
            if (content != nullptr)
                content->loadPresetItem (juce::File (path));
        };

        const auto parent = file.getParentDirectory();

        // Deeper folders are not nested: a file in Bass/Deep goes into a single submenu named by
        // that whole relative path.
        if (parent.getFullPathName().compareIgnoreCase (folder.getFullPathName()) == 0)
            menu.addItem (std::move (item));
        else
            subFolders[parent.getRelativePathFrom (folder)].addItem (std::move (item));
    }

    for (const auto& [name, submenu] : subFolders)
        menu.addSubMenu (name, submenu);

    return menu;
}

// Walks the category list outside and the rows inside, so submenus follow the list's order and
// presets keep the table's. A row appears only if its category is in the list.
juce::PopupMenu ZemblorContent::buildFactorySubmenus (FactoryField field)
{
    const SafePointer<ZemblorContent> content (this);
    const auto& rows = trov::factoryBoardPresets();
    const int current = processor.currentFactoryPresetIndex();
    const auto categoryOf = [field] (const trov::FactoryBoardPreset& row)
    { return juce::String (field == FactoryField::use ? row.useCategory : row.effectCategory); };
    const auto categories = field == FactoryField::use ? trov::factoryUseCategories() : trov::factoryEffectCategories();

    juce::PopupMenu menu;

    for (const auto& category : categories)
    {
        juce::PopupMenu submenu;
        bool holdsCurrent = false;

        // i stays the row in the whole table, not the place in the submenu, because
        // loadFactoryPresetItem takes a table row.
        for (int i = 0; i < (int) rows.size(); ++i)
        {
            if (categoryOf (rows[(size_t) i]) != category)
                continue;

            // Remembers a hit from any row, so the category's own entry is ticked as well and
            // leads the user to the current preset. A current index of -1 matches no row.
            holdsCurrent = holdsCurrent || i == current;
            submenu.addItem (rows[(size_t) i].name, true, i == current, [content, i]
                             {
                                 if (content != nullptr)
                                     content->loadFactoryPresetItem (i);
                             });
        }

        menu.addSubMenu (category, submenu, true, nullptr, holdsCurrent);
    }

    return menu;
}

void ZemblorContent::saveOverPreset (const juce::File& file)
{
    juce::String message;

    // The processor fills message with the text to show on failure. The view is refreshed after
    // success and failure alike, so it shows what the processor holds.
    if (! processor.saveBoardPresetFile (file, message))
        showPresetMessage ("Preset not saved", message);

    refreshFromProcessor();
}

void ZemblorContent::loadFactoryPresetItem (int row)
{
    juce::String message;

    if (! processor.loadFactoryPreset (row, message))
        showPresetMessage ("Preset not loaded", message);

    refreshFromProcessor();
}

void ZemblorContent::loadPresetItem (const juce::File& file)
{
    juce::String message;

    // Menu items and the file chooser both end up here, so their failures are reported the same
    // way.
    if (! processor.loadBoardPresetFile (file, message))
        showPresetMessage ("Preset not loaded", message);

    refreshFromProcessor();
}

void ZemblorContent::browsePreset (int step)
{
    juce::String message;

    // A step can fail with an empty message, and then no dialog opens; only a failure that brings
    // a text is reported.
    if (! processor.stepBoardPreset (step, message) && message.isNotEmpty())
        showPresetMessage ("Preset not loaded", message);

    refreshFromProcessor();
}
