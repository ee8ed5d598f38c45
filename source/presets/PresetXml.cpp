#include "PresetXml.h"

#include "PresetFiles.h"
#include "StateDocument.h"

#include <charconv>
#include <string>

namespace trov
{
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    if (! isRegularFile (file) || file.getSize() > maximumPresetFileBytes)
        return nullptr;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return nullptr;

    // Read at most one byte beyond the limit, in case the file grew since it was measured.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (juce::pointer_sized_int) maximumPresetFileBytes + 1);

    if ((juce::int64) data.getSize() > maximumPresetFileBytes)
        return nullptr;

    // Checked as UTF-8 (other bytes are read as Windows-1252): MemoryBlock::toString would
    // take the bytes as they are, and JUCE's UTF-8 reader walks past the end of a string
    // with a broken sequence.
    // JUCE reads one byte past the end of a text that is nothing but a byte-order mark, so
    // the data is followed by zeros it may safely touch.
    const auto size = (int) data.getSize();
    data.append ("\0\0\0\0", 4);
    const auto text = juce::String::createStringFromData (data.getData(), size);

    return parseStateText (text);
}

namespace
{
template <typename Number>
std::optional<Number> readLeading (const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    size_t start = 0;

    // from_chars takes a minus sign but no plus.
    if (! utf8.empty() && utf8[0] == '+' && (utf8.size() < 2 || utf8[1] != '-'))
        start = 1;

    Number value {};
    const auto* first = utf8.data() + start;
    const auto [end, error] = std::from_chars (first, utf8.data() + utf8.size(), value);

    if (error != std::errc() || end == first)
        return std::nullopt;

    return value;
}
} // namespace

bool hasInstructionAfterRoot (const juce::String& text)
{
    // The first "<" that is neither a declaration nor a comment or other "<!" form opens
    // the root element.
    for (int start = text.indexOfChar ('<'); start >= 0; start = text.indexOfChar (start + 1, '<'))
    {
        const auto next = text[start + 1];

        if (next != '?' && next != '!')
            return text.indexOf (start, "<?") >= 0;
    }

    return false;
}

std::optional<double> readNumberText (const juce::String& text)
{
    return readLeading<double> (text);
}

std::optional<long long> readIntegerText (const juce::String& text)
{
    return readLeading<long long> (text);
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
