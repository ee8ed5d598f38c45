/*
 * Decides where per-user settings live and opens the preferences file there. openPreferences() and
 * settingsFolder() agree on the folder: on Linux and BSD both build it from the XDG root,
 * elsewhere both leave the placing to JUCE and the same options.
 */
#include "Preferences.h"

namespace trov
{
std::atomic<bool> tooltipsEnabled { true };

juce::PropertiesFile::Options settingsFileOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.folderName = settingsFolderName();
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A change is written about three seconds later unless the caller saves sooner or destroys the
    // object.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

namespace
{
juce::PropertiesFile::Options preferencesOptions()
{
    return settingsFileOptions ("Preferences");
}

#if JUCE_LINUX || JUCE_BSD
// JUCE would put the folder straight into the home folder; the desktop convention is the
// XDG configuration folder.
juce::File configurationRoot()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);

    return juce::File ("~/.config");
}
#endif
} // namespace

juce::String settingsFolderName()
{
    // The slash makes two nested folders, not one name.
    return juce::String ("Orvo Lumet") + "/" + "Zemblor";
}

juce::File settingsFolder()
{
#if JUCE_LINUX || JUCE_BSD
    return configurationRoot().getChildFile (settingsFolderName());
#else
    return preferencesOptions().getDefaultFile().getParentDirectory();
#endif
}

// Keep the returned object short-lived: each call loads its own copy, and a save writes that copy
// whole, over values another object stored meanwhile.
std::unique_ptr<juce::PropertiesFile> openPreferences()
{
    const auto options = preferencesOptions();

#if JUCE_LINUX || JUCE_BSD
    return std::make_unique<juce::PropertiesFile> (settingsFolder().getChildFile (options.applicationName + options.filenameSuffix),
                                                   options);
#else
    return std::make_unique<juce::PropertiesFile> (options);
#endif
}
} // namespace trov
