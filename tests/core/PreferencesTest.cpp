/*
 * Checks where the settings file lives, what it holds after a write and what a reader sees when it
 * is missing or damaged. The fixture points XDG_CONFIG_HOME at a temporary folder before a test
 * body runs, so openPreferences works on a file there. Saving happens when the preferences object
 * is released, which is why some tests open it inside a block of its own and look at the disk
 * after that block.
 */
#include "presets/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
namespace
{
// On Linux the folder follows XDG_CONFIG_HOME. Each test gets an empty configuration
// folder of its own and restores the previous one.
class PreferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previous = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        // The temporary file object supplies just a unique path, so the folder has to be made
        // here. A failure stops the test before the variable is changed.
        ASSERT_TRUE (root.getFile().createDirectory());
        setConfigurationRoot (root.getFile().getFullPathName());
    }

    void TearDown() override
    {
        setConfigurationRoot (previous);
        root.getFile().deleteRecursively();
    }

    // The last argument makes setenv replace an existing value; with 0 the old folder would stay
    // in force.
    static void setConfigurationRoot (const juce::String& path) { setenv ("XDG_CONFIG_HOME", path.toRawUTF8(), 1); }

    juce::File expectedFile() const
    {
        return root.getFile().getChildFile ("Orvo Lumet").getChildFile ("Zemblor").getChildFile ("Preferences.settings");
    }

    juce::TemporaryFile root;
    juce::String previous;
};
} // namespace

TEST_F (PreferencesTest, LivesInTheMakerAndProductFolderOfTheConfigurationRoot)
{
    EXPECT_EQ (settingsFolderName(), "Orvo Lumet/Zemblor");
    EXPECT_EQ (trov::settingsFolder(), expectedFile().getParentDirectory());
    EXPECT_EQ (openPreferences()->getFile(), expectedFile());

    // Without a usable XDG folder the desktop default applies (only the path is computed;
    // the real file is never opened).
    for (const char* value : { "", "relative/folder" })
    {
        setConfigurationRoot (value);
        EXPECT_EQ (trov::settingsFolder(), juce::File ("~/.config/Orvo Lumet/Zemblor")) << value;
    }
}

TEST_F (PreferencesTest, AMissingFileReadsAsDefaultsAndIsNotCreatedByReading)
{
    {
        auto preferences = openPreferences();
        EXPECT_TRUE (preferences->getBoolValue ("tooltips", true));
        EXPECT_FALSE (preferences->containsKey ("panelColour"));
        EXPECT_FALSE (preferences->containsKey ("backgroundColour"));
    }

    // Checked after the block, since releasing the object is the moment at which a file could be
    // written.
    EXPECT_FALSE (expectedFile().exists());
}

TEST_F (PreferencesTest, AWriteIsSavedAsXmlWhenTheFileIsLetGo)
{
    {
        auto preferences = openPreferences();
        preferences->setValue ("tooltips", false);
        preferences->setValue ("panelColour", "ff203040");
    }

    ASSERT_TRUE (expectedFile().existsAsFile());
    const auto xml = juce::parseXML (expectedFile());
    ASSERT_NE (xml, nullptr);

    auto reopened = openPreferences();
    // A boolean is stored as the text "0" or "1".
    EXPECT_EQ (reopened->getValue ("tooltips"), "0");
    // The fallback is true, so false can only come from the stored value.
    EXPECT_FALSE (reopened->getBoolValue ("tooltips", true));
    EXPECT_EQ (reopened->getValue ("panelColour"), "ff203040");
    EXPECT_FALSE (reopened->containsKey ("backgroundColour"));

    // Key names are case-sensitive.
    EXPECT_FALSE (reopened->containsKey ("Tooltips"));
}

TEST_F (PreferencesTest, AnUnreadableFileReadsAsDefaults)
{
    ASSERT_TRUE (expectedFile().create());
    ASSERT_TRUE (expectedFile().replaceWithText ("this is not a settings file"));

    auto preferences = openPreferences();
    EXPECT_TRUE (preferences->getBoolValue ("tooltips", true));
    EXPECT_EQ (preferences->getAllProperties().size(), 0);
}
#endif
