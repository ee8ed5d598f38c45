#pragma once

#include "../processor/Modulation.h"
#include "../processor/ParamSpecs.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <optional>

namespace trov
{
// The names and the scale a document carries beside the parameters and the modulation.
struct BoardLabels
{
    // Kept as the processor keeps them: empty means the default name.
    std::array<juce::String, macroCount> macroNames;
    std::array<juce::String, slotCount> slotPresetNames;
    juce::String presetName;
    float uiScale = 1.0f;

    bool operator== (const BoardLabels&) const = default;
};

// Everything a state document says, read and checked: a document of this record can be
// applied without further tests.
struct StateDocument
{
    // Real value of each parameter the document lists (finite; JUCE limits it to the
    // range when it is set), nothing for the others, which keep their values.
    std::array<std::optional<float>, paramCount> parameters;
    ModulationState modulation;
    BoardLabels labels;
    // A board preset file: no preset name or scale, and the slot preset names are cleared.
    bool isPresetFile = false;
};

// Reads a state document (root "Zemblor", in any case, with a "Parameters" child);
// nothing when the element is none. Everything else is optional: unknown elements and
// attributes are ignored, ranges that name no source or target are skipped, values that
// are not finite are left out and the others are limited to their ranges.
std::optional<StateDocument> readStateDocument (const juce::XmlElement& xml, bool isPresetFile);

// Writes a state document around the parameter tree's XML ("Parameters", as the
// parameter tree gives it); the preset file form carries only the "version" attribute on
// its root.
std::unique_ptr<juce::XmlElement> writeStateDocument (const juce::XmlElement& parametersXml, const StateDocument& document,
                                                      bool isPresetFile);

// Parses XML text from outside. Refused (null): text that does not parse, and text whose
// shape JUCE's parser cannot be trusted with (hasSafeXmlShape): malformed tags, a
// DOCTYPE, elements nested more than maximumNesting deep.
std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text);
constexpr int maximumNesting = 32;

// Unwraps JUCE's binary XML ("VC2!", a little-endian length, the UTF-8 text): null for
// fewer than 9 bytes, another magic, a length of 0 or above 2^31 - 1, or text that is not
// valid UTF-8; a length beyond the data is cut to the bytes present. The text then goes
// through parseStateText.
std::unique_ptr<juce::XmlElement> readHostBlob (const void* data, int sizeInBytes);
} // namespace trov
