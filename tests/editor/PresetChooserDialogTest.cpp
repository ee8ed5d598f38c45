// The save and load choosers end to end with JUCE's own dialog inside the editor (the
// board's test switch; the program and the plug-in use the system's), driven by keys and
// clicks: where they start, what they list, Cancel, the overwrite question, one chooser at
// a time, and closing the window with one open.

#include "BoardTestHarness.h"

#include "editor/CustomMessageDialog.h"
#include "editor/ZemblorContent.h"
#include "presets/MusicFolder.h"

using namespace boardtest;

namespace
{
// Runs each test on an empty presets folder, so the tests can rely on exact file and row counts.
// The helpers look the dialog up again on every call, because a chooser can be closed or replaced
// at any moment.
class PresetChooserDialogTest : public BoardWindowTest
{
protected:
    void SetUp() override
    {
        trov::musicFolder().deleteRecursively();
        BoardWindowTest::SetUp();
        // A skipped base SetUp may leave no window to take the content from, so the switch is set
        // only when the test will run.
        if (! IsSkipped())
            content().useOwnFileDialogs = true;
    }

    void TearDown() override
    {
        // The window goes first, so an open chooser is closed before its folder is deleted.
        BoardWindowTest::TearDown();
        trov::musicFolder().deleteRecursively();
    }

    static juce::File folder() { return ZemblorAudioProcessor::boardPresetsFolder(); }

    juce::FileChooserDialogBox* dialog() { return findChild<juce::FileChooserDialogBox> (*window->editor); }
    // Dereferences both lookups, so it may be called only while a dialog is open, normally after
    // waitForDialog has succeeded.
    juce::FileBrowserComponent& browser() { return *findChild<juce::FileBrowserComponent> (*dialog()); }

    bool waitForDialog (const juce::String& title)
    {
        // The title is compared as well, since the previous chooser may still be there when a new
        // one is requested.
        return pumpMessagesUntil ([&] { return dialog() != nullptr && dialog()->isShowing() && dialog()->getName() == title; });
    }

    // Searches depth first, because the buttons may be nested inside other components, and returns
    // the first whose text matches exactly, or null.
    juce::TextButton* dialogButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                return button;
            if (auto* found = dialogButton (*child, text))
                return found;
        }
        return nullptr;
    }

    // Types a file name into the dialog's name field and presses Return there.
    void typeFileName (const juce::String& name)
    {
        MouseDriver mouse (*window);
        KeyDriver keys (*window);
        auto* field = findChild<juce::TextEditor> (browser());
        ASSERT_NE (field, nullptr);
        mouse.click (mouse.at (*field, field->getLocalBounds().getCentre().toFloat()));
        // Selects the suggested name so that the typed one replaces it.
        keys.press ('a', juce::ModifierKeys::ctrlModifier);
        keys.type (name);
        keys.returnKey();
    }

    // JUCE's "File already exists" question, a window of its own.
    static juce::AlertWindow* overwriteQuestion()
    {
        // The cast gives null when something else is modal, for example the chooser itself, so
        // null means only that the question is not being asked.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    static void answer (juce::AlertWindow& question, int keyCode)
    {
        // The key goes to the question's own native window, since the key driver is bound to the
        // board's window.
        question.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        pumpPending();
    }

    int rowsListed()
    {
        auto* list = findChild<juce::FileListComponent> (browser());
        // -1 stands for a list that cannot be found, which keeps it apart from a list with no
        // rows.
        return list != nullptr && list->getModel() != nullptr ? list->getModel()->getNumRows() : -1;
    }

    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    std::vector<juce::String> dialogMessages()
    {
        std::vector<juce::String> messages;
        for (auto* child : window->editor->getChildren())
            if (auto* d = dynamic_cast<CustomMessageDialog*> (child); d != nullptr && ! d->dismissed)
                messages.push_back (d->titleLabel.getText() + ": " + d->messageText.getText());
        return messages;
    }
};
} // namespace

