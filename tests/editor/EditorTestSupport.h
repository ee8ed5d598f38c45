#pragma once

#include "editor/Palette.h"
#include "presets/Preferences.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>


namespace editortest
{
// The preferences file of this test run. The test executable points the settings folder
// at a temporary directory before main, so this never touches the real home folder.
inline juce::File preferencesFile()
{
    return trov::settingsFolder().getChildFile ("Preferences.settings");
}

inline bool settingsFolderIsTemporary()
{
    return trov::settingsFolder().isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory));
}

// Starts and ends every test with the default palette and no preferences file.
class CleanPreferences : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (settingsFolderIsTemporary());
        preferencesFile().deleteFile();
        resetPalette();
    }

    void TearDown() override
    {
        preferencesFile().deleteFile();
        resetPalette();
    }

    static void resetPalette()
    {
        trov::ui::recomputePalette (trov::ui::palette::defaultBackground, trov::ui::palette::defaultPanel);
        ++trov::ui::paletteChangeCount;
    }

    static void writePreferencesText (const juce::String& text)
    {
        ASSERT_TRUE (preferencesFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (preferencesFile().replaceWithText (text, false, false, nullptr));
    }

    static void storePreference (const juce::String& key, const juce::String& value)
    {
        auto preferences = openPreferences();
        preferences->setValue (key, value);
        ASSERT_TRUE (preferences->save());
    }

    static juce::String storedPreference (const juce::String& key)
    {
        return openPreferences()->getValue (key);
    }
};

// Lets queued messages run (asynchronous change messages, repaints, timers).
inline void pumpMessages (int milliseconds = 50)
{
    testsupport::pumpMessagesFor (std::chrono::milliseconds (milliseconds));
}

using testsupport::pumpMessagesUntil;
} // namespace editortest
