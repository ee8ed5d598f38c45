// The presets menu, its reopen guard, stepping and the file choosers' results, in a real
// window. The Music folder is the test run's temporary one (TestMusicFolder.cpp).

#include "BoardTestHarness.h"
#include "BoardViewTestSupport.h"
#include "MenuText.h"

#include "editor/CustomMessageDialog.h"
#include "editor/ExternalOpener.h"
#include "editor/ZemblorContent.h"
#include "presets/MusicFolder.h"

#if ! defined(_WIN32)
#include <sys/stat.h>
#endif

using namespace boardtest;
using editortest::menuText;
using Lines = std::vector<std::string>;

namespace
{
// What one message dialog showed, held as a plain value, so that a single EXPECT_EQ on a list
// checks the number of dialogs, their order and both texts.
struct Dialog
{
    juce::String title, message;
    bool operator== (const Dialog&) const = default;
};

// GoogleTest finds this operator through the argument's namespace and prints both texts when a
// comparison fails, instead of the raw bytes of the struct.
std::ostream& operator<< (std::ostream& out, const Dialog& d)
{
    return out << d.title << ": " << d.message;
}

// Gives each test an empty Music folder around the base fixture's window. The tests build menus
// directly through content() or open them with real clicks and keys, then read the outcome from
// the processor, the labels and the dialogs.
class PresetsMenuTest : public BoardWindowTest
{
protected:
    void SetUp() override
    {
        // Runs before the base set-up, so whatever that builds finds no user presets, also when an
        // earlier run stopped before its TearDown.
        trov::musicFolder().deleteRecursively();
        BoardWindowTest::SetUp();
    }

    void TearDown() override
    {
        // The reverse order of SetUp: the base fixture finishes first, and only then do the files
        // go.
        BoardWindowTest::TearDown();
        trov::musicFolder().deleteRecursively();
    }

    static juce::File folder() { return ZemblorAudioProcessor::boardPresetsFolder(); }

    // The dialogs left open in the editor, dismissed as they are read (after a screenshot
    // when it is named).
    std::vector<Dialog> takeDialogs (const juce::String& screenshot = {})
    {
        // The picture has to be taken before the loop below dismisses the dialogs it should show.
        if (screenshot.isNotEmpty())
            writeScreenshot (*window->editor, screenshot);

        std::vector<Dialog> shown;
        // Only direct children of the editor are looked at. The dismissed flag keeps a dialog that
        // was already read, but is still a child, from being reported by a second call.
        for (auto* child : window->editor->getChildren())
            if (auto* dialog = dynamic_cast<CustomMessageDialog*> (child); dialog != nullptr && ! dialog->dismissed)
            {
                shown.push_back ({ dialog->titleLabel.getText(), dialog->messageText.getText() });
                dialog->dismiss();
            }
        // Lets the messages still pending after the dismissals run before the caller looks at the
        // board again.
        pumpPending();
        return shown;
    }

    // Writes the current board below the presets folder and returns the path with its extension:
    // "Live/x" gives Live/x.trovpreset, and the folder Live need not exist beforehand. The saved
    // file becomes the current preset, which several tests rely on. A failed save is recorded, but
    // the path is returned all the same.
    juce::File save (const juce::String& relativePath)
    {
        juce::String message;
        const auto file = folder().getChildFile (relativePath);
        EXPECT_TRUE (processor().saveBoardPresetFile (file, message)) << message;
        return ZemblorAudioProcessor::boardPresetFileFor (file);
    }

    // The result of the load is ignored, so a file that can't be read gives an empty block.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }
};

// The lines every presets menu starts with, in menuText's notation: "#" marks a heading, "---" a
// separator, ">" a submenu and a trailing "[x]" a tick. With saveOver there is one selectable item
// more, which also shifts the number of key presses needed to reach the items below it.
Lines headOfMenu (bool saveOver, const juce::String& name = {})
{
    Lines lines { "# Presets (the whole board)", "Save preset..." };
    if (saveOver)
        lines.push_back (("Save over \"" + name + "\"").toStdString());
    for (const auto* line : { "Load preset file...", "Show the presets folder", "---" })
        lines.push_back (line);
    return lines;
}
} // namespace

