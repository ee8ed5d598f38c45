/*
 * Finds the base folder for presets: the override if one is set, else the platform's music folder,
 * with "Music" under the home folder as the last resort. The override is read at each call, so a
 * change affects the next musicFolder() call but not a File already returned.
 */
#include "MusicFolder.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>
#endif

namespace trov
{
namespace
{
juce::File& overrideFolder()
{
    static juce::File folder;
    return folder;
}

juce::File homeMusicFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Music");
}

juce::File systemMusicFolder()
{
#if JUCE_WINDOWS
    WCHAR path[MAX_PATH + 1] {};

    // FALSE asks the shell not to create the folder; a failed call falls through to JUCE's own
    // lookup.
    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_MYMUSIC, FALSE))
    {
        const juce::String text (path);

        if (juce::File::isAbsolutePath (text))
            return juce::File (text);
    }

    const auto fallback = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    return fallback.getFullPathName().isNotEmpty() ? fallback : homeMusicFolder();
#elif JUCE_LINUX || JUCE_BSD
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_MUSIC_DIR", {});

    // An unset or relative value falls through to "Music" in the home folder.
    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);

    return homeMusicFolder();
#else
    const auto folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    return folder.getFullPathName().isNotEmpty() ? folder : homeMusicFolder();
#endif
}
} // namespace

juce::File musicFolder()
{
    const auto& folder = overrideFolder();
    return folder.getFullPathName().isNotEmpty() ? folder : systemMusicFolder();
}

void setMusicFolderOverride (const juce::File& folder)
{
    overrideFolder() = folder;
}
} // namespace trov
