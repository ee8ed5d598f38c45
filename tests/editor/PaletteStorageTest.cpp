/*
 * Checks how the two chosen colours, background and panel, travel between the preferences file and
 * the palette in memory. Tests either put text into the file, load it and read the palette, or set
 * the palette, save it and read the file. Just these two colours are looked up in the file; the
 * checks on header and text colours show that the rest is derived again after a load. A
 * process-wide counter tells whether a load changed anything.
 */
#include "EditorTestSupport.h"

#include "editor/PaletteStorage.h"

namespace
{
using namespace trov::ui;

// Adds nothing to the base and gives these tests their own suite name. They count on starting with
// the default palette and without a preferences file.
class PaletteStorageTest : public editortest::CleanPreferences
{
};
} // namespace

TEST_F (PaletteStorageTest, AStoredBackgroundAloneKeepsTheDefaultPanelAndBumpsTheCounterOnce)
{
    storePreference ("backgroundColour", "ff204060");
    // The counter runs for the whole process, so tests compare it with its value at the start and
    // not with a fixed number.
    const int before = paletteChangeCount.load();

    loadColours();
    EXPECT_EQ (palette::background.getARGB(), 0xff204060u);
    EXPECT_EQ (palette::panel, palette::defaultPanel);
    // This is the fixed header shade of the default panel, so a new background alone must not
    // disturb it.
    EXPECT_EQ (palette::headerFill.getARGB(), 0xff1a1e25u);
    EXPECT_EQ (paletteChangeCount.load(), before + 1);

    // The same file again changes nothing.
    loadColours();
    EXPECT_EQ (paletteChangeCount.load(), before + 1);
}

TEST_F (PaletteStorageTest, AStoredPanelAloneKeepsTheDefaultBackground)
{
    storePreference ("panelColour", "ffe0e4ea");
    loadColours();
    EXPECT_EQ (palette::background, palette::defaultBackground);
    EXPECT_EQ (palette::panel.getARGB(), 0xffe0e4eau);
    // A bright panel gets its shades by mixing toward black. One percent is little: the red of 224
    // loses only two or three.
    EXPECT_EQ (palette::headerFill, juce::Colour (0xffe0e4eau).interpolatedWith (juce::Colours::black, 0.01f));
}

TEST_F (PaletteStorageTest, NoFileKeepsTheDefaultsAndCreatesNothing)
{
    const int before = paletteChangeCount.load();
    loadColours();
    EXPECT_EQ (palette::background, palette::defaultBackground);
    EXPECT_EQ (palette::panel, palette::defaultPanel);
    // The defaults were already in place, so a load without a file is no change and must not be
    // announced as one.
    EXPECT_EQ (paletteChangeCount.load(), before);
    EXPECT_FALSE (editortest::preferencesFile().exists());
}

TEST_F (PaletteStorageTest, StoredTextIsReadOnlyWhenItIsAHexadecimalColour)
{
    // No accepted row below gives this colour, so a refused text cannot be mistaken for a parsed
    // one.
    const auto fallback = juce::Colour (0xff010203u);

    struct Case
    {
        const char* text;
        juce::uint32 expected;
    };

    // Outer spaces and letter case do not matter, and fewer than eight digits are accepted. Empty
    // text, a ninth digit, which would not fit 32 bits, or a single character that is no
    // hexadecimal digit refuses the whole text; nothing is read up to the bad character.
    const Case cases[] {
        { "ff204060", 0xff204060u },
        { "FF204060", 0xff204060u },
        { " ff204060 ", 0xff204060u },
        { "204060", 0x00204060u }, // no alpha: made opaque when applied
        { "0", 0x00000000u },
        { "", 0xff010203u },
        { "   ", 0xff010203u },
        { "not a colour", 0xff010203u },
        { "#ff204060", 0xff010203u },
        { "ff2040601", 0xff010203u },
        { "12.5", 0xff010203u },
        { "\xe2\x82\xac", 0xff010203u },
    };

    // The last row has bytes outside ASCII, which a JUCE string must be told to read as UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ (colourFromStoredText (juce::String::fromUTF8 (c.text), fallback).getARGB(), c.expected) << c.text;
}

