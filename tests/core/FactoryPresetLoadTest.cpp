// Loading a factory board preset into the processor, and writing and reading one slot
// from a record.

#include "presets/ChainText.h"
#include "processor/ZemblorAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace trov::ParamIndex;

namespace
{
// Each test gets its own fixture and so a fresh processor. The helpers reach straight into its
// members: one set reads parameters, snapshots and the undo history, and the others fill the board
// with values a load must replace or compare a slot against a record.
class FactoryPresetLoadTest : public testing::Test
{
protected:
    ZemblorAudioProcessor processor;

    // The parameter's present value in its own units, such as dB or Hz, not on the 0 to 1 scale.
    float raw (int index) const { return processor.rawValues[(size_t) index]->load(); }
    // The tests compare snapshots with ==, so a board counts as unchanged only if each float in it
    // is equal. Names and the preset file are strings, not part of this vector, and need checks of
    // their own.
    std::vector<float> board() const { return processor.history->takeSnapshot(); }
    // JUCE adds up the size each stored action reports, not the number of transactions. The total
    // equals the number of undo steps only while a step stores one action of size 1. An undone
    // action stays in the total because it can be redone, which is why the load test asks canUndo
    // after undoing.
    int steps() const { return processor.history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(); }

    // The value a parameter holds after being set to value.
    float held (int index, float value) const
    {
        const auto& range = processor.paramRanges[(size_t) index];
        // Going to the 0 to 1 scale and back gives the expected value the same snapping and float
        // rounding as the range itself applies, so a skewed range such as a frequency doesn't fail
        // on rounding alone.
        return range.convertFrom0to1 (range.convertTo0to1 (range.snapToLegalValue (value)));
    }

    void expectHolds (int index, float value) const
    {
        const auto& range = processor.paramRanges[(size_t) index];
        // The tolerance follows the width of the range: 0.00001 for a range of 0 to 1, 0.001 for
        // one that is 100 wide.
        EXPECT_NEAR (raw (index), held (index, value), 1.0e-5f * (range.end - range.start)) << paramSpecs[index].id;
    }

    // A board that no factory preset leaves behind: every parameter somewhere random,
    // ranges on several sources, both morph ends, named macros and slots, the oversampling
    // at 8x and the bypass on.
    void scrambleBoard (unsigned seed)
    {
        // The seed fixes the sequence, so a preset that fails does so again with the same board on
        // the next run.
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        const auto& models = pedalRegistry();

        {
            // The braces end the transaction before the names below are set.
            const HistoryTransaction transaction (*processor.history);

            for (int i = 0; i < trov::paramCount; ++i)
                processor.setParameterValue (i, processor.paramRanges[(size_t) i].convertFrom0to1 (unit (random)));

            // Runs after the random pass, which also wrote the type parameters. It puts a
            // catalogue model in each slot, passing the model's id and not its position in the
            // registry.
            for (int slot = 0; slot < trov::slotCount; ++slot)
                processor.setSlotType (slot, models[(size_t) (random() % models.size())]->id);

            // These values are chosen against what a load should leave. Limiter and DC blocker
            // start off so that finding them on proves the load did it, and morph starts away from
            // 0. Oversampling 3 and bypass 1 must survive the load.
            processor.setParameterValue (limiter, 0.0f);
            processor.setParameterValue (dcBlock, 0.0f);
            processor.setParameterValue (oversampling, 3.0f);
            processor.setParameterValue (bypass, 1.0f);
            processor.setParameterValue (morph, 0.4f);

            // Sources run from 0 to 8, so this covers the first, one in the middle and the last,
            // with depths of both signs.
            processor.setDepth (0, slotParam (1, slotDrive), 0.5f);
            processor.setDepth (3, slotParam (4, slotMix), -0.3f);
            processor.setDepth (8, input, 0.25f);
            processor.storeMorphSnapshot (0);
            // Changed between the two stores so that the morph ends are taken from different
            // boards.
            processor.setParameterValue (slotParam (2, slotLevel), -6.0f);
            processor.storeMorphSnapshot (1);
        }

        for (int i = 0; i < trov::macroCount; ++i)
            processor.setMacroName (i, "Knob " + juce::String (i));

        for (int slot = 0; slot < trov::slotCount; ++slot)
            processor.slotPresetNames[(size_t) slot] = "Mine " + juce::String (slot);

        // A load must replace the name and empty the file path, while a refused load must leave
        // the name alone.
        processor.presetName = "Somewhere";
        processor.presetFile = "/somewhere/else.trovpreset";
    }

