#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace trov
{
// Preset files are small XML documents that anyone can hand us, so they are read with
// limits: at most maximumPresetFileBytes, and then as the state document's text reader
// takes text from outside (no document type declaration, a bounded nesting depth).
constexpr juce::int64 maximumPresetFileBytes = 1 << 20;

// The document of a preset file, or null when the file is missing, too large, not XML or
// outside the limits.
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

// The bytes of a preset file: JUCE's XML format as UTF-8 with its declaration, a line
// width of 60 and "\r\n" line ends.
juce::MemoryBlock presetXmlData (const juce::XmlElement& element);

// Writes the data beside the target and then moves it over the target, so that a write
// that fails (a full disk, a missing folder) leaves the old file as it was. False when
// anything failed; the target is then untouched.
bool writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data);
} // namespace trov
