// Board and pedal preset files on disk: folders, names, lists, stepping, save, load,
// rename and delete. The Music folder is the test run's temporary one (TestMusicFolder.cpp).

#include "presets/ChainText.h"
#include "presets/MusicFolder.h"
#include "presets/PresetFiles.h"
#include "presets/PresetXml.h"
#include "processor/ZemblorAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#if defined(__linux__)
#include <csignal>
#include <sys/resource.h>
#endif

#if ! defined(_WIN32)
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

using namespace trov::ParamIndex;

namespace
{
// Raw contents for before-and-after comparisons, where text that merely parses alike would not be
// enough. A file that cannot be read gives an empty block.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// A preset file's text with its parameters in id order.
juce::String canonicalText (const juce::File& file)
{
    auto xml = juce::parseXML (file);
    // Text that does not parse gives an empty string, so comparing it with a real preset fails the
    // test instead of crashing it.
    if (xml == nullptr)
        return {};
    if (auto* parameters = xml->getChildByName ("Parameters"))
    {
        // sortChildElements takes a comparator object whose compareElements returns a value below,
        // at or above zero. Only the direct children of Parameters are reordered; the rest of the
        // document keeps its order, so a difference there still shows.
        struct ById
        {
            static int compareElements (const juce::XmlElement* a, const juce::XmlElement* b)
            {
                return a->getStringAttribute ("id").compare (b->getStringAttribute ("id"));
            }
        } byId;
        parameters->sortChildElements (byId);
    }
    return xml->toString();
}

// Relative paths keep the sub folder visible, as in Live/Set 3.trovpreset. The input's order is
// kept, because the order of a listing is itself under test.
juce::StringArray namesOf (const juce::Array<juce::File>& files, const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getRelativePathFrom (folder));
    return names;
}

class PresetFilesTest : public testing::Test
{
protected:
    // A member, so each test starts with a new processor and its starting board. It is constructed
    // before SetUp deletes the music folder, so a test cannot count on a folder that existed at
    // construction.
    std::unique_ptr<ZemblorAudioProcessor> processor = std::make_unique<ZemblorAudioProcessor>();
    // Receives the error text of the calls under test. The success checks stream it, so a failure
    // says why.
    juce::String message;

    void SetUp() override { trov::musicFolder().deleteRecursively(); }
    void TearDown() override { trov::musicFolder().deleteRecursively(); }

    float raw (int index) const { return processor->rawValues[(size_t) index]->load(); }
    std::vector<float> board() const { return processor->history->takeSnapshot(); }
    // Undo steps now in store. The tests that use it clear the history after their preparations,
    // so that 0 means the call recorded nothing and 1 means it can be undone in one go.
    int steps() const { return processor->history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(); }

    static juce::File presetsFolder() { return ZemblorAudioProcessor::boardPresetsFolder(); }

    // A board worth saving: a factory preset, edited, with ranges, morph ends, macro names,
    // 2x oversampling and the bypass on.
    void buildBoard()
    {
        // A failing ASSERT_TRUE returns from this function only, not from the test that called it,
        // and it compiles only where the return type is void.
        ASSERT_TRUE (processor->loadFactoryPreset (34, message)) << message;
        // Lives until the function returns, so all edits below are made while the transaction is
        // open.
        const HistoryTransaction transaction (*processor->history);
        processor->setParameterValue (slotParam (0, slotDrive), 0.123f);
        processor->setParameterValue (output, -3.3f);
        processor->setParameterValue (oversampling, 1.0f);
        processor->setParameterValue (bypass, 1.0f);
        processor->setDepth (2, slotParam (1, slotChar), 0.37f);
        processor->setDepth (0, gate, -0.2f);
        // The two snapshots are stored on either side of the Hp edit in slot 3, so they are taken
        // from different states of the board and not from one state twice.
        processor->storeMorphSnapshot (0);
        processor->setParameterValue (slotParam (3, slotHp), 250.0f);
        processor->storeMorphSnapshot (1);
        processor->setMacroName (1, "Wobble");
        processor->slotPresetNames[2] = "Kept";
    }

    // Puts a pedal with its default values into a slot and returns its table entry, whose id the
    // tests need for paths and lists. The name must be one that findPedalByName knows. The check
    // is EXPECT_NE because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    const PedalInfo& putModel (int slot, const char* name)
    {
        const auto* info = trov::findPedalByName (name);
        EXPECT_NE (info, nullptr) << name;
        processor->setSlotTypeWithDefaults (slot, info->id);
        return *info;
    }

    // Writes a file by hand, making its folders first, and returns it so that a call can
    // initialise a variable. An empty text goes through create(), which leaves an existing file's
    // contents alone, so it suits only a name not yet in use.
    static juce::File writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (text.isEmpty() ? file.create().wasOk() : file.replaceWithText (text));
        return file;
    }

    // Only composes a path; the file need not exist. The name is used as given, so tests pass the
    // form that is stored, such as Warm Trail, and not the one that was typed.
    juce::File pedalFile (int id, const juce::String& name) const
    {
        return ZemblorAudioProcessor::pedalPresetsFolder (id).getChildFile (name + ".trovpedal");
    }

    // Makes a user entry for a path without going through listPedalPresets. That lets a test offer
    // files the list would leave out, such as a pipe or a file that does not exist. The factory
    // pointer stays null because a user preset is identified by its path.
    PedalPresetEntry userEntry (const juce::File& file) const
    {
        return { file.getFileNameWithoutExtension(), PedalPresetEntry::Kind::user, file.getFullPathName(), nullptr };
    }
};
} // namespace

//==============================================================================
TEST_F (PresetFilesTest, TheFoldersLieUnderTheMusicFolder)
{
    const auto base = trov::musicFolder().getChildFile ("Orvo Lumet").getChildFile ("Zemblor");
    EXPECT_EQ (presetsFolder(), base.getChildFile ("Presets"));
    // SetUp has deleted the whole music folder, so this holds only because asking for the board
    // folder also creates it.
    EXPECT_TRUE (presetsFolder().isDirectory());

    EXPECT_EQ (ZemblorAudioProcessor::pedalPresetsRoot(), base.getChildFile ("Pedal Presets"));
    // The pedal root behaves differently: asking for its path leaves the disk alone. The test on
    // refused names below relies on this as well.
    EXPECT_FALSE (ZemblorAudioProcessor::pedalPresetsRoot().exists());

    const auto* phase8 = trov::findPedalByName ("Phase 8");
    ASSERT_NE (phase8, nullptr);
    // The folder carries the pedal's display name, although it is looked up by id.
    EXPECT_EQ (ZemblorAudioProcessor::pedalPresetsFolder (phase8->id), base.getChildFile ("Pedal Presets").getChildFile ("Phase 8"));
}

#if defined(__linux__)
// A plain TEST, since no processor is needed. The override is emptied for the duration so that the
// environment decides, and it is set again at the end because the other tests work inside that
// folder.
TEST (MusicFolder, LinuxTakesXdgMusicDirWhenItIsAbsoluteElseHomeMusic)
{
    const auto previous = trov::musicFolder();
    trov::setMusicFolderOverride ({});
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Stops here unless the home folder is the one set up for the tests, before anything is
    // derived from it.
    ASSERT_TRUE (home.getFullPathName().contains ("zemblor-home")) << "tests must not see the real home folder";

    setenv ("XDG_MUSIC_DIR", "/srv/music here", 1);
    EXPECT_EQ (trov::musicFolder(), juce::File ("/srv/music here"));
    // A relative value counts as not set, so the result equals the one after unsetenv below.
    setenv ("XDG_MUSIC_DIR", "relative/music", 1);
    EXPECT_EQ (trov::musicFolder(), home.getChildFile ("Music"));
    unsetenv ("XDG_MUSIC_DIR");
    EXPECT_EQ (trov::musicFolder(), home.getChildFile ("Music"));

    trov::setMusicFolderOverride (previous);
    EXPECT_EQ (trov::musicFolder(), previous);
}
#endif