    // Type and On must match exactly. The other values pass through expectHolds, as the parameter
    // keeps the snapped form of what the record asked for. The slot counts from 0, but the trace
    // in a failure message counts from 1.
    void expectSlotHolds (int slot, const SlotParams& expected) const
    {
        SCOPED_TRACE ("slot " + juce::String (slot + 1));
        EXPECT_EQ (processor.readSlotParams (slot).type, expected.type);
        EXPECT_EQ (processor.readSlotParams (slot).on, expected.on);
        expectHolds (slotParam (slot, slotDrive), expected.drive);
        expectHolds (slotParam (slot, slotChar), expected.character);
        expectHolds (slotParam (slot, slotLevel), expected.levelDb);
        expectHolds (slotParam (slot, slotHp), expected.hpHz);
        expectHolds (slotParam (slot, slotMix), expected.mix);
        expectHolds (slotParam (slot, slotLp), expected.lpHz);

        // Relies on the four extras having consecutive parameter indices from slotExtra1 on.
        for (int x = 0; x < 4; ++x)
            expectHolds (slotParam (slot, slotExtra1 + x), expected.extra[x]);
    }
};
} // namespace

// For each preset: scramble the board, load, compare with the parsed chain, then undo and compare
// with the snapshot taken before the load. One processor serves all presets, so state left over
// from an earlier round would show up too.
TEST_F (FactoryPresetLoadTest, EveryBoardPresetLoadsAsOneUndoStepThatRestoresThePreviousBoard)
{
    const auto& presets = trov::factoryBoardPresets();
    ASSERT_EQ ((int) presets.size(), trov::numFactoryBoardPresets);

    for (int index = 0; index < (int) presets.size(); ++index)
    {
        const auto& preset = presets[(size_t) index];
        SCOPED_TRACE (preset.name);

        scrambleBoard ((unsigned) index);
        // Must come after the scramble, whose own edits would otherwise be counted by steps() and
        // would leave something to undo at the end.
        processor.history->undoManager.clearUndoHistory();
        // Without ranges and morph ends in place beforehand, the checks further down that the load
        // cleared them would pass without proving anything.
        ASSERT_GT (processor.countModulatedTargets (0), 0);
        ASSERT_TRUE (processor.morphSnapshotSet[0].load() && processor.morphSnapshotSet[1].load());

        trov::BoardSettings expected;
        juce::String message;
        // The expected values come from the same parser, so this test shows that the load carries
        // a parsed board into the parameters. Whether the parser reads the right numbers is
        // checked with literal values in the preset table tests.
        ASSERT_TRUE (trov::parseBoardChain (preset, expected, message)) << message;

        const auto before = board();
        ASSERT_TRUE (processor.loadFactoryPreset (index, message)) << message;
        EXPECT_EQ (steps(), 1);

        for (int slot = 0; slot < trov::slotCount; ++slot)
            expectSlotHolds (slot, expected.slots[slot]);

        expectHolds (input, expected.inputDb);
        expectHolds (output, expected.outputDb);
        expectHolds (mix, expected.mix);
        expectHolds (lowKeep, expected.lowKeepHz);
        expectHolds (gate, expected.gateDb);
        EXPECT_EQ (raw (limiter), 1.0f);
        EXPECT_EQ (raw (dcBlock), 1.0f);

        // The nine source parameters are addressed as offsets from morph, so they must stay
        // consecutive and in the order of the source numbers.
        for (int source = 0; source < 9; ++source)
        {
            EXPECT_EQ (raw (morph + source), 0.0f) << paramSpecs[morph + source].id;
            EXPECT_EQ (processor.countModulatedTargets (source), 0) << "source " << source;
        }

        EXPECT_FALSE (processor.morphSnapshotSet[0].load() || processor.morphSnapshotSet[1].load());
        EXPECT_FALSE (processor.absoluteMorph.load());

        // Oversampling and bypass are the user's, not the preset's.
        EXPECT_EQ (raw (oversampling), 3.0f);
        EXPECT_EQ (raw (bypass), 1.0f);

        for (const auto& name : processor.macroNames)
            EXPECT_TRUE (name.isEmpty());

        for (const auto& name : processor.slotPresetNames)
            EXPECT_TRUE (name.isEmpty());

        EXPECT_EQ (processor.presetName, juce::String (preset.name));
        EXPECT_TRUE (processor.presetFile.isEmpty());
        EXPECT_EQ (processor.currentFactoryPresetIndex(), index);

        // One undo brings back the board, its ranges and its morph ends.
        ASSERT_TRUE (processor.undo());
        EXPECT_EQ (board(), before);
        // Nothing is left to undo, so the whole load, including ranges and morph ends, was a
        // single step.
        EXPECT_FALSE (processor.history->undoManager.canUndo());
    }
}