TEST_F (PresetChooserDialogTest, SavingStartsInTheFolderListsOnlyPresetsAndCancelChangesNothing)
{
    ASSERT_TRUE (folder().getChildFile ("notes.txt").replaceWithText ("not a preset"));
    ASSERT_TRUE (folder().getChildFile ("Old.trovpreset").replaceWithText ("<Zemblor/>"));

    content().savePresetAs();
    ASSERT_TRUE (waitForDialog ("Save a Zemblor preset"));
    EXPECT_EQ (browser().getRoot(), folder());
    EXPECT_EQ (browser().getSelectedFile (0), folder().getChildFile ("New preset.trovpreset"));
    // The list fills some time after the dialog appears, so the test first waits for the one
    // preset. The next line then waits 300 ms for a second row and expects that wait to run out.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return rowsListed() == 1; }));
    EXPECT_FALSE (pumpMessagesUntil ([&] { return rowsListed() > 1; }, std::chrono::milliseconds (300)))
        << "the text file is listed";
    writeScreenshot (*window->editor, "chooser-save-own-dialog");

    MouseDriver mouse (*window);
    auto* cancel = dialogButton (*dialog(), "Cancel");
    ASSERT_NE (cancel, nullptr);
    mouse.click (mouse.at (*cancel, cancel->getLocalBounds().getCentre().toFloat()));
    // The dialog may be hidden before it is deleted, so either state counts as closed.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog() == nullptr || ! dialog()->isShowing(); }));
    pumpPending();
    EXPECT_TRUE (processor().presetName.isEmpty());
    // The one preset is the "Old" file written above; cancelling has added none.
    EXPECT_EQ (ZemblorAudioProcessor::listUserBoardPresets().size(), 1);

    // With a current file the chooser starts on it.
    juce::String message;
    // The name is given without an extension and saved as "Live.trovpreset", which also becomes
    // the current file.
    ASSERT_TRUE (processor().saveBoardPresetFile (folder().getChildFile ("Live"), message)) << message;
    content().savePresetAs();
    ASSERT_TRUE (waitForDialog ("Save a Zemblor preset"));
    EXPECT_EQ (browser().getSelectedFile (0), folder().getChildFile ("Live.trovpreset"));
}

TEST_F (PresetChooserDialogTest, AnExistingNameIsAskedAboutAndANameWithoutTheExtensionIsRefused)
{
    juce::String message;
    ASSERT_TRUE (processor().saveBoardPresetFile (folder().getChildFile ("Live"), message)) << message;
    const auto live = folder().getChildFile ("Live.trovpreset");
    const auto before = bytesOf (live);
    // Forgetting the current preset makes the later wait meaningful: the name can become "Live"
    // again only when the save has completed.
    processor().presetName = {};
    processor().presetFile = {};
    // Changes the board so that an overwritten file differs in its bytes from the first one.
    processor().setParameterValue (trov::ParamIndex::output, -6.0f);

    content().savePresetAs();
    ASSERT_TRUE (waitForDialog ("Save a Zemblor preset"));
    typeFileName ("Live.trovpreset");
    ASSERT_TRUE (pumpMessagesUntil ([] { return overwriteQuestion() != nullptr; }));
    writeScreenshot (*overwriteQuestion(), "chooser-overwrite-question");

    answer (*overwriteQuestion(), juce::KeyPress::escapeKey);
    ASSERT_TRUE (pumpMessagesUntil ([] { return overwriteQuestion() == nullptr; }));
    EXPECT_EQ (bytesOf (live), before);
    // Declining the question returns to the chooser, which stays open so that a name can be typed
    // again.
    EXPECT_NE (dialog(), nullptr);

    typeFileName ("Live.trovpreset");
    ASSERT_TRUE (pumpMessagesUntil ([] { return overwriteQuestion() != nullptr; }));
    answer (*overwriteQuestion(), juce::KeyPress::returnKey);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return processor().presetName == "Live"; }));
    EXPECT_NE (bytesOf (live), before);

    // Without the extension nothing asks, and the processor refuses the other file.
    const auto replaced = bytesOf (live);
    processor().presetName = {};
    processor().presetFile = {};
    content().savePresetAs();
    ASSERT_TRUE (waitForDialog ("Save a Zemblor preset"));
    typeFileName ("Live");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! dialogMessages().empty(); }));
    // No file is called plain "Live", so the chooser has nothing to ask about. The clash appears
    // only once the extension is added, and the refusal arrives as a message in the editor.
    EXPECT_EQ (overwriteQuestion(), nullptr);
    EXPECT_EQ (dialogMessages(), std::vector<juce::String> { "Preset not saved: There is already a preset called Live.trovpreset" });
    EXPECT_EQ (bytesOf (live), replaced);
    EXPECT_FALSE (folder().getChildFile ("Live").exists());
}

TEST_F (PresetChooserDialogTest, ANewChooserReplacesTheOpenOneAndClosingTheWindowLeavesNone)
{
    content().savePresetAs();
    ASSERT_TRUE (waitForDialog ("Save a Zemblor preset"));
    // A safe pointer becomes null when its component is deleted, which shows that the first
    // chooser is really gone and not just hidden.
    const juce::Component::SafePointer<juce::Component> first (dialog());

    content().choosePresetToLoad();
    ASSERT_TRUE (waitForDialog ("Load a Zemblor preset"));
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (browser().getRoot(), folder());
    pumpPending();
    EXPECT_TRUE (processor().presetName.isEmpty()) << "the replaced chooser's completion ran";
    EXPECT_TRUE (ZemblorAudioProcessor::listUserBoardPresets().isEmpty());

    // The load chooser is still open here. Closing the window has to end its modal state too, or
    // it would go on blocking input to other windows.
    window->close();
    pumpPending();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // A chooser could also survive as a desktop window of its own, so all top-level components are
    // searched.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::FileChooserDialogBox*> (juce::Desktop::getInstance().getComponent (i)), nullptr);
    EXPECT_TRUE (ZemblorAudioProcessor::listUserBoardPresets().isEmpty());
}
