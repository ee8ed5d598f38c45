#include "Preferences.h"

namespace trov
{
std::atomic<bool> tooltipsEnabled { true };

juce::PropertiesFile::Options settingsFileOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    // An absolute folder, which JUCE uses as it is: every platform's file lands in
    // settingsFolder() (JUCE alone would put the Linux one straight into the home folder).
    options.folderName = settingsFolder().getFullPathName();
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

namespace
{
juce::File& overrideFolder()
{
    static juce::File folder;
    return folder;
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

juce::File systemSettingsFolder()
{
#if JUCE_LINUX || JUCE_BSD
    return configurationRoot().getChildFile (settingsFolderName());
#else
    juce::PropertiesFile::Options options;
    options.folderName = settingsFolderName();
    options.applicationName = "Preferences";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    return options.getDefaultFile().getParentDirectory();
#endif
}
} // namespace

juce::String settingsFolderName()
{
    // The slash makes two nested folders, not one name.
    return juce::String ("Orvo Lumet") + "/" + "Zemblor";
}

juce::File settingsFolder()
{
    const auto& folder = overrideFolder();
    return folder.getFullPathName().isNotEmpty() ? folder : systemSettingsFolder();
}

void setSettingsFolderOverride (const juce::File& folder)
{
    overrideFolder() = folder;
}

std::unique_ptr<juce::PropertiesFile> openPreferences()
{
    return std::make_unique<juce::PropertiesFile> (settingsFileOptions ("Preferences"));
}
} // namespace trov