// A refused load has to leave the parameters, the history and the names as they were, and give the
// reason in the message.
TEST_F (FactoryPresetLoadTest, AnIndexOutsideTheTableChangesNothing)
{
    scrambleBoard (99);
    processor.history->undoManager.clearUndoHistory();
    const auto before = board();

    // The last valid index is numFactoryBoardPresets - 1, so the count itself is the first one too
    // high. The smallest int catches a check that does arithmetic on the index before comparing.
    for (const int index : { -1, trov::numFactoryBoardPresets, std::numeric_limits<int>::min() })
    {
        juce::String message;
        EXPECT_FALSE (processor.loadFactoryPreset (index, message));
        EXPECT_EQ (message, "There is no such preset");
    }

    EXPECT_EQ (board(), before);
    EXPECT_EQ (steps(), 0);
    EXPECT_EQ (processor.presetName, "Somewhere");
    EXPECT_EQ (processor.macroNames[0], "Knob 0");
}

// Writes a record, reads it back, writes the result again, then writes another record without type
// and On. The step count goes 1, 1, 2: the repeated write changes nothing and so adds no step.
TEST_F (FactoryPresetLoadTest, ASlotRecordRoundTripsThroughTheParameters)
{
    const auto* model = trov::findPedalByName ("Tape Echo");
    ASSERT_NE (model, nullptr);

    SlotParams record = trov::defaultSlotFor (*model);
    record.on = false;
    record.drive = 0.25f;
    record.character = 0.75f;
    record.levelDb = -7.5f;
    record.hpHz = 120.0f;
    record.mix = 0.4f;
    record.lpHz = 6500.0f;
    record.extra[0] = 0.1f;
    record.extra[3] = 0.9f;

    // The last argument decides whether the record's type and On are written along with its
    // values.
    processor.applySlotParams (2, record, true);
    expectSlotHolds (2, record);
    EXPECT_EQ (steps(), 1);

    // Written back unchanged, the slot's values stay exactly as they are.
    const auto read = processor.readSlotParams (2);
    const auto before = board();
    processor.applySlotParams (2, read, true);
    EXPECT_EQ (board(), before);
    EXPECT_EQ (steps(), 1);

    // Without type and On, a record of another model leaves both alone.
    auto other = trov::emptyPresetSlot();
    other.type = 1;
    other.on = true;
    processor.applySlotParams (2, other, false);
    EXPECT_EQ (processor.readSlotParams (2).type, model->id);
    EXPECT_FALSE (processor.readSlotParams (2).on);
    // Drive has gone from 0.25 to 0.5, which shows that the remaining values were written although
    // type and On were held back.
    expectHolds (slotParam (2, slotDrive), 0.5f);
    EXPECT_EQ (steps(), 2);
}

// A NaN or infinity in a record is replaced by the default of the parameter it was meant for, so
// it can't reach the parameters.
TEST_F (FactoryPresetLoadTest, ASlotRecordNeverCarriesANonNumberIntoTheParameters)
{
    auto record = trov::emptyPresetSlot();
    record.type = trov::findPedalByName ("Comp")->id;
    record.drive = std::numeric_limits<float>::quiet_NaN();
    record.levelDb = std::numeric_limits<float>::infinity();
    record.extra[1] = -std::numeric_limits<float>::infinity();

    processor.applySlotParams (0, record, true);

    // Goes through all the slot's controls, not just the three given bad values, and so also
    // covers the infinite extra, which has no check of its own below.
    for (int control = 0; control < trov::paramsPerSlot; ++control)
        EXPECT_TRUE (std::isfinite (raw (slotParam (0, control)))) << paramSpecs[slotParam (0, control)].id;

    expectHolds (slotParam (0, slotDrive), paramSpecs[slotParam (0, slotDrive)].defaultValue);
    expectHolds (slotParam (0, slotLevel), paramSpecs[slotParam (0, slotLevel)].defaultValue);
}

// Slots count from 0 to 5, so -1 and 6 are the nearest ones outside. Writing to them does nothing
// and adds no undo step, and reading gives a record of type 0, which stands for an empty slot.
TEST_F (FactoryPresetLoadTest, SlotsOutsideTheBoardAreLeftAlone)
{
    const auto before = board();
    processor.applySlotParams (-1, trov::emptyPresetSlot(), true);
    processor.applySlotParams (6, trov::emptyPresetSlot(), true);
    EXPECT_EQ (board(), before);
    EXPECT_EQ (steps(), 0);
    EXPECT_EQ (processor.readSlotParams (6).type, 0);
}
