#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>

namespace trov
{
// The per-user settings folder name, maker then product: "Orvo Lumet/Zemblor".
juce::String settingsFolderName();

// The folder that holds the per-user settings files: on Windows the user's application
// data folder, on Linux $XDG_CONFIG_HOME (else ~/.config), on macOS Application Support;
// then settingsFolderName().
juce::File settingsFolder();

// Points settingsFolder(), and so every settings file, at another folder (tests and tools
// keep away from the user's own files); an empty file returns to the system's folder.
// Set it before any settings file is opened.
void setSettingsFolderOverride (const juce::File& folder);

// The options of a per-user settings file "<applicationName>.settings" in settingsFolder().
juce::PropertiesFile::Options settingsFileOptions (const juce::String& applicationName);

// A freshly opened preferences file ("Preferences.settings" in settingsFolder()). The
// caller owns it; pending changes are saved when it is destroyed. A missing or unreadable
// file reads as empty, so every key gives its default.
std::unique_ptr<juce::PropertiesFile> openPreferences();

// Process-wide: whether the editor shows tooltips. True until a processor reads the
// "tooltips" key.
extern std::atomic<bool> tooltipsEnabled;
} // namespace trov

using trov::openPreferences;
using trov::settingsFolderName;
using trov::tooltipsEnabled;