TEST_F (PaletteStorageTest, AColourWithoutAlphaIsUsedAsOpaque)
{
    storePreference ("backgroundColour", "204060");
    loadColours();
    // The parser gives 0x00204060 for these six digits; applying it to the palette sets the alpha
    // to ff.
    EXPECT_EQ (palette::background.getARGB(), 0xff204060u);
}

TEST_F (PaletteStorageTest, GarbageFallsBackToTheDefaultsAndTheFileIsLeftAlone)
{
    const juce::String garbageFiles[] {
        // Well-formed, with values that are no colours.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
        "  <VALUE name=\"backgroundColour\" val=\"deep purple\"/>\n"
        "  <VALUE name=\"panelColour\" val=\"#zz;drop table\"/>\n"
        "  <VALUE name=\"tooltips\" val=\"0\"/>\n</PROPERTIES>\n",
        // Not even XML.
        "\x01\x02 this is not a preferences file { ] ",
    };

    for (const auto& text : garbageFiles)
    {
        SCOPED_TRACE (text);
        // Starts from colours unlike the defaults, so that finding the defaults afterwards shows
        // that the load restored them and did not merely leave the palette alone.
        recomputePalette (juce::Colour (0xff336699u), juce::Colour (0xff996633u));
        writePreferencesText (text);
        // Taken between the write and the load, so that only the load could move it.
        const auto modified = editortest::preferencesFile().getLastModificationTime();

        loadColours();
        EXPECT_EQ (palette::background, palette::defaultBackground);
        EXPECT_EQ (palette::panel, palette::defaultPanel);
        EXPECT_EQ (palette::headerFill.getARGB(), 0xff1a1e25u);

        EXPECT_EQ (editortest::preferencesFile().loadFileAsString(), text);
        EXPECT_EQ (editortest::preferencesFile().getLastModificationTime(), modified);
    }
}

TEST_F (PaletteStorageTest, SavingWritesEightLowerCaseDigitsAndOnlyWhenSomethingChanged)
{
    // With no file yet, even the unchanged defaults are written out.
    saveColours();
    EXPECT_EQ (storedPreference ("backgroundColour"), "ff13161b");
    EXPECT_EQ (storedPreference ("panelColour"), "ff191d23");

    // Small values show that leading zeros are kept: black must be stored as ff000000 and not be
    // shortened.
    recomputePalette (juce::Colour (0xff000000u), juce::Colour (0xff0a0b0cu));
    saveColours();
    EXPECT_EQ (storedPreference ("backgroundColour"), "ff000000");
    EXPECT_EQ (storedPreference ("panelColour"), "ff0a0b0c");

    // Other keys survive.
    storePreference ("tooltips", "0");
    recomputePalette (juce::Colour (0xffabcdefu), palette::panel);
    saveColours();
    EXPECT_EQ (storedPreference ("backgroundColour"), "ffabcdef");
    EXPECT_EQ (storedPreference ("tooltips"), "0");

    // Unchanged values leave the file untouched.
    ASSERT_TRUE (editortest::preferencesFile().setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)));
    saveColours();
    EXPECT_EQ (editortest::preferencesFile().getLastModificationTime(), juce::Time (2001, 0, 1, 0, 0));
}

TEST_F (PaletteStorageTest, ASavedPaletteIsReadBackAfterAChangeInMemory)
{
    recomputePalette (juce::Colour (0xff223344u), juce::Colour (0xffddeeffu));
    saveColours();
    // Clears the chosen colours from memory, so that the load has to bring them back from the
    // file.
    recomputePalette (palette::defaultBackground, palette::defaultPanel);

    loadColours();
    EXPECT_EQ (palette::background.getARGB(), 0xff223344u);
    EXPECT_EQ (palette::panel.getARGB(), 0xffddeeffu);
    // That is just above the limit of 0.55, so the near-black text for light themes is expected.
    EXPECT_EQ (palette::text.getARGB(), 0xff15181du); // mean brightness about 0.56
}
