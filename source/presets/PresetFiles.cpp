/*
 * Builds the folders, file names and sorted file lists that presets on disk use. Folder paths
 * start from musicFolder(), and a pedal's folder name goes through presetFileNameFor, the same
 * cleaning that user-typed names get. Both listings pass through sortedFiles, which filters with
 * isRegularFile and then orders by path or by file name. No state is kept here, so each call looks
 * at the disk or the given text afresh.
 */
#include "PresetFiles.h"

#include "MusicFolder.h"
#include "catalogue/PedalDisplayName.h"

#include <algorithm>
#include <filesystem>

namespace trov
{
namespace
{
juce::File zemblorMusicFolder()
{
    return musicFolder().getChildFile ("Orvo Lumet").getChildFile ("Zemblor");
}

bool naturalLess (const juce::String& a, const juce::String& b)
{
    const int natural = a.compareNatural (b);
    // "Preset 1" and "preset 1" tie naturally, and std::sort does not keep the order of ties, so
    // the plain comparison decides.
    return natural != 0 ? natural < 0 : a.compare (b) < 0;
}

juce::Array<juce::File> sortedFiles (juce::Array<juce::File> files, bool (*less) (const juce::File&, const juce::File&))
{
    files.removeIf ([] (const juce::File& file) { return ! isRegularFile (file); });
    std::sort (files.begin(), files.end(), less);
    return files;
}

bool isBlankOrDot (juce::juce_wchar c) noexcept
{
    return c == '.' || juce::CharacterFunctions::isWhitespace (c);
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    // With an error code, a missing or unreadable path gives false instead of throwing.
    std::error_code error;
    // The char8_t cast marks the bytes as UTF-8; plain char would be read in the native code page
    // on Windows.
    return file.getFullPathName().isNotEmpty()
           && std::filesystem::is_regular_file (std::filesystem::path (reinterpret_cast<const char8_t*> (file.getFullPathName().toRawUTF8())), error);
}

juce::File boardPresetsFolder()
{
    auto folder = zemblorMusicFolder().getChildFile ("Presets");
    folder.createDirectory();
    return folder;
}

juce::File pedalPresetsRoot()
{
    return zemblorMusicFolder().getChildFile ("Pedal Presets");
}

juce::File pedalPresetsFolder (int pedalId)
{
    // The display name of an unknown id still names a folder of its own.
    const auto name = presetFileNameFor (pedalDisplayName (pedalId));
    // An empty child name would give the root itself, so a nameless id 7 gets "Pedal 7".
    return pedalPresetsRoot().getChildFile (name.isNotEmpty() ? name : juce::String ("Pedal ") + juce::String (pedalId));
}

bool pathLess (const juce::File& a, const juce::File& b)
{
    return naturalLess (a.getFullPathName(), b.getFullPathName());
}

bool fileNameLess (const juce::File& a, const juce::File& b)
{
    return naturalLess (a.getFileName(), b.getFileName());
}

juce::Array<juce::File> listBoardPresetFiles (const juce::File& folder)
{
    return sortedFiles (folder.findChildFiles (juce::File::findFiles, true, juce::String ("*") + boardPresetExtension), pathLess);
}

juce::Array<juce::File> listPedalPresetFiles (const juce::File& folder)
{
    return sortedFiles (folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + pedalPresetExtension), fileNameLess);
}

juce::String presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

bool isReservedFileName (const juce::String& fileName)
{
    const auto stem = fileName.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;

    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
    {
        const auto digit = stem[3];
        // Windows also counts the superscripts one, two and three as device digits.
        return (digit >= '0' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
    }

    return false;
}

juce::String presetFileNameFor (const juce::String& name)
{
    juce::String legal;

    for (const auto c : juce::File::createLegalFileName (name.trim()))
        if (c >= 0x20 && c != 0x7f)
            legal += juce::String::charToString (c);

    int start = 0, end = legal.length();

    while (start < end && isBlankOrDot (legal[start]))
        ++start;

    while (end > start && isBlankOrDot (legal[end - 1]))
        --end;

    legal = legal.substring (start, end);

    // Tested after trimming, which can expose a device name: ".con" has become "con" by now.
    if (isReservedFileName (legal))
    {
        const int dot = legal.indexOfChar ('.');
        const auto stem = dot < 0 ? legal : legal.substring (0, dot).trimEnd();
        // The "_" goes before the first dot, since only the stem is reserved: "nul.tar.gz" becomes
        // "nul_.tar.gz", which a second pass leaves alone.
        legal = stem + "_" + (dot < 0 ? juce::String() : legal.substring (dot));
    }

    return legal;
}

juce::File boardPresetFileFor (const juce::File& chosen)
{
    // Whatever follows the last dot counts as the extension, so "Lead.v2" becomes
    // "Lead.trovpreset".
    return chosen.hasFileExtension (boardPresetExtension) ? chosen : chosen.withFileExtension (boardPresetExtension);
}
} // namespace trov
