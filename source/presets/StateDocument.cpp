/*
 * Turns the board's state into XML and back, and guards the way in for text from outside. A host's
 * data goes through readHostBlob, which checks its header and encoding, then parseStateText, which
 * checks the text before JUCE parses it, and the resulting element goes to readStateDocument. That
 * function refuses a document only for a wrong root or a missing parameter tree; unusable entries
 * inside are skipped and most numbers are clamped. writeStateDocument is the counterpart and uses
 * the same tags and attribute names, so the two must change together. For preset files both leave
 * out the scale, the preset name and the slots' preset names.
 */
#include "StateDocument.h"
#include "PresetXml.h"

#include "XmlShape.h"

#include "../processor/ValueText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace trov
{
namespace
{
const char* const rootTag = "Zemblor";
const char* const parametersTag = "Parameters";
const char* const parameterTag = "PARAM";
const char* const rangesTag = "Ranges";
const char* const rangeTag = "Range";
// Indexed by morph end, in the same order as the ends and endCaptured arrays of the modulation
// tables.
const char* const endTags[morphEndCount] = { "MorphA", "MorphB" };

// JUCE's hasTagName compares without regard to case but asserts on a mismatch in case.
bool tagIs (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

const juce::XmlElement* firstChild (const juce::XmlElement& parent, const char* tag)
{
    for (const auto* child : parent.getChildIterator())
        if (tagIs (*child, tag))
            return child;

    return nullptr;
}

// The number an attribute holds; nothing when it is missing, no number or not finite.
std::optional<float> finiteAttribute (const juce::XmlElement& element, const juce::String& name)
{
    return leadingNumber (element.getStringAttribute (name));
}

// Only Unicode scalar values: XML character references can name any number, and JUCE
// keeps what they name in its UTF-8 strings, valid or not.
juce::String validText (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();

        // Drops the surrogates and anything above U+10FFFF. A reference such as &#xD800; vanishes
        // from the name while the characters around it stay.
        if (c < 0xd800 || (c > 0xdfff && c <= 0x10ffff))
            result += (juce::juce_wchar) c;
    }

    return result;
}

juce::String textAttribute (const juce::XmlElement& element, const juce::String& name)
{
    return validText (element.getStringAttribute (name));
}

// Strict UTF-8 (RFC 3629: shortest forms, no surrogates, at most U+10FFFF) up to the first
// zero byte or the end. JUCE's string constructors size their buffers by decoding and then
// copy the bytes, so malformed text would overrun them.
bool isValidUtf8 (const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count && bytes[i] != 0;)
    {
        const unsigned char lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 value = 0, minimum = 0;

        // The lead byte tells how many bytes follow, and minimum is the smallest value that needs
        // that length. E2 82 AC has extra 2 and starts with value 2; its two following bytes make
        // it 0x82 and then 0x20AC, which is above 0x800 and valid.
        if ((lead & 0xe0) == 0xc0)      { extra = 1; value = lead & 0x1fu; minimum = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; value = lead & 0x0fu; minimum = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; value = lead & 0x07u; minimum = 0x10000; }
        else
            return false;

        // The sequence must end inside the data, or the loop below would read past it. With one
        // byte left and extra 1, 1 <= 1 refuses it.
        if (count - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

            value = (value << 6) | (bytes[i + k] & 0x3fu);
        }

        // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80. ED A0 80 decodes to
        // 0xD800 and fails as a surrogate.
        if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

juce::String targetId (int target)
{
    return paramSpecs[parameterOfTarget (target)].id;
}

void readParameters (const juce::XmlElement& tree, StateDocument& document)
{
    for (const auto* child : tree.getChildIterator())
    {
        if (! tagIs (*child, parameterTag))
            continue;

        const int index = paramIndexForId (child->getStringAttribute ("id"));

        // The first entry of a parameter counts; a value that is no finite number is left out.
        if (index < 0 || document.parameters[(size_t) index].has_value())
            continue;

        // The number is stored without clamping. If it cannot be read, the place stays empty, so a
        // later entry for the same parameter can still fill it.
        document.parameters[(size_t) index] = leadingNumber (child->getStringAttribute ("value"));
    }
}

void readRanges (const juce::XmlElement& ranges, StateDocument& document)
{
    for (int i = 0; i < macroCount; ++i)
        document.labels.macroNames[(size_t) i] = normaliseMacroName (i, textAttribute (ranges, "name" + juce::String (i + 1)));

    auto& modulation = document.modulation;

    for (const auto* range : ranges.getChildIterator())
    {
        if (! tagIs (*range, rangeTag))
            continue;

        const int source = sourceOfParameter (paramIndexForId (range->getStringAttribute ("by")));
        const int target = targetOfParameter (paramIndexForId (range->getStringAttribute ("on")));
        // A Range without a depth counts as 0, while one whose depth is no finite number is
        // skipped as a whole.
        const auto depth = range->hasAttribute ("depth") ? finiteAttribute (*range, "depth") : std::optional<float> (0.0f);

        if (source < 0 || target < 0 || ! depth)
            continue;

        // Unlike parameters, a later Range for the same source and target replaces an earlier one.
        // A depth of 1.7 is stored as 1.
        modulation.depths[(size_t) source][(size_t) target] = std::clamp (*depth, -1.0f, 1.0f);
    }

    for (int e = 0; e < morphEndCount; ++e)
    {
        const auto* end = firstChild (ranges, endTags[e]);

        if (end == nullptr)
            continue;

        // The element's presence alone marks the end as captured, even if it holds no values.
        // Targets without a readable value keep what the new document started with.
        modulation.endCaptured[(size_t) e] = true;

        for (int t = 0; t < modTargetCount; ++t)
            if (const auto value = finiteAttribute (*end, targetId (t)))
                    modulation.ends[(size_t) e][(size_t) t] = std::clamp (*value, 0.0f, 1.0f);
    }

    modulation.absoluteMorph = ranges.getBoolAttribute ("absolute");
}

} // namespace

std::optional<StateDocument> readStateDocument (const juce::XmlElement& xml, bool isPresetFile)
{
    if (! tagIs (xml, rootTag))
        return {};

    // The parameter tree is required, while a document without Ranges is accepted and keeps its
    // initial modulation and macro names.
    const auto* tree = firstChild (xml, parametersTag);

    if (tree == nullptr)
        return {};

    StateDocument document;
    document.isPresetFile = isPresetFile;
    readParameters (*tree, document);

    if (const auto* ranges = firstChild (xml, rangesTag))
        readRanges (*ranges, document);

    if (! isPresetFile)
    {
        auto& labels = document.labels;

        for (int i = 0; i < slotCount; ++i)
            labels.slotPresetNames[(size_t) i] = textAttribute (xml, "slotPreset" + juce::String (i + 1));

        const auto scale = finiteAttribute (xml, "uiScale");
        // A missing or unreadable scale becomes 1, while one out of range goes to the nearer
        // limit: 5 becomes 2.
        labels.uiScale = scale ? std::clamp (*scale, 0.5f, 2.0f) : 1.0f;
        labels.presetName = textAttribute (xml, "preset");
    }

    return document;
}

std::unique_ptr<juce::XmlElement> writeStateDocument (const juce::XmlElement& parametersXml, const StateDocument& document,
                                                      bool isPresetFile)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", 1);

    if (! isPresetFile)
    {
        const auto& labels = document.labels;
        root->setAttribute ("uiScale", (double) labels.uiScale);
        root->setAttribute ("preset", labels.presetName);

        for (int i = 0; i < slotCount; ++i)
            if (labels.slotPresetNames[(size_t) i].isNotEmpty())
                root->setAttribute ("slotPreset" + juce::String (i + 1), labels.slotPresetNames[(size_t) i]);
    }

    // The new root owns and deletes its children, so it gets a copy of the caller's element. The
    // copy keeps its own tag, and readStateDocument finds it only if that tag is parametersTag.
    root->addChildElement (new juce::XmlElement (parametersXml));

    auto* ranges = root->createNewChildElement (rangesTag);
    const auto& modulation = document.modulation;

    for (int i = 0; i < macroCount; ++i)
        if (document.labels.macroNames[(size_t) i].isNotEmpty())
            ranges->setAttribute ("name" + juce::String (i + 1), document.labels.macroNames[(size_t) i]);

    if (modulation.absoluteMorph)
        ranges->setAttribute ("absolute", 1);

    for (int s = 0; s < modSourceCount; ++s)
    {
        for (int t = 0; t < modTargetCount; ++t)
        {
            const float depth = modulation.depths[(size_t) s][(size_t) t];

            if (depth == 0.0f)
                continue;

            auto* range = ranges->createNewChildElement (rangeTag);
            range->setAttribute ("by", paramSpecs[parameterOfSource (s)].id);
            range->setAttribute ("on", targetId (t));
            range->setAttribute ("depth", (double) depth);
        }
    }

    for (int e = 0; e < morphEndCount; ++e)
    {
        if (! modulation.endCaptured[(size_t) e])
            continue;

        // Written even if no target has a value, because the reader takes the element itself as
        // the sign that the end was captured.
        auto* end = ranges->createNewChildElement (endTags[e]);

        // A negative value means that the end holds nothing for the target. The reader clamps to 0
        // to 1, so a value from a document cannot be mistaken for that mark.
        for (int t = 0; t < modTargetCount; ++t)
            if (modulation.ends[(size_t) e][(size_t) t] >= 0.0f)
                end->setAttribute (targetId (t), (double) modulation.ends[(size_t) e][(size_t) t]);
    }

    return root;
}

std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text)
{
    // Both checks look at the raw text and have to pass before parseXML sees it; the parser itself
    // does not limit the nesting.
    if (! hasSafeXmlShape (text.toRawUTF8(), text.getNumBytesAsUTF8(), maximumNesting))
        return nullptr;

    // JUCE's parser loops for ever on a processing instruction followed by text inside an
    // element ("<a><?x?>b"). Documents written by JUCE escape every "<" after the root, so an
    // instruction there means the text is not one of ours.
    if (hasInstructionAfterRoot (text))
        return nullptr;

    return juce::parseXML (text);
}

// Reads the layout that JUCE's copyXmlToBinary writes: four bytes of magic number, four bytes of
// text length, both little-endian, then the text as UTF-8.
std::unique_ptr<juce::XmlElement> readHostBlob (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return nullptr;

    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length == 0 || length > 0x7fffffffu)
        return nullptr;

    // The length in the header is not relied on beyond the bytes that are there: 108 bytes with a
    // stated length of 500 give a count of 100.
    const auto count = std::min ((size_t) (sizeInBytes - headerSize), (size_t) length);
    const auto* text = reinterpret_cast<const unsigned char*> (bytes + headerSize);

    // This has to come before the juce::String is built below, as the string's constructor needs
    // well-formed text.
    if (! isValidUtf8 (text, count))
        return nullptr;

    // The text ends at its terminating zero, or where the bytes end.
    const auto end = std::find (text, text + count, (unsigned char) 0);
    return parseStateText (juce::String::fromUTF8 (bytes + headerSize, (int) (end - text)));
}
} // namespace trov