TEST_F (PresetsMenuTest, TheMenuShowsWhatIsCurrentAndTheFilesByFolder)
{
    // Nothing current, an empty folder: it ends after the factory submenus.
    auto expected = headOfMenu (false);
    expected.insert (expected.end(), { "> Factory, by use", "> Factory, by effect" });
    EXPECT_EQ (menuText (content().buildPresetsMenu()), expected);

    // A factory preset: both submenus, its categories and its item ticked.
    juce::String message;
    ASSERT_TRUE (processor().loadFactoryPreset (0, message)) << message;
    {
        // Kept in a local because byUse and byEffect below refer to submenus held by its items.
        const auto menu = content().buildPresetsMenu();
        const auto lines = menuText (menu);
        EXPECT_EQ (lines[lines.size() - 2], "> Factory, by use [x]");
        EXPECT_EQ (lines.back(), "> Factory, by effect [x]");
        const auto& byUse = *editortest::findMenuItem (menu, "Factory, by use")->subMenu;
        const auto uses = menuText (byUse);
        EXPECT_EQ (uses.front(), "> Acid [x]");
        // Preset 0 belongs to one category in each submenu, so exactly one use may carry a tick.
        EXPECT_EQ (std::count_if (uses.begin(), uses.end(), [] (const auto& l) { return l.ends_with ("[x]"); }), 1);
        EXPECT_EQ (menuText (*editortest::findMenuItem (byUse, "Acid")->subMenu).front(), "303 Scream [x]");
        const auto& byEffect = *editortest::findMenuItem (menu, "Factory, by effect")->subMenu;
        EXPECT_EQ (menuText (byEffect).front(), "> Distortion [x]");
        EXPECT_EQ (uses.size(), (size_t) trov::factoryUseCategories().size());
    }

    // User files: top-level ones first, then one submenu per folder in sorted order.
    for (const auto* path : { "a", "B", "Live/x", "Zed/y", "Live/Drums/x" })
        save (path);
    // Each save makes its file current, so the last path of the list, "Live/Drums/x", decides the
    // name.
    ASSERT_EQ (processor().presetName, "x");
    // A nested folder is named by its relative path, with the platform's separator.
    const auto liveDrums = juce::String ("Live") + juce::File::getSeparatorString() + "Drums";
    expected = headOfMenu (true, "x");
    // "a" stands before "B", so the order ignores case; by character code the capital would come
    // first.
    expected.insert (expected.end(), { "> Factory, by use", "> Factory, by effect", "---", "a", "B", "> Live", "> " + liveDrums.toStdString(), "> Zed" });
    const auto menu = content().buildPresetsMenu();
    EXPECT_EQ (menuText (menu), expected);
    const auto submenuText = [&menu] (const juce::String& name) {
        const auto* item = editortest::findMenuItem (menu, name);
        // A missing submenu becomes a line of text, so the comparison fails with a readable
        // message instead of dereferencing null.
        return item != nullptr && item->subMenu != nullptr ? menuText (*item->subMenu) : Lines { "(no submenu " + name.toStdString() + ")" };
    };
    EXPECT_EQ (submenuText ("Live"), Lines { "x" });
    // Two files are called x, but only the current one is ticked: the tick follows the path, not
    // the name.
    EXPECT_EQ (submenuText (liveDrums), Lines { "x [x]" });
    EXPECT_EQ (submenuText ("Zed"), Lines { "y" });

    // A current file that has gone: no "Save over".
    folder().getChildFile ("Live/Drums/x.trovpreset").deleteFile();
    EXPECT_EQ (editortest::findMenuItem (content().buildPresetsMenu(), "Save over \"x\""), nullptr);
}

