/*
 * Checks how a processor's board is written to and read back from the XML document inside JUCE's
 * binary state blob. The fixture builds a richly configured source and a default receiver; tests
 * turn the source, or a handwritten document, into a blob, load it into the receiver and compare
 * boards, undo history and resaved bytes. Refused blobs must leave the receiver as it was, while
 * accepted ones are limited value by value. The later tests move loads and saves to other threads,
 * where the parameters change at once and the rest follows only when the test thread, acting as
 * the message thread, pumps messages.
 */
#include "catalogue/PedalInfo.h"
#include "presets/StateDocument.h"
#include "processor/ZemblorAudioProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace trov::ParamIndex;

namespace
{
// Slots count from 0 in code but from 1 in the document, so this is the parameter with the id
// "Slot1Drive".
constexpr int drive = slotParam (0, slotDrive);

// JUCE's binary wrapping of any text: magic, length, text, terminating zero.
juce::MemoryBlock blobOf (const std::string& text, std::optional<juce::uint32> length = {})
{
    // The length argument lets a test write a header that disagrees with the text; without it the
    // header holds the real byte count, which leaves out the terminating zero.
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    // writeInt stores the low byte first, so 0x21324356 becomes the bytes 56 43 32 21, which read
    // "VC2!".
    out.writeInt (0x21324356);
    out.writeInt ((int) length.value_or ((juce::uint32) text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return blob;
}

// Goes through the same entry point a host uses, so it yields header and text, and two results can
// be compared byte for byte.
juce::MemoryBlock stateOf (ZemblorAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void load (ZemblorAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

// Compares floats exactly, since a saved depth or end has to come back as the same number and not
// merely a close one.
bool sameModulation (const trov::ModulationState& a, const trov::ModulationState& b)
{
    return a.depths == b.depths && a.ends == b.ends && a.endCaptured == b.endCaptured && a.absoluteMorph == b.absoluteMorph;
}

// Reads the value in the parameter's own units, not normalised to 0..1: the gate, for instance,
// reads -45.5.
float raw (const ZemblorAudioProcessor& processor, int index)
{
    return processor.rawValues[(size_t) index]->load();
}

// Covers what a full state carries, including the names and the scale that a board preset leaves
// out, so it suits host loads but not presets. The undo history is not compared.
void expectSameBoard (const ZemblorAudioProcessor& a, const ZemblorAudioProcessor& b)
{
    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_EQ (raw (a, i), raw (b, i)) << paramSpecs[i].id;

    EXPECT_TRUE (sameModulation (a.readModulationTables(), b.readModulationTables()));
    EXPECT_EQ (a.macroNames, b.macroNames);
    EXPECT_EQ (a.slotPresetNames, b.slotPresetNames);
    EXPECT_EQ (a.presetName, b.presetName);
    EXPECT_EQ (a.uiScale, b.uiScale);
}

// A board with something in every part of the document: models, values, ranges from the
// morph and the macros, both ends, absolute mode, names and a scale.
void configure (ZemblorAudioProcessor& processor)
{
    // The fixed indices need a registry of at least 41 models.
    const auto models = pedalRegistry();
    processor.setSlotTypeWithDefaults (0, models[3]->id);
    processor.setSlotTypeWithDefaults (2, models[40]->id);
    processor.setParameterValue (drive, 0.3f);
    processor.setParameterValue (slotParam (2, slotHp), 180.0f);
    processor.setParameterValue (slotParam (4, slotOn), 0.0f);
    processor.setParameterValue (gate, -45.5f);
    processor.setParameterValue (oversampling, 1.0f);
    processor.setParameterValue (macro1 + 2, 0.6f);

    // Source 0 is the morph and sources 1 to 8 are the macros, so setDepth (3, ...) is written as
    // a range by "Macro3".
    processor.setDepth (0, drive, 0.4f);
    processor.setDepth (0, input, -0.25f);
    processor.setDepth (3, slotParam (2, slotExtra1), 0.123456f);
    processor.setDepth (8, gate, -0.9f);
    // The order matters: the first end is captured, one parameter is changed, then the second end
    // is captured, so the two are taken from different boards. Absolute mode and the final morph
    // position come last, so they act on ends that both exist.
    processor.setParameterValue (morph, 0.35f);
    processor.storeMorphSnapshot (0);
    processor.setParameterValue (slotParam (0, slotChar), 0.9f);
    processor.storeMorphSnapshot (1);
    processor.setAbsoluteMorph (true);
    processor.setMorph (0.6f);

    // The ampersand here and the quotes in the preset name below have to be escaped in XML and
    // come back unchanged.
    processor.setMacroName (0, "Wash");
    processor.setMacroName (6, "Drop & Rise");
    processor.slotPresetNames[2] = "Glassy";
    processor.slotPresetNames[5] = "Unused slot's name";
    processor.presetName = "Night \"drive\"";
    processor.uiScale = 1.25f;
}

class StateDocumentTest : public testing::Test
{
protected:
    // Only the source is configured. The receiver keeps its defaults, so a match after a load
    // comes from the load itself.
    void SetUp() override
    {
        source = std::make_unique<ZemblorAudioProcessor>();
        configure (*source);
        receiver = std::make_unique<ZemblorAudioProcessor>();
    }

    // Gives the receiver an undo step, names and a scale of its own.
    void giveTheReceiverAHistory()
    {
        // Depth, name and scale all differ from the source's, so a test can tell a load that took
        // effect from one that was refused or is still waiting.
        receiver->setDepth (2, slotParam (3, slotMix), 0.5f);
        receiver->setMacroName (1, "Mine");
        receiver->uiScale = 0.8f;
        ASSERT_TRUE (receiver->history->undoManager.canUndo());
    }

    std::unique_ptr<ZemblorAudioProcessor> source, receiver;
};

// Keeps document order, so comparing the result with a list checks the order of the attributes as
// well as their presence.
std::vector<juce::String> attributeNames (const juce::XmlElement& element)
{
    std::vector<juce::String> names;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.push_back (element.getAttributeName (i));

    return names;
}

// Lists direct children only, in document order.
std::vector<juce::String> childTags (const juce::XmlElement& element)
{
    std::vector<juce::String> tags;

    for (const auto* child : element.getChildIterator())
        tags.push_back (child->getTagName());

    return tags;
}
} // namespace

// Follows a full host load on the message thread, where nothing is deferred: board, names and
// history are checked right after the call, with no messages pumped in between.
TEST_F (StateDocumentTest, AFreshProcessorTakesOverTheWholeBoardAndForgetsItsHistory)
{
    giveTheReceiverAHistory();
    const auto state = stateOf (*source);
    // Eight header bytes and the terminating zero make nine, so a larger blob holds some text. It
    // is an assertion because the next line reads the first four bytes.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (std::memcmp (state.getData(), "VC2!", 4), 0);

    load (*receiver, state);

    expectSameBoard (*source, *receiver);
    EXPECT_FALSE (receiver->history->undoManager.canUndo());
    EXPECT_FALSE (receiver->history->undoManager.canRedo());
    EXPECT_FALSE (receiver->awaitingMorphB);
    // In absolute mode the morph step acts on movement since the last position it saw. The load
    // has to bring that position along, or the next step would take the jump to 0.6 for a move and
    // rewrite loaded values.
    EXPECT_EQ (receiver->lastMorph, raw (*receiver, morph));

    // Saved again, it is the same document.
    EXPECT_EQ (stateOf (*receiver), state);

    // The timer's morph step finds nothing to walk after the load.
    receiver->followAbsoluteMorph();
    expectSameBoard (*source, *receiver);
}

// Fixes the written layout, so a changed name, order or omission rule shows here even if saving
// and loading still agree with each other.
TEST_F (StateDocumentTest, TheDocumentListsItsPartsInOrder)
{
    const auto xml = source->createStateXml (false);
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "Zemblor");
    // Slot names are numbered from 1 and empty ones are left out: indices 2 and 5 were set, so
    // only "slotPreset3" and "slotPreset6" appear.
    EXPECT_EQ (attributeNames (*xml), (std::vector<juce::String> { "version", "uiScale", "preset", "slotPreset3", "slotPreset6" }));
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");
    EXPECT_EQ (xml->getDoubleAttribute ("uiScale"), 1.25);
    EXPECT_EQ (childTags (*xml), (std::vector<juce::String> { "Parameters", "Ranges" }));

    const auto* tree = xml->getChildByName ("Parameters");
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getNumChildElements(), trov::paramCount);

    const auto* ranges = xml->getChildByName ("Ranges");
    ASSERT_NE (ranges, nullptr);
    // Macro names follow the same rule, indices 0 and 6 giving "name1" and "name7". The "absolute"
    // attribute is there because the mode is on; a default board has none.
    EXPECT_EQ (attributeNames (*ranges), (std::vector<juce::String> { "name1", "name7", "absolute" }));
    EXPECT_EQ (ranges->getStringAttribute ("absolute"), "1");

    // Ranges in source order, then by target; the ends last, A first.
    std::vector<juce::String> order, expected;

    // Turns a range into a string such as "Morph>Slot1Drive" and an end into its tag, so one list
    // comparison covers the order of both kinds.
    for (const auto* child : ranges->getChildIterator())
        order.push_back (child->getTagName() == "Range" ? child->getStringAttribute ("by") + ">" + child->getStringAttribute ("on")
                                                        : child->getTagName());

    const auto tables = source->readModulationTables();

    // Rebuilds the expected order from the live tables: the outer loop runs over sources, the
    // inner one over targets, and a depth of zero stands for no range.
    for (int s = 0; s < trov::modSourceCount; ++s)
        for (int t = 0; t < trov::modTargetCount; ++t)
            if (tables.depths[(size_t) s][(size_t) t] != 0.0f)
                expected.push_back (juce::String (paramSpecs[trov::parameterOfSource (s)].id) + ">"
                                    + paramSpecs[trov::parameterOfTarget (t)].id);

    expected.push_back ("MorphA");
    expected.push_back ("MorphB");
    EXPECT_EQ (order, expected);
    // Keeps the comparison above from passing on nearly empty lists.
    EXPECT_GE (expected.size(), 5u);

    const auto* first = ranges->getFirstChildElement();
    EXPECT_EQ (attributeNames (*first), (std::vector<juce::String> { "by", "on", "depth" }));
    // Storing an end captures all targets at once, so the element has one attribute for each.
    EXPECT_EQ (ranges->getChildByName ("MorphA")->getNumAttributes(), trov::modTargetCount);

    // The float attributes round-trip exactly.
    for (const auto* range : ranges->getChildWithTagNameIterator ("Range"))
        if (range->getStringAttribute ("by") == "Macro3")
            EXPECT_EQ ((float) range->getDoubleAttribute ("depth"), 0.123456f);

    // A board preset carries no host labels.
    const auto preset = source->createStateXml (true);
    // The flag set to true drops the scale, the preset name and the slot names from the root, but
    // the macro names stay because they live in "Ranges".
    EXPECT_EQ (attributeNames (*preset), (std::vector<juce::String> { "version" }));
    EXPECT_EQ (childTags (*preset), (std::vector<juce::String> { "Parameters", "Ranges" }));
}

TEST_F (StateDocumentTest, AnEndWrittenAloneAndAnEmptyRangesElement)
{
    // Sets the stored end directly, because storeMorphSnapshot would capture all targets. With one
    // entry filled, only that one is written; entries without a captured value are left out.
    receiver->morphSnapshotSet[1] = true;
    receiver->morphSnapshots[1][4] = 0.25f;
    const auto xml = receiver->createStateXml (false);
    const auto* ranges = xml->getChildByName ("Ranges");
    EXPECT_EQ (childTags (*ranges), (std::vector<juce::String> { "MorphB" }));
    EXPECT_EQ (attributeNames (*ranges->getChildByName ("MorphB")), (std::vector<juce::String> { "Slot1Mix" }));

    // A fresh board writes an empty "Ranges", and the preset name even when it is empty.
    const auto plain = ZemblorAudioProcessor().createStateXml (false);
    // The element is there even with nothing in it, so the child lookup needs no null check for a
    // default board.
    EXPECT_EQ (plain->getChildByName ("Ranges")->getNumChildElements(), 0);
    EXPECT_EQ (plain->getChildByName ("Ranges")->getNumAttributes(), 0);
    EXPECT_TRUE (plain->hasAttribute ("preset"));
}

namespace
{
// Builds a document around the part under test. An empty rangesElement leaves "Ranges" out
// altogether, and the default parameter entry makes the document loadable without further setup.
std::string documentWith (const std::string& rootAttributes, const std::string& rangesElement,
                          const std::string& parameters = "<PARAM id=\"Slot1Drive\" value=\"0.25\"/>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Zemblor version=\"1\" " + rootAttributes + "><Parameters>" + parameters
           + "</Parameters>" + rangesElement + "</Zemblor>";
}
} // namespace

// Each case loads a handwritten document into a fresh receiver that already has its own values,
// ranges, end and names. Bad entries are dropped or limited one at a time and do not cause the
// document to be refused. The last case also shows that element tags match in any case, while the
// source id "macro1" does not.
TEST_F (StateDocumentTest, LoadsTakeWhatTheyCanAndLimitIt)
{
    using Check = std::function<void (const ZemblorAudioProcessor&)>;
    struct Case { const char* what; std::string document; Check check; };

    // Both helpers take a parameter index. Ends are stored by target, so the second one converts
    // the index first.
    auto depth = [] (const ZemblorAudioProcessor& p, int source, int index) { return p.getDepth (source, index); };
    auto end = [] (const ZemblorAudioProcessor& p, int side, int index)
    { return p.morphSnapshots[(size_t) side][(size_t) trov::targetOfParameter (index)].load(); };

    const Case cases[] = {
        { "an empty Ranges: no depths, no ends", documentWith ("", "<Ranges/>"),
          [] (const ZemblorAudioProcessor& p)
          {
              // The receiver had a range by source 1 before the load, so a count of zero means
              // that the old depths were cleared and not merged.
              for (int s = 0; s < trov::modSourceCount; ++s)
                  EXPECT_EQ (p.countModulatedTargets (s), 0);

              // End A and absolute mode were both on beforehand; an empty element has to turn them
              // off.
              EXPECT_FALSE (p.morphSnapshotSet[0].load() || p.morphSnapshotSet[1].load() || p.absoluteMorph.load());
              // The old name "Old" is gone, and an empty stored name is shown as the numbered
              // default.
              EXPECT_EQ (p.getMacroName (0), "Macro 1");
          } },
        { "no Ranges at all", documentWith ("", ""),
          [] (const ZemblorAudioProcessor& p) { EXPECT_EQ (p.countModulatedTargets (0), 0); } },
        { "ranges that name no source or no target are skipped",
          documentWith ("", "<Ranges><Range by=\"Slot1Drive\" on=\"Gate\" depth=\"0.5\"/><Range by=\"Macro1\" on=\"Slot1Type\" depth=\"0.5\"/>"
                            "<Range by=\"macro1\" on=\"Gate\" depth=\"0.5\"/><Range by=\"Macro9\" on=\"Gate\" depth=\"0.5\"/>"
                            "<Range on=\"Gate\" depth=\"0.5\"/><Range by=\"Macro2\" on=\"Limiter\" depth=\"0.5\"/></Ranges>"),
          [] (const ZemblorAudioProcessor& p)
          {
              // Each of the six entries fails for its own reason: a source that is a plain
              // parameter, a target that cannot be modulated, a wrong-case id, a number too high,
              // a missing "by", and "Limiter", which is no target either.
              for (int s = 0; s < trov::modSourceCount; ++s)
                  EXPECT_EQ (p.countModulatedTargets (s), 0);
          } },
        { "depths are limited but not snapped",
          documentWith ("", "<Ranges><Range by=\"Macro3\" on=\"Gate\" depth=\"2.5\"/><Range by=\"Morph\" on=\"Input\" depth=\"0.001\"/>"
                            "<Range by=\"Macro1\" on=\"Slot2X4\" depth=\"-7\"/><Range by=\"Macro2\" on=\"Slot2X4\" depth=\"nan\"/>"
                            "<Range by=\"Macro4\" on=\"Slot2X4\" depth=\"inf\"/><Range by=\"Macro5\" on=\"Slot2X4\"/></Ranges>"),
          [depth] (const ZemblorAudioProcessor& p)
          {
              // 2.5 is limited to 1 and -7 to -1, while 0.001 stays as it is and is not rounded to
              // a step.
              EXPECT_EQ (depth (p, 3, gate), 1.0f);
              EXPECT_EQ (depth (p, 0, input), 0.001f);
              EXPECT_EQ (depth (p, 1, slotParam (1, slotExtra1 + 3)), -1.0f);
              // The mask has one bit per source. Only bit 1, for Macro1, is set, so the depths
              // "nan", "inf" and the missing one of sources 2, 4 and 5 left no range on this
              // target.
              EXPECT_EQ (p.modulationSourceMask (slotParam (1, slotExtra1 + 3)), 1 << 1);
              EXPECT_TRUE (p.targetModulated[63].load() == false && p.targetModulated[64].load());
          } },
        { "an end element without attributes is captured with no entries",
          documentWith ("", "<Ranges><MorphA/></Ranges>"),
          [end] (const ZemblorAudioProcessor& p)
          {
              // The captured flag and the entries are separate: the element alone sets the flag,
              // and -1 marks a target without a captured value.
              EXPECT_TRUE (p.morphSnapshotSet[0].load());
              EXPECT_FALSE (p.morphSnapshotSet[1].load());

              for (int t = 0; t < trov::modTargetCount; ++t)
                  EXPECT_EQ (end (p, 0, trov::parameterOfTarget (t)), -1.0f);
          } },
        { "end entries are limited to 0..1 and need a number",
          documentWith ("", "<Ranges absolute=\"true\"><MorphB Slot1Drive=\"1.5\" Input=\"-3\" Gate=\"nan\" Slot1Type=\"0.5\" Mix=\"0.25\"/>"
                            "<MorphB Slot1Char=\"0.5\"/></Ranges>"),
          [end] (const ZemblorAudioProcessor& p)
          {
              // "true" is accepted for the mode although a save writes "1". 1.5 becomes 1 and -3
              // becomes 0, but "nan" is no number and leaves the entry at -1, not at a limit.
              EXPECT_TRUE (p.morphSnapshotSet[1].load());
              EXPECT_TRUE (p.absoluteMorph.load());
              EXPECT_EQ (end (p, 1, drive), 1.0f);
              EXPECT_EQ (end (p, 1, input), 0.0f);
              EXPECT_EQ (end (p, 1, gate), -1.0f);
              EXPECT_EQ (end (p, 1, mix), 0.25f);
              EXPECT_EQ (end (p, 1, slotParam (0, slotChar)), -1.0f); // only the first MorphB counts
          } },
        { "names are trimmed and cut like typed ones",
          documentWith ("preset=\"Board\" slotPreset3=\"Crunch\" slotPreset9=\"none\"",
                        "<Ranges name1=\"  Lead  \" name2=\"Macro 2\" name8=\"A very long macro name\" name9=\"x\"/>"),
          [] (const ZemblorAudioProcessor& p)
          {
              // The cut is at 14 characters, so "A very long macro name" ends at "A very long ma".
              // "Macro 2" equals the default name of that macro and is therefore stored as empty.
              // The attributes numbered 9 match no macro or slot and are ignored.
              EXPECT_EQ (p.macroNames[0], "Lead");
              EXPECT_EQ (p.macroNames[1], "");
              EXPECT_EQ (p.macroNames[7], "A very long ma");
              EXPECT_EQ (p.presetName, "Board");
              EXPECT_EQ (p.slotPresetNames[2], "Crunch");
              EXPECT_EQ (p.slotPresetNames[0], "");
          } },
        { "names keep only Unicode characters",
          documentWith ("preset=\"B&#xD800;oard \xe2\x82\xac\"", "<Ranges name3=\"&#xDFFF;Pad\"/>"),
          [] (const ZemblorAudioProcessor& p)
          {
              // A surrogate written as a character reference is dropped and the rest of the name
              // is kept, so "B&#xD800;oard" becomes "Board". The same surrogate as raw UTF-8 bytes
              // gets the whole document refused in the next test.
              EXPECT_EQ (p.presetName, juce::String (juce::CharPointer_UTF8 ("Board \xe2\x82\xac")));
              EXPECT_EQ (p.macroNames[2], "Pad");
          } },
        { "a scale of 0.2 is 0.5", documentWith ("uiScale=\"0.2\"", ""), [] (const ZemblorAudioProcessor& p) { EXPECT_EQ (p.uiScale, 0.5f); } },
        { "a scale of 7 is 2", documentWith ("uiScale=\"7\"", ""), [] (const ZemblorAudioProcessor& p) { EXPECT_EQ (p.uiScale, 2.0f); } },
        { "no scale is 1", documentWith ("", ""), [] (const ZemblorAudioProcessor& p) { EXPECT_EQ (p.uiScale, 1.0f); } },
        { "a scale that is no number is 1", documentWith ("uiScale=\"inf\"", ""),
          [] (const ZemblorAudioProcessor& p) { EXPECT_EQ (p.uiScale, 1.0f); } },
        { "parameter values that are no numbers are left out",
          documentWith ("", "", "<PARAM id=\"Slot1Drive\" value=\"nan\"/><PARAM id=\"Gate\" value=\"loud\"/><PARAM id=\"Input\" value=\"1e40\"/>"
                                "<PARAM id=\"Output\" value=\"-6\"/><PARAM id=\"Output\" value=\"3\"/><PARAM id=\"Nothing\" value=\"1\"/>"
                                "<PARAM id=\"Mix\" value=\"7\"/><NOTPARAM id=\"Slot2Drive\" value=\"0.1\"/>"),
          [] (const ZemblorAudioProcessor& p)
          {
              // An entry without a usable number counts as missing, and the parameter keeps the
              // value set before the load. "1e40" is too large for a float, so Input stays at 0.
              EXPECT_EQ (raw (p, drive), 0.3f); // kept
              EXPECT_EQ (raw (p, gate), -45.5f);
              EXPECT_EQ (raw (p, input), 0.0f);
              EXPECT_EQ (raw (p, output), -6.0f); // the first entry counts
              EXPECT_EQ (raw (p, mix), 1.0f);     // limited to the range
              // The value sits in an element with another tag, so the default of 0.5 remains.
              EXPECT_EQ (raw (p, slotParam (1, slotDrive)), 0.5f);
          } },
        { "the root's tag in another case", "<zemblor><parameters><PARAM id=\"Slot1Drive\" value=\"0.75\"/></parameters></zemblor>",
          [] (const ZemblorAudioProcessor& p) { EXPECT_EQ (raw (p, drive), 0.75f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // A board with its own values, ranges, ends, mode and names.
        receiver = std::make_unique<ZemblorAudioProcessor>();
        receiver->setParameterValue (drive, 0.3f);
        receiver->setParameterValue (gate, -45.5f);
        receiver->setDepth (1, drive, 0.5f);
        receiver->storeMorphSnapshot (0);
        receiver->setAbsoluteMorph (true);
        receiver->setMacroName (0, "Old");
        receiver->uiScale = 1.3f;
        // The check for a kept value means something only if 0.3 was really in place before the
        // load.
        ASSERT_EQ (raw (*receiver, drive), 0.3f);

        load (*receiver, blobOf (c.document));
        // A load clears the history and a refused blob does not, so a remaining undo step shows
        // that the document was turned down. Without this line, checks that expect old values
        // would pass for the wrong reason.
        ASSERT_FALSE (receiver->history->undoManager.canUndo()) << "not loaded";
        c.check (*receiver);

        // Whatever the document, every value is a finite one inside its range.
        for (int i = 0; i < trov::paramCount; ++i)
            EXPECT_TRUE (std::isfinite (raw (*receiver, i))) << paramSpecs[i].id;
    }
}

// All cases run on one receiver against a single baseline. A refused blob has to leave values,
// modulation, names, scale and even the undo step as they were, so nothing may be applied before
// the whole document is accepted.
TEST_F (StateDocumentTest, ABlobThatHoldsNoDocumentChangesNothing)
{
    giveTheReceiverAHistory();
    // Broken headers are put around this loadable text, so those cases can fail only because of
    // the header.
    const auto validText = source->createStateXml (false)->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();

    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<a>";

    struct Case { const char* what; juce::MemoryBlock blob; };

    // Seven bytes, one short of the header. The size is passed explicitly because the literal
    // contains zeros.
    juce::MemoryBlock shortHeader ("VC2!\x05\0\0", 7);
    juce::MemoryBlock otherMagic = blobOf (validText);
    static_cast<char*> (otherMagic.getData())[0] = 'X';
    // All the text is present but the header announces half of it, so the reader must keep to the
    // announced length and ends up with incomplete XML.
    juce::MemoryBlock cutText = blobOf (validText, (juce::uint32) validText.size() / 2);

    // Two literals below are spelled with care. "\xc0\xaf" is closed before "A" because a hex
    // escape would take the A as another digit, and the backslash in "<?\?>" avoids the trigraph
    // that two question marks and ">" would form.
    const Case cases[] = {
        { "a length of 0", blobOf (validText, 0u) },
        { "a length above 2^31 - 1", blobOf (validText, 0x80000000u) },
        { "fewer bytes than the header", shortHeader },
        { "another magic", otherMagic },
        { "a length that cuts the document", cutText },
        { "text that is no XML", blobOf ("not a state at all") },
        { "the parameter tree alone", blobOf ("<Parameters><PARAM id=\"Slot1Drive\" value=\"0.9\"/></Parameters>") },
        { "another root", blobOf ("<Other><Parameters/></Other>") },
        { "no parameters", blobOf ("<Zemblor version=\"1\"><Ranges/></Zemblor>") },
        { "an empty text", blobOf ("") },
        { "entities defined in a DOCTYPE",
          blobOf ("<!DOCTYPE Zemblor [<!ENTITY a \"&a;&a;\">]><Zemblor uiScale=\"&a;\"><Parameters/></Zemblor>") },
        { "elements nested deeper than any document", blobOf ("<Zemblor><Parameters/>" + deep + "</Zemblor>") },
        { "an instruction inside a tag, on which JUCE's parser loops forever",
          blobOf ("<Zemblor><Parameters><PARAM id=\"Gate\" value=\"-20\"/<?xml version=\"1.0\"?></Parameters></Zemblor>") },
        { "an instruction followed by text inside the root, on which JUCE's parser loops forever",
          blobOf ("<Zemblor version=\"1\"><Parameters/><?\?>5</Zemblor>") },
        // JUCE's strings overrun their buffers on malformed UTF-8.
        { "a byte that starts no UTF-8 character", blobOf ("<Zemblor preset=\"\xff\xfe\"><Parameters/></Zemblor>") },
        { "an overlong UTF-8 form", blobOf ("<Zemblor preset=\"\xc0\xaf" "A\"><Parameters/></Zemblor>") },
        { "a UTF-8 surrogate", blobOf ("<Zemblor preset=\"\xed\xa0\x80\"><Parameters/></Zemblor>") },
        { "a character reference beyond Unicode", blobOf ("<Zemblor preset=\"&#x110000;\"><Parameters/></Zemblor>") },
        { "a character reference too long for JUCE's int", blobOf ("<Zemblor preset=\"&#99999999999;\"><Parameters/></Zemblor>") },
        { "a UTF-8 character cut by the end", blobOf ("<Zemblor><Parameters/></Zemblor>\xe2\x82") },
    };

    // Taken after the receiver got its own history, so the comparison covers edited values and not
    // just defaults.
    const auto board = receiver->history->takeSnapshot();
    const auto modulation = receiver->readModulationTables();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (*receiver, c.blob);
        EXPECT_EQ (receiver->history->takeSnapshot(), board);
        EXPECT_TRUE (sameModulation (receiver->readModulationTables(), modulation));
        EXPECT_EQ (receiver->macroNames[1], "Mine");
        EXPECT_EQ (receiver->uiScale, 0.8f);
        EXPECT_TRUE (receiver->history->undoManager.canUndo());
    }

    // A null pointer with a positive size, then a real pointer with a negative size: neither may
    // lead to a read.
    receiver->setStateInformation (nullptr, 100);
    receiver->setStateInformation (source.get(), -4);
    EXPECT_EQ (receiver->history->takeSnapshot(), board);

    // A length beyond the data is cut to the bytes present: the whole document is there.
    load (*receiver, blobOf (validText, (juce::uint32) validText.size() + 1000));
    // This comes last because it does change the board. It also proves that validText loads, which
    // the header cases above rely on.
    expectSameBoard (*source, *receiver);
    EXPECT_FALSE (receiver->history->undoManager.canUndo());
}

// A preset goes through applyStateXml instead of a host load: it can be undone and keeps the
// receiver's own scale and preset name, whereas a host load replaces both and clears the history.
TEST_F (StateDocumentTest, ABoardPresetIsOneUndoStepThatLeavesTheHostLabels)
{
    giveTheReceiverAHistory();
    receiver->slotPresetNames[1] = "Will go";
    receiver->presetName = "Stays";
    const auto before = receiver->history->takeSnapshot();
    const int steps = receiver->history->undoManager.getNumberOfUnitsTakenUpByStoredCommands();

    const auto preset = source->createStateXml (true);
    {
        // The inner scope ends the transaction before the steps are counted and before undo is
        // called, so all the changes made by the preset form one step.
        const HistoryTransaction transaction (*receiver->history);
        ASSERT_TRUE (receiver->applyStateXml (*preset, true));
    }

    EXPECT_TRUE (sameModulation (receiver->readModulationTables(), source->readModulationTables()));
    // expectSameBoard does not fit here, as the preset name and the scale are meant to differ from
    // the source.
    EXPECT_EQ (raw (*receiver, drive), raw (*source, drive));
    EXPECT_EQ (receiver->macroNames, source->macroNames);
    EXPECT_EQ (receiver->slotPresetNames[1], "");
    // The source has "Glassy" in this slot, but a preset document carries no slot names, so
    // nothing replaces the cleared one.
    EXPECT_EQ (receiver->slotPresetNames[2], ""); // a preset file clears them all
    EXPECT_EQ (receiver->presetName, "Stays");
    EXPECT_EQ (receiver->uiScale, 0.8f);
    EXPECT_EQ (receiver->history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(), steps + 1);

    // One undo has to bring back everything the snapshot holds, matching the single step counted
    // above.
    ASSERT_TRUE (receiver->undo());
    EXPECT_EQ (receiver->history->takeSnapshot(), before);

    // A root with another tag is reported as false, so a caller can tell a foreign file from a
    // preset.
    juce::XmlElement foreign ("Parameters");
    EXPECT_FALSE (receiver->applyStateXml (foreign, true));
}

TEST_F (StateDocumentTest, ALoadOnAHostThreadLeavesTheRestToTheMessageThread)
{
    giveTheReceiverAHistory();
    receiver->setAbsoluteMorph (true);
    const auto state = stateOf (*source);

    juce::MemoryBlock savedMeanwhile;
    // The test thread is the message thread. It blocks in join and dispatches nothing, so whatever
    // the load hands over is still waiting when the checks below run.
    std::thread host ([&]
                      {
                          load (*receiver, state);
                          receiver->getStateInformation (savedMeanwhile);
                      });
    // After the join, savedMeanwhile can be read without a lock.
    host.join();

    // The parameters hold the loaded values as soon as the call returns...
    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_EQ (raw (*receiver, i), raw (*source, i)) << paramSpecs[i].id;

    // ...while names, scale, modulation and history wait for the message thread, which was
    // busy joining.
    EXPECT_EQ (receiver->macroNames[1], "Mine");
    EXPECT_EQ (receiver->uiScale, 0.8f);
    EXPECT_TRUE (receiver->history->undoManager.canUndo());

    // A save made meanwhile, on any thread, is the loaded document.
    EXPECT_EQ (savedMeanwhile, state);
    EXPECT_EQ (stateOf (*receiver), state);

    // Clearing the history belongs to the part done on the message thread, so the vanished undo
    // step signals that it has run. If the wait times out, the expectations below fail.
    testsupport::pumpMessagesUntil ([&] { return ! receiver->history->undoManager.canUndo(); });
    expectSameBoard (*source, *receiver);
    EXPECT_FALSE (receiver->history->undoManager.canUndo());
    EXPECT_EQ (stateOf (*receiver), state);
}

// A save on another thread does not read the message thread's strings directly; it sees a copy
// that the timer refreshes. The test therefore polls until the copy has caught up.
TEST_F (StateDocumentTest, SavesOnAHostThreadSeeTheNamesOfTheMessageThread)
{
    receiver->setMacroName (4, "Swell");
    receiver->presetName = "Set by a preset load";

    // Starts a thread for each save and joins it, so saving and polling do not overlap. The result
    // is null when the blob cannot be read, which the callers check.
    const auto savedOnAHostThread = [&]
    {
        juce::MemoryBlock saved;
        std::thread host ([&] { receiver->getStateInformation (saved); });
        host.join();
        return trov::readHostBlob (saved.getData(), (int) saved.getSize());
    };

    // Names set directly reach other threads with the next timer tick.
    testsupport::pumpMessagesUntil ([&]
                                    {
                                        const auto xml = savedOnAHostThread();
                                        return xml != nullptr && xml->getStringAttribute ("preset") == "Set by a preset load";
                                    });

    // Saves once more, so the assertions apply to a fresh document and also report a wait that
    // ended without success.
    const auto xml = savedOnAHostThread();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("preset"), "Set by a preset load");
    // Names count from 1 in the document, so index 4 is "name5".
    EXPECT_EQ (xml->getChildByName ("Ranges")->getStringAttribute ("name5"), "Swell");
}

// A host may load and save on its own thread while the audio thread renders and the
// message thread applies the loads handed to it (run under ThreadSanitizer to see races).
TEST_F (StateDocumentTest, HostThreadLoadsAndSavesWhileTheBoardRendersEndAsTheLastLoad)
{
    // Two different boards to alternate between: the configured one and the defaults of a new
    // processor.
    const auto loaded = stateOf (*source);
    ZemblorAudioProcessor fresh;
    const auto other = stateOf (fresh);
    constexpr int loads = 60;
    // Has to come before the audio thread starts, since that thread renders at once.
    receiver->prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false }, finite { true };
    std::thread audio ([&]
                       {
                           juce::MidiBuffer midi;
                           juce::AudioBuffer<float> buffer (2, 256);

                           for (int block = 0; ! stop; ++block)
                           {
                               for (int i = 0; i < 256; ++i)
                                   buffer.setSample (0, i, 0.3f * std::sin (0.01f * (float) (block * 256 + i)));

                               buffer.copyFrom (1, 0, buffer, 0, 0, 256);
                               receiver->processBlock (buffer, midi);
                               // Once false it stays false, so a single bad block is still visible
                               // at the end. Only the audio thread writes it.
                               finite = finite && std::isfinite (buffer.getMagnitude (0, 256));
                           }
                       });

    // The last load waits until the message thread has stopped editing, so it is the last
    // change the board sees however the threads are scheduled.
    std::atomic<int> done { 0 };
    std::atomic<bool> editingStopped { false };
    std::thread host ([&]
                      {
                          for (int i = 1; i < loads; ++i)
                          {
                              // i runs from 1 to 59, odd numbers loading the default board. Number
                              // 59 is odd, so the board differs from the source just before the
                              // final load, and a lost final load cannot go unnoticed.
                              load (*receiver, i % 2 == 0 ? loaded : other);
                              stateOf (*receiver);
                              ++done;
                          }

                          // Holds back load 60 until the message thread has made its last edit.
                          while (! editingStopped)
                              std::this_thread::yield();

                          load (*receiver, loaded);
                          stateOf (*receiver);
                          ++done;
                      });

    // Meanwhile the message thread applies the handed-over loads and edits the board.
    int edits = 0;
    testsupport::pumpMessagesUntil ([&]
                                    {
                                        // Tested before editing, so once 59 loads are done this
                                        // callback makes no further change.
                                        if (done.load() >= loads - 1)
                                            return true;

                                        // The first pass sets "Edit" and a mix of 0.1, the second
                                        // "Other edit" and 0.2; the tenth wraps round to 0. Name
                                        // and value change on each pass, so the saves have
                                        // something new to pick up.
                                        receiver->setMacroName (2, edits % 2 == 0 ? "Edit" : "Other edit");
                                        receiver->setParameterValue (mix, (float) (++edits % 10) / 10.0f);
                                        stateOf (*receiver);
                                        return false;
                                    },
                                    std::chrono::seconds (120));
    // Set even if the wait above timed out, because the host thread would otherwise never leave
    // its loop and the join below would hang.
    editingStopped = true;

    // The count shows that the last load has returned, the names that its deferred part was
    // applied here. It is an expectation and not an assertion: leaving the test early would
    // destroy running threads, which ends the program.
    EXPECT_TRUE (testsupport::pumpMessagesUntil (
        [&] { return done.load() == loads && receiver->macroNames == source->macroNames; }));
    host.join();
    // The audio thread stops only after the host thread has finished, so rendering goes on through
    // all the loads.
    stop = true;
    audio.join();

    EXPECT_TRUE (finite);
    expectSameBoard (*source, *receiver);
    EXPECT_EQ (stateOf (*receiver), loaded);
}
