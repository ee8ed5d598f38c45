#include "PresetXml.h"

#include "StateDocument.h"

namespace trov
{
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maximumPresetFileBytes)
        return nullptr;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return nullptr;

    // Read at most one byte beyond the limit, in case the file grew since it was measured.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (juce::pointer_sized_int) maximumPresetFileBytes + 1);

    if ((juce::int64) data.getSize() > maximumPresetFileBytes)
        return nullptr;

    return parseStateText (data.toString());
}

juce::MemoryBlock presetXmlData (const juce::XmlElement& element)
{
    juce::XmlElement::TextFormat format;
    format.addDefaultHeader = true;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";

    juce::MemoryOutputStream out;
    element.writeTo (out, format);
    return out.getMemoryBlock();
}

bool writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data)
{
    if (target.isDirectory())
        return false;

    // Hidden beside the target, so that it sits on the same volume (the final move is a
    // rename) and a copy left by a crash does not show in the preset lists of a file manager.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // Unbuffered, so that a short write is reported by write itself.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (out.failedToOpen() || ! out.write (data.getData(), data.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != (juce::int64) data.getSize())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace trov
