#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace trov
{
// Preset files are small XML documents that anyone can hand us, so they are read with
// limits: at most maximumPresetFileBytes, no processing instruction inside the root
// element, and then as the state document's text reader takes text from outside (no
// document type declaration, a bounded nesting depth).
constexpr juce::int64 maximumPresetFileBytes = 1 << 20;

// The document of a preset file, or null when the file is missing, too large, not XML or
// outside the limits.
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

// True when a processing instruction ("<?") follows the start of the root element.
bool hasInstructionAfterRoot (const juce::String& text);

// The number at the start of an attribute's text (after blanks, with an optional sign,
// "nan" and "inf" included), or nothing when the text starts with none or names one
// beyond the range of a double. Read without JUCE's number reader, whose exponent counter
// overflows (undefined behaviour) on an exponent of ten or more digits.
std::optional<double> readNumberText (const juce::String& text);

// The whole number at the start of the text (after blanks, with an optional sign), or
// nothing; for the same reason (JUCE's reader overflows on the lowest int).
std::optional<long long> readIntegerText (const juce::String& text);

// The bytes of a preset file: JUCE's XML format as UTF-8 with its declaration, a line
// width of 60 and "\r\n" line ends.
juce::MemoryBlock presetXmlData (const juce::XmlElement& element);

// Writes the data beside the target and then moves it over the target, so that a write
// that fails (a full disk, a missing folder) leaves the old file as it was. False when
// anything failed; the target is then untouched.
bool writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data);
} // namespace trov