// Drives the menu with the keyboard from the button to a factory preset, then proves that the
// whole load is a single undo step.
TEST_F (PresetsMenuTest, AFactoryItemChosenWithTheKeysLoadsAsOneStep)
{
    MouseDriver mouse (*window);
    KeyDriver keys (*window);
    const int before = steps();
    const auto board = processor().history->takeSnapshot();

    mouse.click (mouse.at (content().presetsButton, 36, 14));
    // Opening is asynchronous, so each level is awaited before the next key, which would otherwise
    // reach the level above.
    ASSERT_TRUE (waitForMenus (*window));
    EXPECT_TRUE (content().presetsMenuOpen);

    // Save, Load, Show, then "Factory, by use", into "Acid", onto its first preset.
    for (int i = 0; i < 4; ++i)
        keys.press (juce::KeyPress::downKey);
    // Four presses down land here because the heading is not a stop and nothing is current, so
    // there is no "Save over" item to pass.
    keys.press (juce::KeyPress::rightKey);
    ASSERT_TRUE (waitForMenus (*window, 2));
    // The submenu opens with its first entry, "Acid", already highlighted, so no press down is
    // needed in between.
    keys.press (juce::KeyPress::rightKey);
    ASSERT_TRUE (waitForMenus (*window, 3));
    writeScreenshot (*window->editor, "presets-menu-factory");
    keys.returnKey();

    // The chosen item runs from a later message, not inside the key press, so its effect has to be
    // waited for.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return processor().presetName == "303 Scream"; }));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! content().presetsMenuOpen; }));
    EXPECT_EQ (steps(), before + 1);
    EXPECT_EQ (content().presetLabel.getText(), "303 Scream");
    EXPECT_TRUE (content().undoButton.isEnabled());
    EXPECT_NE (processor().history->takeSnapshot(), board);
    // One undo has to bring back the snapshot taken before the menu was opened; a load split into
    // several steps would stop halfway.
    ASSERT_TRUE (processor().undo());
    EXPECT_EQ (processor().history->takeSnapshot(), board);
}

TEST_F (PresetsMenuTest, UserFilesOpenInSubmenusAndAFileGoneSinceTheMenuWasBuiltIsReported)
{
    for (const auto* path : { "a", "B", "Live/x", "Live/Drums/x", "Zed/y" })
        save (path);
    juce::String message;
    // Makes a factory preset current in place of the last saved file. Otherwise the menu would
    // have a "Save over" item and "Live/Drums" would be the tenth stop, not the ninth.
    ASSERT_TRUE (processor().loadFactoryPreset (3, message));

    MouseDriver mouse (*window);
    KeyDriver keys (*window);
    mouse.click (mouse.at (content().presetLabel, 80, 14));
    ASSERT_TRUE (waitForMenus (*window));

    // Save, Load, Show, the two factory submenus, a, B, Live, then "Live/Drums".
    for (int i = 0; i < 9; ++i)
        keys.press (juce::KeyPress::downKey);
    keys.press (juce::KeyPress::rightKey);
    ASSERT_TRUE (waitForMenus (*window, 2));
    writeScreenshot (*window->editor, "presets-menu-user-files");
    // Live has an "x" too, but only the submenu of Live/Drums is open. The path checked below
    // tells the two files apart.
    ASSERT_TRUE (clickMenuItem (*window, mouse, "x"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return processor().presetName == "x"; }));
    EXPECT_EQ (processor().presetFile, folder().getChildFile ("Live/Drums/x.trovpreset").getFullPathName());

    // Built while B.trovpreset still exists, so its item is there to be run after the file is
    // deleted.
    const auto menu = content().buildPresetsMenu();
    const auto gone = folder().getChildFile ("B.trovpreset");
    gone.deleteFile();
    const auto board = processor().history->takeSnapshot();
    ASSERT_TRUE (editortest::runMenuItem (menu, "B"));
    EXPECT_EQ (takeDialogs ("presets-not-loaded"),
               (std::vector<Dialog> { { "Preset not loaded", "Could not read " + gone.getFullPathName() } }));
    // The failed load must leave the board, just loaded from Live/Drums/x, exactly as it was.
    EXPECT_EQ (processor().history->takeSnapshot(), board);
}

