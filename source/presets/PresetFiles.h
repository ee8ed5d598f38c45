#pragma once

#include "FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace trov
{
constexpr const char* boardPresetExtension = ".trovpreset";
constexpr const char* pedalPresetExtension = ".trovpedal";

// One item of a pedal's preset list: the model's defaults, one of its factory presets, or
// one of the user's files.
struct PedalPresetEntry
{
    enum class Kind : int
    {
        defaults = 0,
        factory = 1,
        user = 2
    };

    juce::String name;
    Kind kind = Kind::defaults;
    juce::String file;                          // full path, user entries only
    const FactoryPedalPreset* factory = nullptr; // factory entries only
};

// "Orvo Lumet/Zemblor/Presets" under the Music folder, created (with its parents) on every call.
juce::File boardPresetsFolder();
// "Orvo Lumet/Zemblor/Pedal Presets" under the Music folder; not created.
juce::File pedalPresetsRoot();
// The root's folder for a model, named by its display name made legal; not created.
juce::File pedalPresetsFolder (int pedalId);

// Natural order ("Preset 2" before "Preset 10", without regard to case) of full paths and
// of file names; files that compare equal naturally fall back to plain order, so the
// order never depends on how the system listed them.
bool pathLess (const juce::File& a, const juce::File& b);
bool fileNameLess (const juce::File& a, const juce::File& b);

// True only for a regular file: a named pipe or a device answers existsAsFile too, and
// opening one to read can block the message thread until something writes to it.
bool isRegularFile (const juce::File& file);

// Every ".trovpreset" file in the folder and all its sub-folders, by pathLess (regular
// files only).
juce::Array<juce::File> listBoardPresetFiles (const juce::File& folder);
// Every ".trovpedal" file directly in the folder, by fileNameLess (regular files only).
juce::Array<juce::File> listPedalPresetFiles (const juce::File& folder);

// A preset's name as its file shows it: the file name without its extension.
juce::String presetNameOf (const juce::File& file);

// The name a preset file gets for a name the user typed: trimmed, without the characters
// that JUCE's createLegalFileName removes, without control characters and without leading
// and trailing dots and blanks, so that it can neither leave its folder nor become hidden;
// a name that Windows reserves for a device (CON, NUL, COM1 ...) gets an "_" after it.
// Empty when nothing is left. Applying it twice gives the same name.
juce::String presetFileNameFor (const juce::String& name);

// True when the file name (before its first dot) is a Windows device name.
bool isReservedFileName (const juce::String& fileName);

// The file a board preset chosen as `chosen` is written to: the same file with the
// ".trovpreset" extension, added or put in place of another one. A file chooser's
// overwrite warning must look at this file, not at the one typed.
juce::File boardPresetFileFor (const juce::File& chosen);
} // namespace trov

using trov::PedalPresetEntry;
