/*
 * Checks where the settings file lives, what reading gives when it is missing or damaged, and when
 * a write reaches the disk. The fixture points the settings folder at a temporary one before a
 * test body runs, and openPreferences then works inside it. Saving is tested through object
 * lifetime: a test drops the object it was given, then looks at the disk or opens the file again.
 * The folder override and XDG_CONFIG_HOME hold for the whole process, so both are put back after
 * use.
 */
#include "presets/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Each test gets an empty settings folder of its own and restores the run's one.
class PreferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // TemporaryFile only picks an unused name and creates nothing, so the folder is made here
        // before it becomes the override.
        ASSERT_TRUE (folder.getFile().createDirectory());
        trov::setSettingsFolderOverride (folder.getFile());
    }

    void TearDown() override
    {
        // Put back before the deletion, so the override does not point at a folder that is gone.
        trov::setSettingsFolderOverride (runFolder);
        folder.getFile().deleteRecursively();
    }

    juce::File expectedFile() const { return folder.getFile().getChildFile ("Preferences.settings"); }

    // Read while the fixture is constructed, which is before SetUp installs the override, so it
    // still holds the run's folder.
    const juce::File runFolder = trov::settingsFolder();
    juce::TemporaryFile folder;
};
} // namespace

TEST_F (PreferencesTest, EverySettingsFileLivesInTheOverriddenFolder)
{
    EXPECT_EQ (trov::settingsFolder(), folder.getFile());
    EXPECT_EQ (openPreferences()->getFile(), expectedFile());
    EXPECT_EQ (trov::settingsFileOptions ("Standalone").getDefaultFile(), folder.getFile().getChildFile ("Standalone.settings"));
}

#if JUCE_LINUX || JUCE_BSD
// Without an override the folder follows XDG_CONFIG_HOME.
TEST_F (PreferencesTest, LivesInTheMakerAndProductFolderOfTheConfigurationRoot)
{
    const auto previous = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto setConfigurationRoot = [] (const juce::String& path) { setenv ("XDG_CONFIG_HOME", path.toRawUTF8(), 1); };
    trov::setSettingsFolderOverride ({});
    setConfigurationRoot (folder.getFile().getFullPathName());

    const auto expected = folder.getFile().getChildFile ("Orvo Lumet").getChildFile ("Zemblor");
    EXPECT_EQ (settingsFolderName(), "Orvo Lumet/Zemblor");
    EXPECT_EQ (trov::settingsFolder(), expected);
    EXPECT_EQ (openPreferences()->getFile(), expected.getChildFile ("Preferences.settings"));

    // Without a usable XDG folder the desktop default applies (only the path is computed;
    // the real file is never opened).
    for (const char* value : { "", "relative/folder" })
    {
        // The empty and the relative value are treated alike: neither is taken as a root.
        setConfigurationRoot (value);
        EXPECT_EQ (trov::settingsFolder(), juce::File ("~/.config/Orvo Lumet/Zemblor")) << value;
    }

    setConfigurationRoot (previous);
}
#endif

TEST_F (PreferencesTest, AMissingFileReadsAsDefaultsAndIsNotCreatedByReading)
{
    {
        auto preferences = openPreferences();
        EXPECT_TRUE (preferences->getBoolValue ("tooltips", true));
        EXPECT_FALSE (preferences->containsKey ("panelColour"));
        EXPECT_FALSE (preferences->containsKey ("backgroundColour"));
    }

    EXPECT_FALSE (expectedFile().exists());
}

TEST_F (PreferencesTest, AWriteIsSavedAsXmlWhenTheFileIsLetGo)
{
    {
        // The inner braces end this object's life before the file is examined, and the save under
        // test happens at that point.
        auto preferences = openPreferences();
        preferences->setValue ("tooltips", false);
        preferences->setValue ("panelColour", "ff203040");
    }

    ASSERT_TRUE (expectedFile().existsAsFile());
    const auto xml = juce::parseXML (expectedFile());
    ASSERT_NE (xml, nullptr);

    auto reopened = openPreferences();
    // A bool is stored as text, so false comes back as 0 and wins over the default of true passed
    // below.
    EXPECT_EQ (reopened->getValue ("tooltips"), "0");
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
