#include "BoardViewTestSupport.h"

#include "editor/Palette.h"
#include "presets/PresetFiles.h"
#include "ui/panels/SlotPanel.h"

namespace
{
using namespace boardtest;
using trov::ui::SlotPanel;

constexpr int rodent = 1, comp = 43;

// Slot 1 (index 0) holds a Rodent; the model's preset folder starts empty, failures are
// caught where the board would show them.
class SlotPanelPresetTest : public BoardWindowTest
{
protected:
    void SetUp() override
    {
        BoardWindowTest::SetUp();

        if (IsSkipped())
            return;

        folder().deleteRecursively();
        ZemblorAudioProcessor::pedalPresetsFolder (comp).deleteRecursively();
        processor().setSlotTypeWithDefaults (0, rodent);
        panel().onMessage = [this] (const juce::String& title, const juce::String& text) { messages.push_back ({ title, text }); };
        panel().refresh();
    }

    void TearDown() override
    {
        BoardWindowTest::TearDown();
        folder().deleteRecursively();
        ZemblorAudioProcessor::pedalPresetsFolder (comp).deleteRecursively();
    }

    SlotPanel& panel (int slot = 0) { return *boardOf (*window).slotPanels[slot]; }
    static juce::File folder (int type = rodent) { return ZemblorAudioProcessor::pedalPresetsFolder (type); }
    static juce::File presetFile (const juce::String& name, int type = rodent)
    {
        return folder (type).getChildFile (name + trov::pedalPresetExtension);
    }

    void saveUserPreset (const juce::String& name, int slot = 0)
    {
        juce::String message;
        ASSERT_TRUE (processor().savePedalPreset (slot, name, message)) << message;
        panel (slot).refresh();
    }

    void loadEntry (const juce::String& name)
    {
        juce::String message;

        for (const auto& entry : ZemblorAudioProcessor::listPedalPresets (rodent))
            if (entry.name == name)
                ASSERT_TRUE (processor().loadPedalPreset (0, entry, message)) << message;

        panel().refresh();
    }

    // The preset menu's items as texts: "#" a header, "*" ticked, "-" a separator.
    std::vector<juce::String> presetMenuTexts()
    {
        std::vector<juce::String> texts;

        for (const auto& item : itemsOf (panel().buildPresetMenu()))
            texts.push_back (item.isSeparator ? juce::String ("-")
                                              : (item.isSectionHeader ? "#" : (item.isTicked ? "*" : "")) + item.text);

        return texts;
    }

    // Opens the name field from the preset menu's item and returns it.
    juce::TextEditor* openNameField (const juce::String& item)
    {
        if (! choose (panel().buildPresetMenu(), item))
            return nullptr;

        pumpMessagesUntil ([this] { return panel().nameEntry != nullptr && panel().nameEntry->hasKeyboardFocus (false); },
                           std::chrono::seconds (2));
        return panel().nameEntry.get();
    }

    // Replaces the field's text as typed keys and presses Return.
    void typeAndReturn (const juce::String& text)
    {
        KeyDriver keys (*window);
        panel().nameEntry->selectAll();
        keys.type (text);
        keys.returnKey();
        pumpMessagesUntil ([this] { return panel().nameEntry == nullptr; }, std::chrono::seconds (2));
    }