// The item "Save over" is bound to the file that was current when its menu was built, not to
// whatever is current when it runs.
TEST_F (PresetsMenuTest, SaveOverWritesTheFileTheMenuShowedEvenIfTheBoardMovedOnSince)
{
    // Saving makes Live the current file, so the menu built next offers to save over it.
    const auto live = save ("Live");
    const auto menu = content().buildPresetsMenu();

    // Another board arrives through the host meanwhile (it names no file any more).
    ZemblorAudioProcessor other;
    juce::String message;
    ASSERT_TRUE (other.loadFactoryPreset (5, message));
    juce::MemoryBlock state;
    other.getStateInformation (state);
    // The state carries a board but no preset file, so a menu built from here on has nothing to
    // save over, while the older menu still does.
    processor().setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (processor().presetFile.isEmpty());
    EXPECT_EQ (editortest::findMenuItem (content().buildPresetsMenu(), "Save over \"Live\""), nullptr);

    // Writes the board that came with the state into Live.trovpreset and makes that file current
    // again.
    ASSERT_TRUE (editortest::runMenuItem (menu, "Save over \"Live\""));
    EXPECT_EQ (processor().presetFile, live.getFullPathName());
    EXPECT_EQ (processor().presetName, "Live");
    EXPECT_TRUE (takeDialogs().empty());

    // Unwritable meanwhile: reported.
    live.deleteFile();
    // A directory standing at the file's path makes the write fail without relying on permissions,
    // which would not stop every user.
    ASSERT_TRUE (live.createDirectory());
    ASSERT_TRUE (editortest::runMenuItem (menu, "Save over \"Live\""));
    const auto shown = takeDialogs ("presets-not-saved");
    // Stops here if the count is wrong, because the next line indexes the list.
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Preset not saved");
}

// The press that closes the menu lands on the button that opens it. Without the guard the same
// click would open the menu again at once.
TEST_F (PresetsMenuTest, ThePresetsButtonClosesItsOpenMenuWithoutOpeningItAgain)
{
    MouseDriver mouse (*window);
    const auto presets = mouse.at (content().presetsButton, 36, 14);

    mouse.click (presets);
    ASSERT_TRUE (waitForMenus (*window));

    mouse.wait (100);
    // Clicks the button while its menu is open: the menu closes, and the click must not count as a
    // request for a new one.
    mouse.click (presets);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content().presetsMenuOpen; }));
    // The flag alone could be cleared while a menu is still showing, so the windows themselves are
    // counted too.
    EXPECT_TRUE (editortest::openMenuWindows (*window->editor).isEmpty());

    // Within 300 ms of the close: nothing; after that: it opens.
    const auto closedAt = (juce::uint32) content().presetsMenuClosedAt;
    mouse.wait (100);
    mouse.click (presets);
    // Measured after the click, so a result under 290 means the click itself came within the 300
    // ms. On a slow run that took longer, either outcome is allowed and nothing is checked.
    if (juce::Time::getMillisecondCounter() - closedAt < 290)
        EXPECT_FALSE (content().presetsMenuOpen);
    pumpMessagesUntil ([&] { return juce::Time::getMillisecondCounter() - closedAt > 310; });
    // On such a slow run the click may have opened a menu. Closing it sets a new closing time,
    // which is why the last wait reads presetsMenuClosedAt afresh instead of using closedAt.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessagesUntil ([&] { return ! content().presetsMenuOpen; });
    pumpMessagesUntil ([&] { return juce::Time::getMillisecondCounter() - (juce::uint32) content().presetsMenuClosedAt > 310; });

    mouse.wait (500);
    mouse.click (presets);
    EXPECT_TRUE (waitForMenus (*window));
    EXPECT_TRUE (content().presetsMenuOpen);
}

// The order is the factory presets, then the user files, and it wraps at both ends. With no
// current preset, next starts at the first entry and previous at the last.
TEST_F (PresetsMenuTest, SteppingRunsThroughTheFactoryPresetsAndTheFiles)
{
    // Each press under the system pointer: a button held while the board moves a component
    // gets a made-up drag, which asks the system whether the pointer is still over it.
    Mouse mouse (*window);
    const auto previous = mouse.at (content().prevPresetButton, 12, 14);
    const auto next = mouse.at (content().nextPresetButton, 12, 14);

    mouse.click (next);
    EXPECT_EQ (processor().presetName, "303 Scream");
    EXPECT_EQ (content().presetLabel.getText(), "303 Scream");
    EXPECT_TRUE (content().undoButton.isEnabled());

    processor().presetName = {};
    mouse.wait (500);
    mouse.click (previous);
    // No user files exist yet, so the last entry is the last factory preset.
    EXPECT_EQ (processor().presetName, "Clip To Zero");

    save ("Mine");
    processor().presetName = {};
    // The name and the file are both cleared, so that the step starts from no current preset
    // rather than from Mine.
    processor().presetFile = {};
    mouse.wait (500);
    mouse.click (previous);
    EXPECT_EQ (processor().presetName, "Mine");
    // Empties the history, so the undo button checked below can only be enabled by the step that
    // follows, which wraps from Mine, the last entry, to the first factory preset.
    processor().history->undoManager.clearUndoHistory();
    mouse.wait (500);
    mouse.click (next);
    EXPECT_EQ (processor().presetName, "303 Scream");
    EXPECT_TRUE (content().undoButton.isEnabled());
    EXPECT_TRUE (takeDialogs().empty());

    // A file that is no preset: the reason is shown and nothing changes.
    const auto broken = folder().getChildFile ("Zz.trovpreset");
    ASSERT_TRUE (broken.replaceWithText ("no preset"));
    processor().presetName = {};
    processor().presetFile = {};
    const auto board = processor().history->takeSnapshot();
    mouse.wait (500);
    mouse.click (previous);
    EXPECT_EQ (takeDialogs(), (std::vector<Dialog> { { "Preset not loaded", "Zz.trovpreset is not a Zemblor preset" } }));
    EXPECT_EQ (processor().history->takeSnapshot(), board);
}

