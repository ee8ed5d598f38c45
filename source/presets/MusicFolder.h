#pragma once

#include <juce_core/juce_core.h>

namespace trov
{
// The user's Music folder, under which the preset folders live: on Windows the shell's
// "My Music" folder, on Linux $XDG_MUSIC_DIR (when it is an absolute path) or ~/Music,
// elsewhere JUCE's user music folder. Never an empty path: a system that reports no
// Music folder gives the home folder's "Music" child, so the preset folders never end up
// at the root of a drive.
juce::File musicFolder();

// Points musicFolder() at another folder (tests and tools keep away from the user's own
// files); an empty file returns to the system's folder. Message thread.
void setMusicFolderOverride (const juce::File& folder);
} // namespace trov