    std::vector<std::pair<juce::String, juce::String>> messages;
};

TEST_F (SlotPanelPresetTest, MenuByCurrentPreset)
{
    saveUserPreset ("Mine");
    const std::vector<juce::String> list { "#Rodent presets", "Default",   "#Factory", "Acid Bite",
                                           "Screamer",        "Dull Roar", "#Yours",   "Mine" };
    const std::vector<juce::String> ownItems { "Save over \"Mine\"", "Rename \"Mine\"...", "Delete \"Mine\"" };

    struct Case
    {
        const char* current;
        std::function<void()> make;
        int tickedIndex;
        bool user;
    };

    const Case cases[] {
        { "none", [&] { processor().slotPresetNames[0] = {}; }, -1, false },
        { "Default", [&] { loadEntry ("Default"); }, 1, false },
        { "factory", [&] { loadEntry ("Screamer"); }, 4, false },
        { "user", [&] { loadEntry ("Mine"); }, 7, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        c.make();

        auto expected = list;

        if (c.tickedIndex >= 0)
            expected[(size_t) c.tickedIndex] = "*" + expected[(size_t) c.tickedIndex];

        expected.push_back ("-");
        expected.push_back ("Save as...");

        if (c.user)
            expected.insert (expected.end(), ownItems.begin(), ownItems.end());

        expected.push_back ("Show the folder");
        EXPECT_EQ (presetMenuTexts(), expected);
    }

    // An empty slot has no preset menu.
    processor().setSlotTypeWithDefaults (0, 0);
    panel().refresh();
    EXPECT_EQ (panel().buildPresetMenu().getNumItems(), 0);
}

TEST_F (SlotPanelPresetTest, LoadSaveSaveOverRenameAndDelete)
{
    // Load: one undo step, its name on the button.
    clearHistory (processor());
    ASSERT_TRUE (choose (panel().buildPresetMenu(), "Screamer"));
    EXPECT_EQ (panel().pedalPresetButton.getButtonText(), "Screamer");
    const float screamerDrive = raw (processor(), 2);
    EXPECT_TRUE (undoesInOneStep (processor()));
    EXPECT_NE (raw (processor(), 2), screamerDrive);
    ASSERT_TRUE (processor().redo());

    // Save as: proposes "My preset" over a factory preset and writes into the model's folder.
    auto* field = openNameField ("Save as...");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "My preset");
    EXPECT_EQ (field->getBounds(), panel().pedalPresetButton.getBounds().expanded (0, 1));
    typeAndReturn ("Live");
    EXPECT_TRUE (presetFile ("Live").existsAsFile());
    EXPECT_EQ (processor().slotPresetFile (0), presetFile ("Live").getFullPathName());
    EXPECT_EQ (panel().pedalPresetButton.getButtonText(), "Live");

    // Over a user preset it proposes that preset's name.
    field = openNameField ("Save as...");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Live");
    KeyDriver (*window).escape();
    pumpMessagesUntil ([this] { return panel().nameEntry == nullptr; });

    // Save over writes the slot's settings into that file.
    automate (processor(), 2, 0.9f);
    ASSERT_TRUE (choose (panel().buildPresetMenu(), "Save over \"Live\""));
    const auto saved = juce::parseXML (presetFile ("Live"));
    ASSERT_NE (saved, nullptr);
    EXPECT_NEAR (saved->getDoubleAttribute ("Drive"), 0.9, 1.0e-6);

    // Rename.
    field = openNameField ("Rename \"Live\"...");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Live");
    typeAndReturn ("Gig");
    EXPECT_FALSE (presetFile ("Live").exists());
    EXPECT_TRUE (presetFile ("Gig").existsAsFile());
    EXPECT_EQ (panel().pedalPresetButton.getButtonText(), "Gig");

    // Delete: into the trash, and the button shows "Presets". On Linux the trash is the
    // temporary home's, where the file is looked for; on Windows it is the shell's
    // recycle bin, which the test cannot redirect, so only the file's leaving is seen.
   #if JUCE_WINDOWS
    ASSERT_TRUE (choose (panel().buildPresetMenu(), "Delete \"Gig\""));
    EXPECT_FALSE (presetFile ("Gig").exists());
   #else
    const auto trash = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash/files");
    ASSERT_TRUE (trash.createDirectory());
    ASSERT_TRUE (choose (panel().buildPresetMenu(), "Delete \"Gig\""));
    EXPECT_FALSE (presetFile ("Gig").exists());
    EXPECT_TRUE (trash.getChildFile ("Gig.trovpedal").existsAsFile());
   #endif
    boardOf (*window).timerCallback();
    EXPECT_EQ (panel().pedalPresetButton.getButtonText(), "Presets");
    EXPECT_TRUE (messages.empty());
}

TEST_F (SlotPanelPresetTest, FailuresReachTheMessageHook)
{
    saveUserPreset ("A");
    const auto otherBytes = [] {
        juce::MemoryBlock bytes;
        presetFile ("A").loadFileAsData (bytes);
        return bytes;
    }();
    automate (processor(), 2, 0.2f);
    saveUserPreset ("B");

    // Save as under the name of another user preset: refused, the other file untouched.
    ASSERT_NE (openNameField ("Save as..."), nullptr);
    typeAndReturn ("A");
    juce::MemoryBlock after;
    presetFile ("A").loadFileAsData (after);
    EXPECT_EQ (after, otherBytes);

    // Renaming onto an existing name.
    ASSERT_NE (openNameField ("Rename \"B\"..."), nullptr);
    typeAndReturn ("A");
    EXPECT_TRUE (presetFile ("B").existsAsFile());

    // A file that is no preset, and one of another model, in this model's folder.
    ASSERT_TRUE (presetFile ("Broken").replaceWithText ("not a preset at all"));
    processor().setSlotTypeWithDefaults (1, comp);
    juce::String message;
    ASSERT_TRUE (processor().savePedalPreset (1, "Alien", message)) << message;
    ASSERT_TRUE (presetFile ("Alien", comp).copyFileTo (presetFile ("Alien")));
    const float drive = raw (processor(), 2);

    for (const auto* name : { "Broken", "Alien" })
    {
        ASSERT_TRUE (choose (panel().buildPresetMenu(), name));
        EXPECT_EQ (raw (processor(), 2), drive);
    }

    // An unwritable folder: where the model's folder should be there is a file.
    ASSERT_TRUE (folder().deleteRecursively());
    ASSERT_TRUE (folder().replaceWithText ("in the way"));
    panel().refresh();
    ASSERT_NE (openNameField ("Save as..."), nullptr);
    typeAndReturn ("X");
    folder().deleteFile();

    const std::vector<std::pair<juce::String, juce::String>> expected {
        { "Preset not saved", "There is already a preset called A" },
        { "Preset not renamed", "There is already a preset called A" },
    };

    ASSERT_EQ (messages.size(), 5u);
    EXPECT_EQ (messages[0], expected[0]);
    EXPECT_EQ (messages[1], expected[1]);
    EXPECT_EQ (messages[2].first, "Preset not loaded");
    EXPECT_TRUE (messages[2].second.isNotEmpty());
    EXPECT_EQ (messages[3].first, "Preset not loaded");
    EXPECT_TRUE (messages[3].second.isNotEmpty());
    EXPECT_EQ (messages[4].first, "Preset not saved");
    EXPECT_TRUE (messages[4].second.startsWith ("Could not write " + folder().getFullPathName())) << messages[4].second;
}

TEST_F (SlotPanelPresetTest, TypedNamesBecomeFileNamesInsideTheModelsFolder)
{
    struct Case
    {
        const char* typed;
        const char* file;
    };

    for (const auto& c : { Case { "../../escape", "escape" }, Case { "CON", "CON_" } })
    {
        SCOPED_TRACE (c.typed);
        ASSERT_NE (openNameField ("Save as..."), nullptr);
        typeAndReturn (c.typed);
        EXPECT_TRUE (presetFile (c.file).existsAsFile());
    }

    EXPECT_FALSE (folder().getParentDirectory().getParentDirectory().getChildFile ("escape.trovpedal").exists());
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles), 2);

    // A blank name does nothing and shows nothing.
    ASSERT_NE (openNameField ("Save as..."), nullptr);
    typeAndReturn ("   ");
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_TRUE (messages.empty());
}