// Passes results of the save chooser straight to finishPresetSave, without opening a chooser. The
// cases share one folder, so files written by earlier ones are still there for later ones.
TEST_F (PresetsMenuTest, ChosenFilesAreSavedAsTheProcessorAllowsAndRefusalsAreShown)
{
    const auto live = save ("Live");
    const auto liveBytes = bytesOf (live);
    // An ordinary file, so "plain/x" asks for a folder where none can be made.
    const auto plain = folder().getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("a plain file"));

    // The path is relative to the presets folder. A null written means that no file is saved,
    // either because the chooser was cancelled or because the save was refused.
    struct Case
    {
        const char* chosen;
        const char* written;
        std::vector<Dialog> dialogs;
    };
    // A missing extension is added and a foreign one replaced: "Gig" gives Gig.trovpreset and
    // "x.txt" gives x.trovpreset. "Live" is refused because adding the extension leads to a file
    // that was not the one chosen; choosing "Live.trovpreset" itself replaces it.
    const Case cases[] = {
        { "", nullptr, {} },
        { "Gig", "Gig.trovpreset", {} },
        { "Live", nullptr, { { "Preset not saved", "There is already a preset called Live.trovpreset" } } },
        { "Live.trovpreset", "Live.trovpreset", {} },
        { "x.txt", "x.trovpreset", {} },
        { "plain/x", nullptr, { { "Preset not saved", "Could not write " + plain.getChildFile ("x.trovpreset").getFullPathName() } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        // A marker name: it must survive a refusal or a cancel and give way to the file's name
        // after a save.
        processor().presetName = "Before";
        // Makes the board differ from the one saved as Live, so that the byte comparison at the
        // end can show the replacement.
        processor().setParameterValue (trov::ParamIndex::input, -1.5f);
        // A cancelled chooser gives an empty File. getChildFile with an empty string would give
        // the presets folder instead.
        const auto chosen = juce::String (c.chosen).isEmpty() ? juce::File() : folder().getChildFile (c.chosen);
        content().finishPresetSave (chosen);

        EXPECT_EQ (takeDialogs(), c.dialogs);
        if (c.written != nullptr)
        {
            const auto file = folder().getChildFile (c.written);
            EXPECT_TRUE (file.existsAsFile());
            EXPECT_EQ (processor().presetName, file.getFileNameWithoutExtension());
            EXPECT_EQ (content().presetLabel.getText(), file.getFileNameWithoutExtension());
            const auto menu = content().buildPresetsMenu();
            const auto name = file.getFileNameWithoutExtension();
            EXPECT_NE (editortest::findMenuItem (menu, "Save over \"" + name + "\""), nullptr);
            EXPECT_EQ (editortest::findMenuItem (menu, name)->isTicked, true);
        }
        else
        {
            EXPECT_EQ (processor().presetName, "Before");
        }
    }

    // The refused "Live" left the old file as it was; the chosen "Live.trovpreset" replaced it.
    EXPECT_NE (bytesOf (live), liveBytes);
    EXPECT_FALSE (folder().getChildFile ("x.txt").exists());
}

TEST_F (PresetsMenuTest, ChosenFilesToLoadAreLoadedOrRefusedWithoutChangingTheBoard)
{
    const auto good = save ("Good");
    juce::String message;
    // Moves the board away from the one in Good.trovpreset, so the load at the end has something
    // to change.
    ASSERT_TRUE (processor().loadFactoryPreset (7, message));
    // Starts from an empty history, so canUndo in the loop reveals any step a refused file leaves
    // behind.
    processor().history->undoManager.clearUndoHistory();

    const auto text = folder().getChildFile ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("just words"));
    const auto huge = folder().getChildFile ("Huge.trovpreset");
    // Has the right extension but holds 2 MiB of text (2,097,152 characters), and is refused with
    // the same words as a small text file.
    ASSERT_TRUE (huge.replaceWithText (juce::String::repeatedString ("x", 2 * 1024 * 1024)));

    struct Case
    {
        juce::File chosen;
        std::vector<Dialog> dialogs;
    };
    // A folder and a missing file are passed over without a dialog; files with the wrong content
    // are reported.
    std::vector<Case> cases = {
        { text, { { "Preset not loaded", "notes.txt is not a Zemblor preset" } } },
        { huge, { { "Preset not loaded", "Huge.trovpreset is not a Zemblor preset" } } },
        { folder(), {} },
        { folder().getChildFile ("Missing.trovpreset"), {} },
    };
#if ! defined(_WIN32)
    // Opening a named pipe for reading normally blocks until somebody writes to it. The load has
    // to refuse it without waiting, or the test would hang here.
    const auto pipe = folder().getChildFile ("pipe.trovpreset");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    cases.push_back ({ pipe, { { "Preset not loaded", "pipe.trovpreset is not a Zemblor preset" } } });
#endif

    // Taken once for all cases, so a change made by one refusal also shows in the cases after it.
    const auto board = processor().history->takeSnapshot();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen.getFullPathName());
        content().finishPresetLoad (c.chosen);
        EXPECT_EQ (takeDialogs(), c.dialogs);
        EXPECT_EQ (processor().history->takeSnapshot(), board);
        EXPECT_FALSE (processor().history->undoManager.canUndo());
    }

    content().finishPresetLoad (good);
    EXPECT_EQ (processor().presetName, "Good");
    // The history was empty before, so this is what the load alone left: the sizes its actions
    // report add up to one unit.
    EXPECT_EQ (processor().history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 1);
}