// Runs typed names through presetFileNameFor and compares them with the names used on disk. For
// example, ../evil loses its slash and then its leading dots, leaving evil, while a name made only
// of such characters becomes empty, which callers treat as no name.
TEST (PresetFileNames, ANameCanNeitherLeaveItsFolderNorNameADevice)
{
    struct Case { const char* typed; const char* stored; };
    // For a device name the underscore goes before the first dot: LPT9.txt becomes LPT9_.txt, and
    // aux .old also loses the blank before the dot. CONSOLE and COM10 stay, since only the whole
    // stem counts and COM10 has two digits. The control character literal is split in two because
    // a hex escape takes all hex digits that follow, so the c of char would otherwise join \x1f.
    const Case cases[] = {
        { "  Crunch  ", "Crunch" },
        { "a:b?c*", "abc" },
        { "../evil", "evil" },
        { "..\\..\\evil", "evil" },
        { "sub/dir\\name", "subdirname" },
        { "..", "" },
        { " . ", "" },
        { ":?*", "" },
        { ".hidden", "hidden" },
        { "trailing. . .", "trailing" },
        { "ctl\x01\x1f" "char", "ctlchar" },
        { "CON", "CON_" },
        { "nul", "nul_" },
        { "Com1", "Com1_" },
        { "LPT9.txt", "LPT9_.txt" },
        { "aux .old", "aux_.old" },
        { "CONSOLE", "CONSOLE" },
        { "COM10", "COM10" },
        { "v1.2", "v1.2" },
    };

    for (const auto& c : cases)
    {
        const auto stored = trov::presetFileNameFor (c.typed);
        EXPECT_EQ (stored, juce::String (c.stored)) << c.typed;
        // A stored name must map to itself. CON becomes CON_, and a second pass has to leave CON_
        // alone; if it added another underscore, saving again under the name shown would create a
        // second file.
        EXPECT_EQ (trov::presetFileNameFor (stored), stored) << "not stable: " << c.typed;
    }

    // A very long name is cut, and never ends in a dot or a blank after the cut.
    const auto longName = trov::presetFileNameFor (juce::String::repeatedString ("a", 127) + " b");
    // The input has 127 letters, a blank and a b, 129 characters in all. Cutting at 128 would
    // leave the blank last, so the trimming has to come after the cut as well.
    EXPECT_LE (longName.length(), 128);
    EXPECT_FALSE (longName.endsWithChar (' '));
}

// Only paths are computed here; no file is created in the temp folder. Whatever follows the last
// dot counts as an extension and is replaced, which is why v1.5 turns into v1.trovpreset and loses
// its 5.
TEST (PresetFileNames, AChosenBoardFileAlwaysEndsInThePresetExtension)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    EXPECT_EQ (trov::boardPresetFileFor (folder.getChildFile ("Mine")), folder.getChildFile ("Mine.trovpreset"));
    EXPECT_EQ (trov::boardPresetFileFor (folder.getChildFile ("Mine.trovpreset")), folder.getChildFile ("Mine.trovpreset"));
    EXPECT_EQ (trov::boardPresetFileFor (folder.getChildFile ("Mine.xml")), folder.getChildFile ("Mine.trovpreset"));
    EXPECT_EQ (trov::boardPresetFileFor (folder.getChildFile ("v1.5")), folder.getChildFile ("v1.trovpreset"));
}