// The slot changes model under an open field (automation of "Slot 1 Pedal"): the field
// closes from the message loop, and the Return that was on its way writes nothing.
TEST_F (SlotPanelPresetTest, AModelChangeUnderTheOpenFieldWritesNothing)
{
    ASSERT_NE (openNameField ("Save as..."), nullptr);
    KeyDriver keys (*window);
    panel().nameEntry->selectAll();
    keys.type ("Typed");

    // No tick between the change and the Return: the commit itself finds the new model.
    automate (processor(), 0, (float) comp);
    keys.returnKey();
    pumpMessagesUntil ([this] { return panel().nameEntry == nullptr; });

    EXPECT_EQ (panel().nameEntry, nullptr);
    EXPECT_FALSE (presetFile ("Typed").exists());
    EXPECT_FALSE (presetFile ("Typed", comp).exists());
    EXPECT_TRUE (messages.empty());
}

// Menu items act on what they name: a host state load that makes preset B current under
// an open menu naming A leaves both files alone.
TEST_F (SlotPanelPresetTest, AMenuActionOnAPresetTheSlotNoLongerHoldsDoesNothing)
{
    saveUserPreset ("A");
    saveUserPreset ("B");
    juce::MemoryBlock stateWithB;
    processor().getStateInformation (stateWithB);

    loadEntry ("A");
    const auto menu = panel().buildPresetMenu();
    processor().setStateInformation (stateWithB.getData(), (int) stateWithB.getSize());
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor().slotPresetNames[0] == "B"; }));

    ASSERT_TRUE (choose (menu, "Delete \"A\""));
    ASSERT_TRUE (choose (menu, "Save over \"A\""));
    EXPECT_TRUE (presetFile ("A").existsAsFile());
    EXPECT_TRUE (presetFile ("B").existsAsFile());
    EXPECT_EQ (panel().pedalPresetButton.getButtonText(), "B");
}

