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

// The fixture of every test that opens a real window: clean preferences and a display.
class WindowTest : public CleanPreferences
{
protected:
    void SetUp() override
    {
       #if JUCE_LINUX || JUCE_BSD
        // Real windows and menus need an X display; the test command gives them a virtual one.
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display (scripts/test.sh runs these under xvfb-run)";
       #endif
        CleanPreferences::SetUp();
    }
};

// Writes the image as name.png to the run's screenshot folder.
inline void writeScreenshotFile (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (ZEMBLOR_SCREENSHOT_FOLDER);
    EXPECT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();

    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// Writes a snapshot of the component to the run's screenshot folder and returns it.
inline juce::Image writeScreenshot (juce::Component& component, const juce::String& name, float scale = 1.0f)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    writeScreenshotFile (image, name);
    return image;
}

// Writes an image put together from snapshots, drawn at the given scale as a component is.
inline void writeScreenshot (const juce::Image& image, const juce::String& name, float scale = 1.0f)
{
    struct Picture : juce::Component
    {
        juce::Image image;
        void paint (juce::Graphics& g) override { g.drawImageAt (image, 0, 0); }
    } picture;

    picture.image = image;
    picture.setSize (image.getWidth(), image.getHeight());
    writeScreenshot (picture, name, scale);
}

// Colours equal within a few steps per channel (antialiasing and alpha rounding).
inline bool closeColour (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Lets queued messages run (asynchronous change messages, repaints, timers).
inline void pumpMessages (int milliseconds = 50)
{
    testsupport::pumpMessagesFor (std::chrono::milliseconds (milliseconds));
}

using testsupport::pumpMessagesUntil;
} // namespace editortest