TEST_F (PresetsMenuTest, ShowThePresetsFolderHandsTheFolderToTheFileManager)
{
    // The opener is shared by the whole program, so it is saved here and put back below. The
    // replacement refers to the local list and must not outlive this test.
    const auto saved = trov::ui::externalOpener();
    std::vector<trov::ui::ExternalTarget> opened;
    trov::ui::externalOpener() = [&opened] (const trov::ui::ExternalTarget& target) { opened.push_back (target); };
    // An EXPECT, not an ASSERT: returning early here would leave the replacement installed.
    EXPECT_TRUE (editortest::runMenuItem (content().buildPresetsMenu(), "Show the presets folder"));
    trov::ui::externalOpener() = saved;

    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0].kind, trov::ui::ExternalTarget::Kind::folder);
    EXPECT_EQ (opened[0].location, folder().getFullPathName());
}

// Covers two things that can outlive the board view: a menu on the screen when the window closes,
// and a menu object whose actions are run later.
TEST_F (PresetsMenuTest, ClosingTheWindowWithTheMenuOpenOrAMenuBuiltLeavesNothingToRun)
{
    MouseDriver mouse (*window);
    mouse.click (mouse.at (content().presetsButton, 36, 14));
    ASSERT_TRUE (waitForMenus (*window));
    // A second menu, separate from the one on the screen and held by the test beyond the close.
    const auto menu = content().buildPresetsMenu();

    window->close();
    // Gives messages posted by the closing menu time to arrive after the view has gone.
    pumpMessages (100);

    // An action of a menu built by the gone board view does nothing.
    const auto board = window->processor.history->takeSnapshot();
    // The item is still found and run; only its effect is gone. Had it loaded the preset,
    // presetName would now be "303 Scream".
    ASSERT_TRUE (editortest::runMenuItem (*editortest::findMenuItem (*editortest::findMenuItem (menu, "Factory, by use")->subMenu, "Acid")->subMenu,
                                          "303 Scream"));
    EXPECT_EQ (window->processor.history->takeSnapshot(), board);
    EXPECT_TRUE (window->processor.presetName.isEmpty());
}