// Reading takes the longest number at the start and ignores what follows, so 12abc gives 12. Text
// without a number, or with one too large for a double such as 1e400, gives nullopt instead of
// infinity. The words inf and nan are accepted here, so a caller that needs a finite value has to
// check for itself.
TEST (PresetNumbers, NumbersInPresetFilesAreReadWithoutOverflow)
{
    struct Case { const char* text; std::optional<double> number; };
    const Case cases[] = {
        { " 0.5", 0.5 }, { "+3", 3.0 }, { "-2.5e1", -25.0 }, { "12abc", 12.0 }, { "1e400", std::nullopt },
        { "1e99999999999", std::nullopt }, { "abc", std::nullopt }, { "", std::nullopt }, { "+-1", std::nullopt },
        { "-", std::nullopt }, { "inf", std::numeric_limits<double>::infinity() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (trov::readNumberText (c.text), c.number) << c.text;

    // NaN is not equal to itself, so it cannot be a row in the table. The fallback of 0.0 makes
    // the check fail if no number is returned at all.
    EXPECT_TRUE (std::isnan (trov::readNumberText ("nan").value_or (0.0)));
    // The fraction is cut off, not rounded: 12.7 gives 12.
    EXPECT_EQ (trov::readIntegerText ("12.7"), 12);
    EXPECT_EQ (trov::readIntegerText (" +7"), 7);
    EXPECT_EQ (trov::readIntegerText ("-2147483648"), -2147483648LL);
    // Twenty digits go beyond a 64-bit integer, and the answer is no number rather than the
    // nearest limit.
    EXPECT_EQ (trov::readIntegerText ("99999999999999999999"), std::nullopt);
}

//==============================================================================
TEST_F (PresetFilesTest, UserBoardPresetsAreListedInNaturalOrderWithTheirSubFolders)
{
    // Natural order compares runs of digits as numbers, so Preset 2 comes before Preset 10, and
    // letter case is ignored, so preset 1 comes before both. The files contain just an x: listing
    // goes by place and extension and does not look at the contents.
    const auto folder = presetsFolder();

    for (const char* name : { "Preset 10.trovpreset", "Preset 2.trovpreset", "preset 1.trovpreset", "b.trovpreset",
                              "Live/Set 3.trovpreset", "Live/Set 12.trovpreset", "Live/Deeper/x.trovpreset",
                              "notes.txt", "Preset 3.trovpedal" })
        writeText (folder.getChildFile (name), "x");

    // The sub folder is part of the sort key, which places the Live files between b and preset 1.
    // The .txt and .trovpedal files are left out.
    EXPECT_EQ (namesOf (ZemblorAudioProcessor::listUserBoardPresets(), folder),
               juce::StringArray ({ "b.trovpreset", "Live/Deeper/x.trovpreset", "Live/Set 3.trovpreset",
                                    "Live/Set 12.trovpreset", "preset 1.trovpreset", "Preset 2.trovpreset",
                                    "Preset 10.trovpreset" }));
}

// Follows one board through save, load in another processor, second save and undo. Values are
// compared with exact equality, so the numbers written to the file need enough digits to bring
// back the same float.
TEST_F (PresetFilesTest, ASavedBoardLoadsExactlyInAFreshProcessor)
{
    buildBoard();
    // Taken before the save, because the save itself is also checked for leaving the board
    // unchanged.
    const auto saved = board();
    const auto macroNames = processor->macroNames;

    // The name is passed without an extension. The save adds .trovpreset and then takes the preset
    // name and the current file from the path it really wrote.
    ASSERT_TRUE (processor->saveBoardPresetFile (presetsFolder().getChildFile ("My Board"), message)) << message;
    const auto file = presetsFolder().getChildFile ("My Board.trovpreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (processor->presetName, "My Board");
    EXPECT_EQ (processor->presetFile, file.getFullPathName());
    EXPECT_EQ (board(), saved) << "saving changed the board";
    EXPECT_EQ (processor->slotPresetNames[2], "Kept");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Zemblor"));
    EXPECT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");
    ASSERT_NE (xml->getChildByName ("Parameters"), nullptr);
    // One element for each parameter, so a file describes the complete board and does not depend
    // on the defaults of the processor that loads it.
    EXPECT_EQ (xml->getChildByName ("Parameters")->getNumChildElements(), trov::paramCount);
    EXPECT_NE (xml->getChildByName ("Ranges"), nullptr);

    // Another instance: the same board, its ranges and ends, its macro names.
    ZemblorAudioProcessor fresh;
    // A leftover label, there to show that a board load clears the slots' pedal preset names. They
    // are not carried over either: the saved board had Kept in slot 2, and the loaded one has
    // none.
    fresh.slotPresetNames[0] = "Old";
    ASSERT_TRUE (fresh.loadBoardPresetFile (file, message)) << message;
    EXPECT_EQ (fresh.history->takeSnapshot(), saved);
    EXPECT_EQ (fresh.macroNames, macroNames);
    EXPECT_EQ (fresh.presetName, "My Board");
    EXPECT_EQ (fresh.presetFile, file.getFullPathName());
    // The index is -1 while the current board is not a factory preset.
    EXPECT_EQ (fresh.currentFactoryPresetIndex(), -1);
    for (const auto& name : fresh.slotPresetNames)
        EXPECT_TRUE (name.isEmpty());

    // Saved again from there, the file says the same, value for value (the parameter tree
    // may list its parameters in another order after a load).
    const auto again = presetsFolder().getChildFile ("Again.trovpreset");
    ASSERT_TRUE (fresh.saveBoardPresetFile (again, message)) << message;
    EXPECT_EQ (canonicalText (again), canonicalText (file));

    // The load is one undo step back to the fresh board.
    EXPECT_EQ (fresh.history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 1);
    ASSERT_TRUE (fresh.undo());
    // The temporary processor supplies an untouched starting board to compare with, since the load
    // was the first change made to fresh.
    EXPECT_EQ (fresh.history->takeSnapshot(), ZemblorAudioProcessor().history->takeSnapshot());
}

// The path the user picked and the path written can differ, because the extension is added
// afterwards. An existing file may be replaced only if the picked path is already the final one.
TEST_F (PresetFilesTest, SavingNeverReplacesAFileTheUserDidNotChoose)
{
    buildBoard();
    const auto chosen = presetsFolder().getChildFile ("Taken");
    const auto existing = writeText (presetsFolder().getChildFile ("Taken.trovpreset"), "someone else's");
    // A marker value: a refused save must not take over the new name.
    processor->presetName = "Before";

    // The chooser warned about "Taken", not about "Taken.trovpreset".
    EXPECT_FALSE (processor->saveBoardPresetFile (chosen, message));
    EXPECT_EQ (message, "There is already a preset called Taken.trovpreset");
    EXPECT_EQ (existing.loadFileAsString(), "someone else's");
    EXPECT_EQ (processor->presetName, "Before");
    // boardPresetFileFor reveals the final path in advance, so a caller can ask about replacing
    // that file before it saves.
    EXPECT_EQ (ZemblorAudioProcessor::boardPresetFileFor (chosen), existing);

    // Chosen by its full name, it is saved over.
    ASSERT_TRUE (processor->saveBoardPresetFile (existing, message)) << message;
    EXPECT_TRUE (existing.loadFileAsString().contains ("<Zemblor"));
    EXPECT_EQ (processor->presetName, "Taken");
}

// Checks three kinds of failed write: no folder can be made, the target is a folder, and the write
// breaks off halfway. In the last case the earlier file must survive byte for byte.
TEST_F (PresetFilesTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    buildBoard();
    const auto file = presetsFolder().getChildFile ("Good.trovpreset");
    ASSERT_TRUE (processor->saveBoardPresetFile (file, message)) << message;
    const auto good = bytesOf (file);

    // Into a folder that cannot be made (its parent is a file), or onto a folder.
    const auto blocker = writeText (presetsFolder().getChildFile ("blocker"), "x");
    const auto inside = blocker.getChildFile ("Sub").getChildFile ("P.trovpreset");
    EXPECT_FALSE (processor->saveBoardPresetFile (inside, message));
    EXPECT_EQ (message, "Could not write " + inside.getFullPathName());
    const auto folderNamedLikeAPreset = presetsFolder().getChildFile ("Folder.trovpreset");
    ASSERT_TRUE (folderNamedLikeAPreset.createDirectory());
    EXPECT_FALSE (processor->saveBoardPresetFile (folderNamedLikeAPreset, message));
    EXPECT_EQ (message, "Could not write " + folderNamedLikeAPreset.getFullPathName());
    EXPECT_TRUE (folderNamedLikeAPreset.isDirectory());

#if defined(__linux__)
    // A disk that fills up in the middle of the write: the process may write no more than
    // a few bytes into any file.
    processor->setParameterValue (output, 5.0f);
    processor->presetName = "Before";
    struct rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call returns an error that the save can report.
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    struct rlimit tiny = previous;
    // Only the soft limit goes down. The hard limit stays as it was, because an ordinary process
    // may raise its soft limit again only up to the hard one.
    tiny.rlim_cur = 200;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tiny), 0);

    // The result is kept and checked further down. The limit applies to all files this process
    // writes, so it is lifted and the signal handler restored before any check can fail and leave
    // the test.
    const bool saved = processor->saveBoardPresetFile (file, message);

    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (saved);
    EXPECT_EQ (message, "Could not write " + file.getFullPathName());
    EXPECT_EQ (bytesOf (file), good);
    EXPECT_EQ (processor->presetName, "Before");

    // Nothing half-written is left beside it either.
    const auto left = presetsFolder().findChildFiles (juce::File::findFiles, false, "*Good*");
    ASSERT_EQ (left.size(), 1);
    EXPECT_EQ (left[0], file);
#endif
}

// Two messages are told apart: a path that is not an existing file could not be read, while an
// existing file with the wrong contents is not a preset. Either way the board, the undo history,
// the preset name and the macro names have to stay as they were.
TEST_F (PresetFilesTest, WhatIsNoPresetIsRefusedAndChangesNothing)
{
    buildBoard();
    // buildBoard records steps of its own; clearing them lets the checks below expect exactly 0.
    processor->history->undoManager.clearUndoHistory();
    processor->presetName = "Before";
    const auto before = board();
    const auto folder = presetsFolder();

    const auto missing = folder.getChildFile ("Missing.trovpreset");
    EXPECT_FALSE (processor->loadBoardPresetFile (missing, message));
    EXPECT_EQ (message, "Could not read " + missing.getFullPathName());
    EXPECT_FALSE (processor->loadBoardPresetFile (folder, message));
    EXPECT_EQ (message, "Could not read " + folder.getFullPathName());
    // A default File has an empty path, so the message ends after its blank.
    EXPECT_FALSE (processor->loadBoardPresetFile (juce::File(), message));
    EXPECT_EQ (message, "Could not read ");

    struct Case { const char* fileName; juce::String text; };
    const Case cases[] = {
        { "Empty.trovpreset", "" },
        { "Text.trovpreset", "just some words" },
        { "Broken.trovpreset", "<Zemblor version=\"1\"><Parameters>" },
        { "Other.trovpreset", "<Something><Parameters/></Something>" },
        { "NoParameters.trovpreset", "<Zemblor version=\"1\"><Ranges/></Zemblor>" },
        { "Pedal.trovpreset", "<TrovPedal version=\"1\" pedal=\"1\"/>" },
        { "Entities.trovpreset", "<!DOCTYPE z [<!ENTITY a \"&a;&a;\">]><Zemblor><Parameters a=\"&a;\"/></Zemblor>" },
        { "Deep.trovpreset", "<Zemblor><Parameters/>" + juce::String::repeatedString ("<a>", 100000) + "</Zemblor>" },
        { "Instruction.trovpreset", "<Zemblor><Parameters/><Ranges><?\?>5</Ranges></Zemblor>" },
        { "Huge.trovpreset", "<Zemblor><Parameters/><!--" + juce::String::repeatedString ("x", 1100000) + "--></Zemblor>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        const auto file = writeText (folder.getChildFile (c.fileName), c.text);
        EXPECT_FALSE (processor->loadBoardPresetFile (file, message));
        EXPECT_EQ (message, juce::String (c.fileName) + " is not a Zemblor preset");
        EXPECT_EQ (board(), before);
        EXPECT_EQ (steps(), 0);
        EXPECT_EQ (processor->presetName, "Before");
        EXPECT_EQ (processor->macroNames[1], "Wobble");
    }

    // Bytes that are not UTF-8 are read as Windows-1252 text, never past the end of the
    // text, also when a sequence is cut at the end of the file.
    const auto broken = folder.getChildFile ("Bytes.trovpreset");
    // The three bytes stand for ÿ, þ and the euro sign in Windows-1252, and none of them can start
    // a UTF-8 character. The file also shows that an empty Parameters element is enough for a load
    // to succeed.
    const char bytes[] = "<Zemblor version=\"1\"><Parameters/><Ranges name1=\"\xff\xfe\x80\"/></Zemblor>";
    // One less than sizeof, so that the literal's closing zero does not become part of the file.
    ASSERT_TRUE (broken.replaceWithData (bytes, sizeof (bytes) - 1));
    ASSERT_TRUE (processor->loadBoardPresetFile (broken, message)) << message;
    // The attribute name1 fills macro 0: names count from one in the file and from zero in the
    // code. The expected text is the same three characters written in UTF-8.
    EXPECT_EQ (processor->getMacroName (0), juce::String (juce::CharPointer_UTF8 ("\xc3\xbf\xc3\xbe\xe2\x82\xac")));

    // The byte f0 announces a sequence of four, but only one more byte follows before the file
    // ends, so a decoder that trusts the first byte would read two bytes too far.
    const char cut[] = "<Zemblor version=\"1\"><Parameters/></Zemblor\xf0\x9f";
    ASSERT_TRUE (broken.replaceWithData (cut, sizeof (cut) - 1));
    EXPECT_FALSE (processor->loadBoardPresetFile (broken, message));
    EXPECT_EQ (message, "Bytes.trovpreset is not a Zemblor preset");

    // A file that is nothing but a byte-order mark (JUCE's text reader looks one byte past it).
    ASSERT_TRUE (broken.replaceWithData ("\xef\xbb\xbf", 3));
    EXPECT_FALSE (processor->loadBoardPresetFile (broken, message));
    EXPECT_EQ (message, "Bytes.trovpreset is not a Zemblor preset");
}

// Treats the presets as one ring: the factory presets in table order, then the user files in
// listing order, then the first factory preset again. The position is worked out from the current
// file or preset name before each step.
TEST_F (PresetFilesTest, SteppingRunsThroughTheFactoryPresetsThenTheUserFilesAndWraps)
{
    const int last = trov::numFactoryBoardPresets - 1;

    // Without user files the factory list wraps on itself.
    ASSERT_TRUE (processor->stepBoardPreset (-1, message)) << message;
    EXPECT_EQ (processor->currentFactoryPresetIndex(), last);
    ASSERT_TRUE (processor->stepBoardPreset (1, message)) << message;
    EXPECT_EQ (processor->currentFactoryPresetIndex(), 0);

    // Each save makes its file the current one, so the walk below starts at Mine 10. In natural
    // order that is the last entry, user[1], after Mine 2.
    ASSERT_TRUE (processor->saveBoardPresetFile (presetsFolder().getChildFile ("Mine 2"), message)) << message;
    ASSERT_TRUE (processor->saveBoardPresetFile (presetsFolder().getChildFile ("Mine 10"), message)) << message;
    const auto user = ZemblorAudioProcessor::listUserBoardPresets();
    ASSERT_EQ (user.size(), 2);

    // From the last user file forward to the first factory preset; back from there.
    EXPECT_EQ (processor->presetFile, user[1].getFullPathName());
    ASSERT_TRUE (processor->stepBoardPreset (1, message)) << message;
    EXPECT_EQ (processor->currentFactoryPresetIndex(), 0);
    ASSERT_TRUE (processor->stepBoardPreset (-1, message)) << message;
    EXPECT_EQ (processor->presetFile, user[1].getFullPathName());
    EXPECT_EQ (processor->presetName, "Mine 10");
    ASSERT_TRUE (processor->stepBoardPreset (-1, message)) << message;
    EXPECT_EQ (processor->presetName, "Mine 2");
    ASSERT_TRUE (processor->stepBoardPreset (-1, message)) << message;
    EXPECT_EQ (processor->currentFactoryPresetIndex(), last);
    ASSERT_TRUE (processor->stepBoardPreset (1, message)) << message;
    EXPECT_EQ (processor->presetName, "Mine 2");

    // A factory preset, then an edit: stepping goes on from that preset.
    ASSERT_TRUE (processor->loadFactoryPreset (5, message)) << message;
    // An edit leaves the preset's identity alone, so the step goes from 5 to 6 and does not start
    // over.
    processor->setParameterValue (input, 3.0f);
    ASSERT_TRUE (processor->stepBoardPreset (1, message)) << message;
    EXPECT_EQ (processor->currentFactoryPresetIndex(), 6);

    // The current file in other letter case is still found.
    ASSERT_TRUE (processor->loadBoardPresetFile (user[0], message)) << message;
    // Upper case changes the whole path, folders included, so the position must be found by a
    // comparison that ignores case.
    processor->presetFile = processor->presetFile.toUpperCase();
    ASSERT_TRUE (processor->stepBoardPreset (1, message)) << message;
    EXPECT_EQ (processor->presetName, "Mine 10");

    // A name that is neither a factory preset nor a known file starts from either end.
    processor->presetName = "Gone";
    processor->presetFile = {};
    ASSERT_TRUE (processor->stepBoardPreset (-1, message)) << message;
    EXPECT_EQ (processor->presetName, "Mine 10");
    processor->presetName = "Gone";
    processor->presetFile = "/nowhere/Gone.trovpreset";
    ASSERT_TRUE (processor->stepBoardPreset (1, message)) << message;
    EXPECT_EQ (processor->currentFactoryPresetIndex(), 0);
}

// The current file decides what saving over it would write to, so it may outlive a state load only
// if it belongs to the board that came in.
TEST_F (PresetFilesTest, AHostLoadKeepsTheCurrentFileOnlyWhileItStillNamesTheLoadedBoard)
{
    ASSERT_TRUE (processor->saveBoardPresetFile (presetsFolder().getChildFile ("Live"), message)) << message;
    const auto live = presetsFolder().getChildFile ("Live.trovpreset");
    ASSERT_EQ (processor->presetFile, live.getFullPathName());

    // Produces a state in a separate processor that is gone when the lambda returns. The processor
    // under test is therefore not touched until setStateInformation hands it the bytes.
    const auto hostStateOf = [this] (auto&& prepare)
    {
        ZemblorAudioProcessor other;
        prepare (other);
        juce::MemoryBlock state;
        other.getStateInformation (state);
        return state;
    };

    // The host's own copy of the same board keeps the file: "Save over" still means it.
    const auto sameBoard = hostStateOf ([] (ZemblorAudioProcessor& p) { p.presetName = "Live"; });
    processor->setStateInformation (sameBoard.getData(), (int) sameBoard.getSize());
    EXPECT_EQ (processor->presetName, "Live");
    EXPECT_EQ (processor->presetFile, live.getFullPathName());

    // Another board: saving over "the current file" would write it into Live.
    const auto bytesBefore = bytesOf (live);
    const auto& factory = trov::factoryBoardPresets();
    // Looked up by name, so the test does not depend on the preset's row number; the distance from
    // begin() then gives the index that loadFactoryPreset takes.
    const auto gabber = std::find_if (factory.begin(), factory.end(), [] (const auto& row) { return juce::String (row.name) == "Gabber Kick"; });
    ASSERT_NE (gabber, factory.end());
    const auto otherBoard = hostStateOf ([&] (ZemblorAudioProcessor& p)
                                         { ASSERT_TRUE (p.loadFactoryPreset ((int) (gabber - factory.begin()), message)) << message; });
    processor->setStateInformation (otherBoard.getData(), (int) otherBoard.getSize());
    EXPECT_EQ (processor->presetName, "Gabber Kick");
    // The name has changed to that of the incoming board, so the old path is dropped. The bytes
    // checked below show that the load did not write to the old file either.
    EXPECT_TRUE (processor->presetFile.isEmpty());
    EXPECT_EQ (bytesOf (live), bytesBefore);
}

#if ! defined(_WIN32)
// Reading a named pipe blocks until something writes to it. A watchdog opens the pipe's
// other end should a read hang, so a regression fails the test instead of freezing it.
class PipeWatchdog
{
public:
    explicit PipeWatchdog (const juce::File& pipe)
        : path (pipe.getFullPathName().toStdString()),
          thread ([this]
                  {
                      // Waits at most 500 times 10 ms, about five seconds, and looks at done after
                      // each nap, so a normal finish is held up by little more than one nap.
                      for (int i = 0; i < 500 && ! done.load(); ++i)
                          std::this_thread::sleep_for (std::chrono::milliseconds (10));
                      if (done.load())
                          return;
                      // Set before the pipe is opened. The blocked read can return as soon as that
                      // happens, and finish must then already find the flag true.
                      unblocked = true;
                      // With O_NONBLOCK, opening for writing fails at once if nobody is reading,
                      // so the watchdog cannot get stuck itself. If a reader is waiting, opening
                      // sets it free, and closing without writing gives it an end of file.
                      if (const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                          ::close (fd);
                  })
    {
    }

    // True when a read had to be set free.
    bool finish()
    {
        // done has to be set before join, or the join would sit out the full five seconds and
        // count the read as hung.
        done = true;
        thread.join();
        return unblocked.load();
    }

private:
    std::string path;
    std::atomic<bool> done { false }, unblocked { false };
    // Declared last on purpose. Members are initialised in order of declaration, and the thread
    // starts at once and uses path, done and unblocked.
    std::thread thread;
};

TEST_F (PresetFilesTest, NamedPipesAreNeitherListedNorRead)
{
    // A real preset next to the pipe shows that the list still works, and saving it also creates
    // the folder that mkfifo needs.
    ASSERT_TRUE (processor->saveBoardPresetFile (presetsFolder().getChildFile ("Real"), message)) << message;
    const auto boardPipe = presetsFolder().getChildFile ("pipe.trovpreset");
    ASSERT_EQ (::mkfifo (boardPipe.getFullPathName().toRawUTF8(), 0600), 0);

    const auto& model = putModel (0, "Rodent");
    const auto pedalPipe = pedalFile (model.id, "pipe");
    // mkfifo makes no folders, so the pedal's folder has to exist first.
    pedalPipe.getParentDirectory().createDirectory();
    ASSERT_EQ (::mkfifo (pedalPipe.getFullPathName().toRawUTF8(), 0600), 0);

    // The pipe has the right extension, so it is its file type that keeps it out of the list.
    EXPECT_EQ (namesOf (ZemblorAudioProcessor::listUserBoardPresets(), presetsFolder()), juce::StringArray { "Real.trovpreset" });
    for (const auto& entry : ZemblorAudioProcessor::listPedalPresets (model.id))
        EXPECT_NE (entry.name, "pipe");

    // Chosen directly (a file chooser, a menu built before the pipe appeared): refused at once.
    processor->history->undoManager.clearUndoHistory();
    const auto before = board();
    {
        PipeWatchdog watchdog (boardPipe);
        EXPECT_FALSE (processor->loadBoardPresetFile (boardPipe, message));
        // False means that the load came back by itself and the watchdog did not have to open the
        // pipe.
        EXPECT_FALSE (watchdog.finish()) << "the board preset load waited on the pipe";
    }
    EXPECT_EQ (message, "pipe.trovpreset is not a Zemblor preset");
    {
        PipeWatchdog watchdog (pedalPipe);
        EXPECT_FALSE (processor->loadPedalPreset (0, userEntry (pedalPipe), message));
        EXPECT_FALSE (watchdog.finish()) << "the pedal preset load waited on the pipe";
    }
    EXPECT_EQ (message, "pipe.trovpedal is not a preset of Rodent");
    EXPECT_EQ (board(), before);
    EXPECT_EQ (steps(), 0);
}
#endif

//==============================================================================
TEST_F (PresetFilesTest, APedalsListIsItsDefaultsItsFactoryPresetsThenTheUserFiles)
{
    const auto* wah = trov::findPedalByName ("Wah");
    ASSERT_NE (wah, nullptr);

    for (const char* name : { "Take 10", "take 9", "Alpha" })
        writeText (pedalFile (wah->id, name), "x");

    // Unlike the board list, the pedal list does not go into sub folders. The next file has the
    // board extension and is left out too.
    writeText (ZemblorAudioProcessor::pedalPresetsFolder (wah->id).getChildFile ("Sub/Hidden Away.trovpedal"), "x");
    writeText (ZemblorAudioProcessor::pedalPresetsFolder (wah->id).getChildFile ("Board.trovpreset"), "x");

    const auto entries = ZemblorAudioProcessor::listPedalPresets (wah->id);
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.name);

    EXPECT_EQ (names, juce::StringArray ({ "Default", "Parked", "Auto Up", "Auto Down", "Alpha", "take 9", "Take 10" }));
    ASSERT_EQ (entries.size(), 7u);
    EXPECT_EQ (entries[0].kind, PedalPresetEntry::Kind::defaults);
    // Indices 1 to 3 are the factory presets; each must point at its table row, from which a load
    // takes the settings.
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ (entries[i].kind, PedalPresetEntry::Kind::factory);
        ASSERT_NE (entries[i].factory, nullptr);
        EXPECT_EQ (entries[i].factory->pedalId, wah->id);
    }
    EXPECT_EQ (entries[4].kind, PedalPresetEntry::Kind::user);
    EXPECT_EQ (entries[4].file, pedalFile (wah->id, "Alpha").getFullPathName());

    // An id that belongs to no pedal gives an empty list, without even the Default entry.
    EXPECT_TRUE (ZemblorAudioProcessor::listPedalPresets (0).empty());
    EXPECT_TRUE (ZemblorAudioProcessor::listPedalPresets (9999).empty());
}

// Saves a pedal under an untidy name, checks the file and loads it into two other slots. The file
// covers ten values and the pedal's id, but not the on switch, so a load changes the sound and
// leaves the switch alone.
TEST_F (PresetFilesTest, APedalPresetSavedInOneSlotLoadsExactlyInAnotherAndInAFreshProcessor)
{
    const auto& model = putModel (1, "Tape Echo");
    processor->setParameterValue (slotParam (1, slotDrive), 0.3141f);
    processor->setParameterValue (slotParam (1, slotChar), 0.777f);
    processor->setParameterValue (slotParam (1, slotLevel), -4.25f);
    processor->setParameterValue (slotParam (1, slotHp), 87.5f);
    processor->setParameterValue (slotParam (1, slotLp), 9100.0f);
    processor->setParameterValue (slotParam (1, slotMix), 0.61f);
    // Gives 0.11, 0.31, 0.51 and 0.71. Four different values, so two extras that were swapped in
    // the file would be noticed.
    for (int x = 0; x < 4; ++x)
        processor->setParameterValue (slotParam (1, slotExtra1 + x), 0.11f + 0.2f * (float) x);

    // The name is cleaned first: the outer blanks, the colon and the question mark go, and Warm
    // Trail remains for the file and the slot label alike.
    ASSERT_TRUE (processor->savePedalPreset (1, "  Warm: Trail?  ", message)) << message;
    const auto file = pedalFile (model.id, "Warm Trail");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (processor->slotPresetNames[1], "Warm Trail");
    EXPECT_EQ (processor->slotPresetFile (1), file.getFullPathName());

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TrovPedal"));
    EXPECT_EQ (xml->getNumChildElements(), 0);
    juce::StringArray attributes;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        attributes.add (xml->getAttributeName (i));
    EXPECT_EQ (attributes, juce::StringArray ({ "version", "pedal", "pedalName", "Drive", "Char", "Level", "Hp", "Lp", "Mix",
                                                "X1", "X2", "X3", "X4" }));
    EXPECT_EQ (xml->getIntAttribute ("pedal"), model.id);
    EXPECT_EQ (xml->getStringAttribute ("pedalName"), "Tape Echo");

    // Read back from the slot instead of repeating the numbers above, so the comparison is with
    // what the parameters really hold after being set.
    const auto saved = processor->readSlotParams (1);
    const auto expectSameValues = [&] (const SlotParams& loaded)
    {
        EXPECT_EQ (loaded.drive, saved.drive);
        EXPECT_EQ (loaded.character, saved.character);
        EXPECT_EQ (loaded.levelDb, saved.levelDb);
        EXPECT_EQ (loaded.hpHz, saved.hpHz);
        EXPECT_EQ (loaded.lpHz, saved.lpHz);
        EXPECT_EQ (loaded.mix, saved.mix);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (loaded.extra[x], saved.extra[x]) << "X" << x + 1;
    };

    // Another slot of the same model, switched off: the values come, the switch stays.
    putModel (4, "Tape Echo");
    processor->setParameterValue (slotParam (4, slotOn), 0.0f);
    // Choosing the model and flipping the switch are preparations; once they are cleared, the load
    // of ten values must count as one step.
    processor->history->undoManager.clearUndoHistory();
    const auto entries = ZemblorAudioProcessor::listPedalPresets (model.id);
    // User files come last in the list, and this is the only one.
    ASSERT_EQ (entries.back().name, "Warm Trail");
    ASSERT_TRUE (processor->loadPedalPreset (4, entries.back(), message)) << message;
    expectSameValues (processor->readSlotParams (4));
    EXPECT_FALSE (processor->readSlotParams (4).on);
    EXPECT_EQ (processor->slotPresetNames[4], "Warm Trail");
    EXPECT_EQ (steps(), 1);

    ZemblorAudioProcessor fresh;
    fresh.setSlotTypeWithDefaults (0, model.id);
    ASSERT_TRUE (fresh.loadPedalPreset (0, userEntry (file), message)) << message;
    expectSameValues (fresh.readSlotParams (0));
}

// The checks come before anything is written: a pedal in the slot, a name that is not empty once
// cleaned, and a file name that is free or already the slot's own.
TEST_F (PresetFilesTest, SavingAPedalPresetNeedsAPedalANameAndAFreeFile)
{
    EXPECT_FALSE (processor->savePedalPreset (0, "Name", message));
    EXPECT_EQ (message, "There is no pedal in that slot");
    EXPECT_FALSE (processor->savePedalPreset (7, "Name", message));
    EXPECT_EQ (message, "There is no pedal in that slot");

    const auto& model = putModel (0, "Comp");

    for (const char* name : { "", "   ", "..", ":?*", " . " })
    {
        EXPECT_FALSE (processor->savePedalPreset (0, name, message)) << name;
        EXPECT_EQ (message, "A preset needs a name");
    }

    // None of the refused names may have caused the folder to be created.
    EXPECT_FALSE (ZemblorAudioProcessor::pedalPresetsRoot().exists());

    // Names that would leave the folder or name a device stay inside it as plain files.
    for (const char* name : { "../../Escaped", "a/b\\c", "CON", "nul.txt" })
    {
        ASSERT_TRUE (processor->savePedalPreset (0, name, message)) << name << ": " << message;
        // The stored names are Escaped, abc, CON_ and nul_.txt; the file is found through the
        // slot, so the loop does not need to know them.
        const juce::File file (processor->slotPresetFile (0));
        EXPECT_EQ (file.getParentDirectory(), ZemblorAudioProcessor::pedalPresetsFolder (model.id)) << name;
        EXPECT_EQ (file.getFileName(), processor->slotPresetNames[0] + ".trovpedal");
    }
    // Folders are counted too, so exactly four also rules out a stray sub folder, for example one
    // made from a/b.
    EXPECT_EQ (ZemblorAudioProcessor::pedalPresetsFolder (model.id).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 4);

    // Another preset's file is not saved over; the slot's own is.
    ASSERT_TRUE (processor->savePedalPreset (0, "First", message)) << message;
    ASSERT_TRUE (processor->savePedalPreset (0, "Second", message)) << message;
    const auto first = pedalFile (model.id, "First");
    const auto firstBytes = bytesOf (first);
    // Changes the slot after both saves, so that a wrong overwrite of First would alter its bytes.
    processor->setParameterValue (slotParam (0, slotDrive), 0.9f);

    EXPECT_FALSE (processor->savePedalPreset (0, "First", message));
    EXPECT_EQ (message, "There is already a preset called First");
    // Cleaned, this name is First again, so the search for an existing file has to use the cleaned
    // name and not the typed one.
    EXPECT_FALSE (processor->savePedalPreset (0, "Fir:st", message));
    EXPECT_EQ (bytesOf (first), firstBytes);
    EXPECT_EQ (processor->slotPresetNames[0], "Second");

    // The slot's current preset is Second, so saving under that name updates its own file.
    ASSERT_TRUE (processor->savePedalPreset (0, "Second", message)) << message;
    // Both sides are compared as double without tolerance, so the text in the file must lead back
    // to the very float in the slot.
    EXPECT_EQ (juce::parseXML (pedalFile (model.id, "Second"))->getDoubleAttribute ("Drive"), (double) raw (slotParam (0, slotDrive)));
}

// Each refusal must leave the board, the undo history and the slot's preset name alone, so the
// common check comes once, after all the attempts.
TEST_F (PresetFilesTest, APedalPresetOfAnotherModelOrNoPresetAtAllIsRefused)
{
    const auto& comp = putModel (0, "Comp");
    const auto* wah = trov::findPedalByName ("Wah");
    processor->history->undoManager.clearUndoHistory();
    processor->slotPresetNames[0] = "Before";
    const auto before = board();

    // A well-formed preset of another pedal; the id in it does not match the pedal in the slot.
    const auto wahFile = writeText (pedalFile (wah->id, "Wah One"), "<TrovPedal version=\"1\" pedal=\"" + juce::String (wah->id) + "\"/>");
    const auto otherRoot = writeText (pedalFile (comp.id, "Other Root"), "<Zemblor pedal=\"" + juce::String (comp.id) + "\"/>");
    const auto notXml = writeText (pedalFile (comp.id, "Not Xml"), "Drive=0.5");
    const auto noPedal = writeText (pedalFile (comp.id, "No Pedal"), "<TrovPedal Drive=\"0.1\"/>");

    // For pedals a missing file gets the same message as one with the wrong contents, whereas the
    // board load reports it as not readable.
    for (const auto& file : { wahFile, otherRoot, notXml, noPedal, pedalFile (comp.id, "Missing") })
    {
        EXPECT_FALSE (processor->loadPedalPreset (0, userEntry (file), message));
        EXPECT_EQ (message, file.getFileName() + " is not a preset of Comp");
    }

    const auto wahFactory = trov::factoryPresetsForPedal (wah->id);
    ASSERT_FALSE (wahFactory.empty());
    const PedalPresetEntry foreign { wahFactory[0]->name, PedalPresetEntry::Kind::factory, {}, wahFactory[0] };
    EXPECT_FALSE (processor->loadPedalPreset (0, foreign, message));
    EXPECT_EQ (message, juce::String (wahFactory[0]->name) + " is not a preset of Comp");
    // A factory entry without a row has nothing to load and is refused by name, not followed
    // through its null pointer.
    const PedalPresetEntry rowless { "Nothing", PedalPresetEntry::Kind::factory, {}, nullptr };
    EXPECT_FALSE (processor->loadPedalPreset (0, rowless, message));
    EXPECT_EQ (message, "Nothing is not a preset of Comp");

    // The first setting is accepted and the second is not, yet no value may reach the board, so
    // the text has to be parsed to the end before anything is applied. The row is a local variable
    // and must outlive the entry that points to it.
    const trov::FactoryPedalPreset badRow { comp.id, "Bad Row", "d=-20 wobble=3" };
    const PedalPresetEntry bad { "Bad Row", PedalPresetEntry::Kind::factory, {}, &badRow };
    EXPECT_FALSE (processor->loadPedalPreset (0, bad, message));
    EXPECT_EQ (message, "Comp: \"wobble=3\" is not a setting of this pedal");

    EXPECT_EQ (board(), before);
    EXPECT_EQ (steps(), 0);
    EXPECT_EQ (processor->slotPresetNames[0], "Before");

    EXPECT_FALSE (processor->loadPedalPreset (1, ZemblorAudioProcessor::listPedalPresets (comp.id)[0], message));
    EXPECT_EQ (message, "There is no pedal in that slot");
    // A slot number below zero is answered in the same way as an empty slot.
    EXPECT_FALSE (processor->loadPedalPreset (-1, ZemblorAudioProcessor::listPedalPresets (comp.id)[0], message));
    EXPECT_EQ (message, "There is no pedal in that slot");
}

// Two rules for bad numbers: a finite value outside the range moves to the nearest limit, and one
// that is not finite or cannot be read leaves the pedal's default. So Drive 7 becomes 1 and Hp 5
// becomes 20, while Mix nan and X1 inf keep their defaults. The root tag in lower case shows that
// its letter case does not matter.
TEST_F (PresetFilesTest, APedalPresetFileIsReadWithinTheControlsRanges)
{
    const auto& model = putModel (2, "Comp");
    const auto defaults = trov::defaultSlotFor (model);
    const auto file = writeText (pedalFile (model.id, "Wild"),
                                 "<trovpedal pedal=\"" + juce::String (model.id) + "\" Drive=\"7\" Char=\"-3\" Level=\"40\""
                                 " Hp=\"5\" Lp=\"99999\" Mix=\"nan\" X1=\"inf\" X2=\"0.25\" X3=\"1e99999999999\"/>");

    ASSERT_TRUE (processor->loadPedalPreset (2, userEntry (file), message)) << message;
    const auto loaded = processor->readSlotParams (2);
    EXPECT_EQ (loaded.drive, 1.0f);
    EXPECT_EQ (loaded.character, 0.0f);
    EXPECT_EQ (loaded.levelDb, 12.0f);
    EXPECT_EQ (loaded.hpHz, 20.0f);
    EXPECT_EQ (loaded.lpHz, 20000.0f);
    EXPECT_FLOAT_EQ (loaded.mix, defaults.mix);
    EXPECT_FLOAT_EQ (loaded.extra[0], defaults.extra[0]);
    EXPECT_FLOAT_EQ (loaded.extra[1], 0.25f);
    EXPECT_FLOAT_EQ (loaded.extra[2], defaults.extra[2]);

    // An id that overflows an int is no id.
    const auto overflow = writeText (pedalFile (model.id, "Overflow"), "<TrovPedal pedal=\"-2147483648\"/>");
    EXPECT_FALSE (processor->loadPedalPreset (2, userEntry (overflow), message));
    EXPECT_EQ (message, "Overflow.trovpedal is not a preset of Comp");
}

// Loads the Default entry and then a factory preset into a slot that is switched off. Each load
// adds one undo step, and the switch is still off after the first.
TEST_F (PresetFilesTest, DefaultsAndFactoryPresetsLoadAsOneStepWithoutTouchingTheSwitch)
{
    const auto& model = putModel (3, "Wah");
    processor->setParameterValue (slotParam (3, slotOn), 0.0f);
    processor->setParameterValue (slotParam (3, slotDrive), 0.9f);
    processor->history->undoManager.clearUndoHistory();
    const auto entries = ZemblorAudioProcessor::listPedalPresets (model.id);

    // Entry 0 is the Default entry; it replaces the 0.9 set above with the pedal's own drive of
    // 0.5.
    ASSERT_TRUE (processor->loadPedalPreset (3, entries[0], message)) << message;
    EXPECT_EQ (processor->slotPresetNames[3], "Default");
    EXPECT_FLOAT_EQ (processor->readSlotParams (3).drive, 0.5f);
    EXPECT_FALSE (processor->readSlotParams (3).on);
    EXPECT_EQ (steps(), 1);

    ASSERT_TRUE (processor->loadPedalPreset (3, entries[3], message)) << message;
    EXPECT_EQ (processor->slotPresetNames[3], "Auto Down");
    auto expected = trov::defaultSlotFor (model);
    // The expected values start from the defaults and go through the same parser as a factory row,
    // so settings that the text does not mention count as defaults.
    ASSERT_TRUE (trov::parsePedalSettings (model, "d=2k c=-80", expected, message));
    EXPECT_FLOAT_EQ (processor->readSlotParams (3).drive, expected.drive);
    EXPECT_FLOAT_EQ (processor->readSlotParams (3).character, expected.character);
    EXPECT_EQ (steps(), 2);
    // A slot has a file only while its name belongs to a user preset on disk.
    EXPECT_TRUE (processor->slotPresetFile (3).isEmpty());

    ASSERT_TRUE (processor->undo());
    // Undo takes back only the second load, so the drive is that of Default and not the earlier
    // 0.9.
    EXPECT_FLOAT_EQ (processor->readSlotParams (3).drive, 0.5f);
}

// A slot remembers its preset by name alone, and the user's file wins over a factory preset of the
// same name. The test walks the list with such a clash and then again after the file is deleted.
TEST_F (PresetFilesTest, SteppingAPedalWalksItsListAndTellsFactoryFromUserNames)
{
    const auto& model = putModel (0, "Wah");
    // A user file that shares its name with a factory preset.
    processor->setParameterValue (slotParam (0, slotDrive), 0.2f);
    ASSERT_TRUE (processor->savePedalPreset (0, "Parked", message)) << message;
    ASSERT_TRUE (processor->savePedalPreset (0, "Zed", message)) << message;
    // Without a name there is no position, so the first step forward lands on entry 0.
    processor->slotPresetNames[0] = {};

    const auto walk = [&] (int direction)
    {
        EXPECT_TRUE (processor->stepPedalPreset (0, direction, message)) << message;
        return processor->slotPresetNames[0] + (processor->slotPresetFile (0).isNotEmpty() ? " (user)" : "");
    };

    // The user's "Parked" shows as a user preset: its file exists. The factory "Parked"
    // has the same name, so after it the slot also counts as the user's entry.
    EXPECT_EQ (walk (1), "Default");
    // This step reaches the factory Parked at index 1, but its name now stands for the user's file
    // further down. The next step therefore goes on from there to Zed and passes over Auto Up and
    // Auto Down.
    EXPECT_EQ (walk (1), "Parked (user)");
    EXPECT_EQ (walk (1), "Zed (user)");
    EXPECT_EQ (walk (1), "Default");
    EXPECT_EQ (walk (-1), "Zed (user)");

    // With the file gone, Parked can only mean the factory entry, so the step after it reaches
    // Auto Up.
    ASSERT_TRUE (pedalFile (model.id, "Parked").deleteFile());
    EXPECT_EQ (walk (1), "Default");
    EXPECT_EQ (walk (1), "Parked");
    EXPECT_EQ (walk (1), "Auto Up");
    EXPECT_EQ (walk (-1), "Parked");

    // An empty slot and a negative slot number have nothing to step through and return false.
    EXPECT_FALSE (processor->stepPedalPreset (5, 1, message));
    EXPECT_FALSE (processor->stepPedalPreset (-1, 1, message));
}

TEST_F (PresetFilesTest, RenamingMovesTheFileAndNeverOntoAnother)
{
    const auto& model = putModel (0, "Comp");

    // The slot has a pedal but no user preset yet, so there is no file to rename.
    EXPECT_FALSE (processor->renamePedalPreset (0, "New", message));
    EXPECT_EQ (message, "Only your own presets can be renamed");

    ASSERT_TRUE (processor->savePedalPreset (0, "Other", message)) << message;
    ASSERT_TRUE (processor->savePedalPreset (0, "Mine", message)) << message;
    const auto mine = pedalFile (model.id, "Mine");
    const auto bytes = bytesOf (mine);

    for (const char* name : { "", "  ", "..", "/" })
    {
        EXPECT_FALSE (processor->renamePedalPreset (0, name, message)) << name;
        EXPECT_EQ (message, "A preset needs a name");
    }

    // A name that differs only in letter case counts as the same one: the call succeeds, but the
    // file and the slot keep the old spelling.
    ASSERT_TRUE (processor->renamePedalPreset (0, "MINE", message));
    EXPECT_EQ (processor->slotPresetNames[0], "Mine");
    EXPECT_EQ (bytesOf (mine), bytes);

    EXPECT_FALSE (processor->renamePedalPreset (0, "Other", message));
    EXPECT_EQ (message, "There is already a preset called Other");
    EXPECT_EQ (bytesOf (mine), bytes);

    // The new name is cleaned like a typed one for saving, so the path part and the colon vanish
    // and the file stays in the pedal's folder as Renamed.
    ASSERT_TRUE (processor->renamePedalPreset (0, " ../Re:named ", message)) << message;
    const auto renamed = pedalFile (model.id, "Renamed");
    EXPECT_FALSE (mine.exists());
    EXPECT_EQ (bytesOf (renamed), bytes);
    EXPECT_EQ (processor->slotPresetNames[0], "Renamed");
    EXPECT_EQ (processor->slotPresetFile (0), renamed.getFullPathName());
}

// Deleting needs a user file behind the slot's name; a factory preset and a slot number such as 9
// get the same refusal.
TEST_F (PresetFilesTest, DeletingTakesOnlyTheUsersOwnFiles)
{
    const auto& model = putModel (0, "Comp");
    // There are no user files at this point, so entry 1, right after Default, is a factory preset.
    ASSERT_TRUE (processor->loadPedalPreset (0, ZemblorAudioProcessor::listPedalPresets (model.id)[1], message));
    EXPECT_FALSE (processor->deletePedalPreset (0, message));
    EXPECT_EQ (message, "Only your own presets can be deleted");
    EXPECT_FALSE (processor->deletePedalPreset (9, message));
    EXPECT_EQ (message, "Only your own presets can be deleted");

#if defined(__linux__)
    // With a desktop trash the file goes there; without one it is deleted.
    const auto trash = juce::File ("~/.local/share/Trash/files");
    // Must come before the deletions below, which work on paths in the home folder.
    ASSERT_TRUE (trash.getFullPathName().contains ("zemblor-home"));
    // JUCE looks for ~/.Trash first and uses the .local folder only if that one is missing, so it
    // is removed to make the destination certain.
    juce::File ("~/.Trash").deleteRecursively();
    ASSERT_TRUE (trash.createDirectory());

    ASSERT_TRUE (processor->savePedalPreset (0, "Trashed", message)) << message;
    const auto bytes = bytesOf (pedalFile (model.id, "Trashed"));
    ASSERT_TRUE (processor->deletePedalPreset (0, message)) << message;
    EXPECT_FALSE (pedalFile (model.id, "Trashed").exists());
    EXPECT_EQ (bytesOf (trash.getChildFile ("Trashed.trovpedal")), bytes);
    // The label goes together with the file, so the slot does not name a preset that no longer
    // exists.
    EXPECT_TRUE (processor->slotPresetNames[0].isEmpty());

    // Removes Trash itself and not just its files folder. The next delete then finds no trash and
    // has to remove the file directly.
    ASSERT_TRUE (trash.getParentDirectory().deleteRecursively());
    ASSERT_TRUE (processor->savePedalPreset (0, "Gone", message)) << message;
    ASSERT_TRUE (processor->deletePedalPreset (0, message)) << message;
    EXPECT_FALSE (pedalFile (model.id, "Gone").exists());
    EXPECT_TRUE (processor->slotPresetNames[0].isEmpty());
#endif
}