// The rename field keeps its focus while another panel holding another preset of the same
// model is dragged into its slot; the Return then renames nothing.
TEST_F (SlotPanelPresetTest, ARenameWhoseFileLeftTheSlotRenamesNothing)
{
    saveUserPreset ("A");
    processor().setSlotTypeWithDefaults (1, rodent);
    saveUserPreset ("B", 1);

    ASSERT_NE (openNameField ("Rename \"A\"..."), nullptr);
    // Slot 2 moves to the front under the open field (as an undo or the host would do it).
    processor().moveSlot (1, 0);
    pumpPending();
    ASSERT_EQ (processor().slotPresetNames[0], "B");
    ASSERT_NE (panel().nameEntry, nullptr);
    ASSERT_TRUE (panel().nameEntry->hasKeyboardFocus (false));

    typeAndReturn ("Renamed");
    EXPECT_TRUE (presetFile ("A").existsAsFile());
    EXPECT_TRUE (presetFile ("B").existsAsFile());
    EXPECT_FALSE (presetFile ("Renamed").exists());
}

// A press inside the field keeps it; a press anywhere else on the board, such as the start
// of a slot drag, closes it and renames nothing.
TEST_F (SlotPanelPresetTest, AClickAwayClosesTheFieldUnchanged)
{
    saveUserPreset ("A");
    auto* field = openNameField ("Rename \"A\"...");
    ASSERT_NE (field, nullptr);
    Mouse mouse (*window);

    mouse.click (mouse.centreOf (*field));
    EXPECT_NE (panel().nameEntry, nullptr);
    EXPECT_TRUE (field->hasKeyboardFocus (false));

    mouse.wait (1000);
    mouse.press (mouse.at (panel (1), 20.0f, 300.0f));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return panel().nameEntry == nullptr; }));
    mouse.release (mouse.at (panel (1), 20.0f, 300.0f));
    EXPECT_TRUE (presetFile ("A").existsAsFile());
    EXPECT_EQ (processor().slotPresetNames[0], "A");
}

// A palette change re-colours the panel and leaves an open field with its typed text.
TEST_F (SlotPanelPresetTest, RecolouringKeepsTheOpenField)
{
    ASSERT_NE (openNameField ("Save as..."), nullptr);
    KeyDriver keys (*window);
    panel().nameEntry->selectAll();
    keys.type ("Kept");

    trov::ui::recomputePalette (juce::Colour (0xff302030u), trov::ui::palette::panel);
    ++trov::ui::paletteChangeCount;
    boardOf (*window).timerCallback();
    boardOf (*window).timerCallback();
    pumpPending();

    ASSERT_NE (panel().nameEntry, nullptr);
    EXPECT_EQ (panel().nameEntry->getText(), "Kept");
    keys.returnKey();
    EXPECT_TRUE (presetFile ("Kept").existsAsFile());
}

// The actions of a menu whose editor is gone find no panel and change nothing.
TEST_F (SlotPanelPresetTest, ActionsOfAMenuOutlivingItsEditorDoNothing)
{
    saveUserPreset ("Mine");
    const auto pedalMenu = panel().buildPedalMenu();
    const auto presetMenu = panel().buildPresetMenu();
    juce::PopupMenu::Item compItem;

    for (const auto& category : itemsOf (pedalMenu))
        if (category.subMenu != nullptr)
            if (auto found = itemNamed (*category.subMenu, "Comp"))
                compItem = *found;

    ASSERT_TRUE (compItem.action);
    window->close();
    pumpPending();

    auto& p = processor();
    const float type = raw (p, 0), drive = raw (p, 2);
    compItem.action();

    for (const auto* name : { "Move right", "Empty" })
        choose (pedalMenu, name);

    for (const auto* name : { "Screamer", "Save over \"Mine\"", "Delete \"Mine\"", "Rename \"Mine\"...", "Save as..." })
        choose (presetMenu, name);

    EXPECT_EQ (raw (p, 0), type);
    EXPECT_EQ (raw (p, 12), 0.0f);
    EXPECT_EQ (raw (p, 2), drive);
    EXPECT_TRUE (presetFile ("Mine").existsAsFile());
}
} // namespace
