/*
 * Exercises the processor's slot, preset and modulation operations through its public calls and
 * checks three things together: the parameter values, the slot preset names and the undo history.
 * Most tests share a fixture that owns one processor, fills the slots with distinguishable values,
 * performs an operation and compares board snapshots taken before and after it. Snapshots hold the
 * parameters at their own indexes, so a slot can be cut out of one by index. The history size is
 * read before and after an operation to prove that it cost one step or none. The last test works
 * without the fixture and replays long random sequences backwards and forwards.
 */
#include "catalogue/PedalInfo.h"
#include "presets/FactoryPresets.h"
#include "processor/ZemblorAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <numeric>
#include <random>

using namespace trov::ParamIndex;

namespace
{
// Registry order matters to the callers: the stepping test treats it as the order in which models
// are walked.
std::vector<const PedalInfo*> models()
{
    return pedalRegistry();
}

// A model whose defaults differ from the parameters' own: Mix below 1, some extra not 0.5.
const PedalInfo* modelWithOwnDefaults()
{
    for (const auto* info : models())
    {
        bool extraDiffers = false;

        for (int x = 0; x < 4; ++x)
            extraDiffers = extraDiffers || info->extraControl (x).defaultValue != 0.5f;

        // Both conditions must hold in the same model. A default Mix below 1 lets the model-change
        // test write 1 first and then see the default arrive, which a model with a default of 1
        // could not show. With no such model the result is null, and the caller has to check it.
        if (info->defaultMix < 1.0f && extraDiffers)
            return info;
    }

    return nullptr;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own processor, an
// empty snapshot count and no steps left over from another test.
class SlotOperationsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // fillSlots gives slot s the model at list[s], so a shorter registry would be read past
        // its end. A fatal failure in SetUp keeps the test body from running.
        ASSERT_GE (models().size(), 6u);

        // Counts the snapshots the history takes: each transaction opening takes one.
        processor.history->captureExtra = [this] (std::vector<float>& snapshot)
        {
            ++snapshotsTaken;
            // Installing this lambda takes over the hook, so it must pass the vector on itself.
            // Without this call the snapshots, and the undo comparisons built on them, would lack
            // the modulation state.
            processor.captureModulationState (snapshot);
        };
    }

    float raw (int index) const { return processor.rawValues[(size_t) index]->load(); }
    std::vector<float> board() const { return processor.history->takeSnapshot(); }
    // JUCE reports units here, not actions, so the tests' "+ 1" comparisons rely on each stored
    // step having a size of one unit. Undone steps that can still be redone are counted too.
    int steps() const { return processor.history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(); }

    // Gives every slot its own model, values and preset name, so that moves can be traced.
    void fillSlots()
    {
        const auto list = models();
        // Lives until the function returns, so all the writes below join one undo step instead of
        // making one each.
        const HistoryTransaction transaction (*processor.history);

        for (int s = 0; s < trov::slotCount; ++s)
        {
            // Type is written as a plain parameter. setSlotType would also reset the extras to the
            // model's defaults.
            processor.setParameterValue (slotParam (s, slotType), (float) list[(size_t) s]->id);
            processor.setParameterValue (slotParam (s, slotOn), (float) (s % 2));
            // The values depend on the slot number, so a misplaced slot shows up: slot 0 gets
            // Drive 0.1, Level 0 and high-pass 40, while slot 5 gets 0.6, -15 and 240.
            processor.setParameterValue (slotParam (s, slotDrive), 0.1f * (float) (s + 1));
            processor.setParameterValue (slotParam (s, slotLevel), -3.0f * (float) s);
            processor.setParameterValue (slotParam (s, slotHp), 40.0f * (float) (s + 1));
            processor.setParameterValue (slotParam (s, slotLp), 20000.0f - 1500.0f * (float) s);
            processor.setParameterValue (slotParam (s, slotExtra1 + 3), 0.05f * (float) s);
            processor.slotPresetNames[(size_t) s] = "Preset " + juce::String (s);
        }
    }

    // The twelve values of every slot, from a board snapshot.
    static std::vector<std::vector<float>> slotsOf (const std::vector<float>& snapshot)
    {
        std::vector<std::vector<float>> slots;

        // The end of a slot is the first index of the next one. This needs the slot blocks to be
        // contiguous, and for the last slot slotParam (s + 1, 0) serves only as an end position,
        // never as an element to read.
        for (int s = 0; s < trov::slotCount; ++s)
            slots.emplace_back (snapshot.begin() + slotParam (s, 0), snapshot.begin() + slotParam (s + 1, 0));

        return slots;
    }

    ZemblorAudioProcessor processor;
    int snapshotsTaken = 0;
};
} // namespace

// Compares floats with EXPECT_EQ on purpose: undo and redo must bring back the identical values,
// so a restore that rounds on the way would fail.
TEST_F (SlotOperationsTest, UndoAndRedoRestoreAllParametersExactly)
{
    std::vector<float> start (trov::paramCount), changed (trov::paramCount);
    for (int i = 0; i < trov::paramCount; ++i)
        start[(size_t) i] = raw (i);

    std::mt19937 random (7);
    {
        const HistoryTransaction transaction (*processor.history);

        for (int i = 0; i < trov::paramCount; ++i)
        {
            const auto& range = processor.paramRanges[(size_t) i];
            // The random number is a position from 0 to 1, which the parameter's own range turns
            // into a legal value, so every parameter can be written by the same loop.
            processor.setParameterValue (i, range.convertFrom0to1 (std::uniform_real_distribution<float> (0.0f, 1.0f) (random)));
        }
    }

    for (int i = 0; i < trov::paramCount; ++i)
        changed[(size_t) i] = raw (i);

    ASSERT_EQ (steps(), 1);
    ASSERT_TRUE (processor.undo());
    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_EQ (raw (i), start[(size_t) i]) << paramSpecs[i].id;

    ASSERT_TRUE (processor.redo());
    for (int i = 0; i < trov::paramCount; ++i)
        EXPECT_EQ (raw (i), changed[(size_t) i]) << paramSpecs[i].id;

    // A parameter write of its own is one step too.
    processor.setParameterValue (input, 6.0f);
    // The redone transaction still counts as one, so this single write brings the total to two.
    EXPECT_EQ (steps(), 2);
}

TEST_F (SlotOperationsTest, MovesRotateTheSlotsInOneStep)
{
    struct Case { int from, to; };
    // Covers both directions, the full span and a move between neighbours, because moving right
    // and moving left shift the slots in between in opposite ways.
    for (const auto move : { Case { 0, 5 }, Case { 5, 0 }, Case { 1, 3 }, Case { 4, 2 }, Case { 2, 3 } })
    {
        SCOPED_TRACE (juce::String (move.from) + " -> " + juce::String (move.to));
        processor.history->undoManager.clearUndoHistory();
        fillSlots();
        const auto before = board();
        const auto names = processor.slotPresetNames;
        const int stepsBefore = steps();

        processor.moveSlot (move.from, move.to);

        // order[g] is the old slot now at position g.
        std::vector<int> order (trov::slotCount);
        std::iota (order.begin(), order.end(), 0);
        // Builds the expected order independently of the processor. Moving 1 to 3 turns 0 1 2 3 4
        // 5 into 0 2 3 1 4 5, and moving 4 to 2 gives 0 1 4 2 3 5. Slots outside the span keep
        // their places.
        if (move.from < move.to)
            std::rotate (order.begin() + move.from, order.begin() + move.from + 1, order.begin() + move.to + 1);
        else
            std::rotate (order.begin() + move.to, order.begin() + move.from, order.begin() + move.from + 1);

        const auto oldSlots = slotsOf (before), newSlots = slotsOf (board());
        for (int g = 0; g < trov::slotCount; ++g)
        {
            EXPECT_EQ (newSlots[(size_t) g], oldSlots[(size_t) order[(size_t) g]]) << "slot " << g;
            EXPECT_EQ (processor.slotPresetNames[(size_t) g], names[(size_t) order[(size_t) g]]);
        }

        EXPECT_EQ (steps(), stepsBefore + 1);
        ASSERT_TRUE (processor.undo());
        EXPECT_EQ (board(), before);
    }
}

TEST_F (SlotOperationsTest, SwapExchangesTwoSlotsInOneStep)
{
    fillSlots();
    const auto before = board();
    const int stepsBefore = steps();

    processor.swapSlots (1, 4);

    const auto oldSlots = slotsOf (before), newSlots = slotsOf (board());
    EXPECT_EQ (newSlots[1], oldSlots[4]);
    EXPECT_EQ (newSlots[4], oldSlots[1]);
    EXPECT_EQ (newSlots[0], oldSlots[0]);
    EXPECT_EQ (processor.slotPresetNames[1], "Preset 4");
    EXPECT_EQ (processor.slotPresetNames[4], "Preset 1");
    EXPECT_EQ (steps(), stepsBefore + 1);

    ASSERT_TRUE (processor.undo());
    EXPECT_EQ (board(), before);
}

TEST_F (SlotOperationsTest, OperationsOnNoSlotOpenNoTransaction)
{
    fillSlots();
    const auto before = board();
    const auto names = processor.slotPresetNames;
    const int stepsBefore = steps();
    // fillSlots and board() have already taken snapshots, so the count has to restart here, after
    // them.
    snapshotsTaken = 0;

    // A valid model id, so that only the slot number can be the reason for a call to do nothing.
    const int id = models().front()->id;
    // -1 and 6 lie just outside the slots on either side. The smallest int also catches index
    // arithmetic that would overflow before the range check.
    for (int bad : { -1, 6, 1000, std::numeric_limits<int>::min() })
    {
        processor.swapSlots (bad, 2);
        processor.swapSlots (2, bad);
        processor.moveSlot (bad, 0);
        processor.moveSlot (0, bad);
        processor.stepSlotType (bad, 1);
        processor.setSlotType (bad, id);
        processor.setSlotTypeWithDefaults (bad, id);
    }

    // Valid slots, but source and destination are the same, so nothing would change and no
    // transaction may be opened either.
    for (int slot = 0; slot < trov::slotCount; ++slot)
    {
        processor.swapSlots (slot, slot);
        processor.moveSlot (slot, slot);
    }

    // Must be checked before the board() call below, which takes a snapshot itself. A step count
    // alone would miss a transaction that was opened and then closed without a change.
    EXPECT_EQ (snapshotsTaken, 0);
    EXPECT_EQ (steps(), stepsBefore);
    EXPECT_EQ (board(), before);
    EXPECT_EQ (processor.slotPresetNames, names);
}

TEST_F (SlotOperationsTest, ModelChangeAppliesTheModelsDefaults)
{
    const auto* info = modelWithOwnDefaults();
    ASSERT_NE (info, nullptr);

    // Sets values that the model change must either overwrite (Mix and the first extra) or leave
    // alone (Drive).
    processor.setParameterValue (slotParam (2, slotDrive), 0.9f);
    processor.setParameterValue (slotParam (2, slotMix), 1.0f);
    processor.setParameterValue (slotParam (2, slotExtra1), 0.123f);
    processor.slotPresetNames[2] = "Mine";
    const int stepsBefore = steps();

    processor.setSlotTypeWithDefaults (2, info->id);

    // Type, Mix and the four extras all change, yet they share one step, so a single undo takes
    // back the whole model change.
    EXPECT_EQ (steps(), stepsBefore + 1);
    EXPECT_EQ (raw (slotParam (2, slotType)), (float) info->id);
    EXPECT_FLOAT_EQ (raw (slotParam (2, slotMix)), info->defaultMix);
    for (int x = 0; x < 4; ++x)
        EXPECT_FLOAT_EQ (raw (slotParam (2, slotExtra1 + x)), info->extraControl (x).defaultValue);
    EXPECT_FLOAT_EQ (raw (slotParam (2, slotDrive)), 0.9f);
    EXPECT_EQ (processor.slotPresetNames[2], "");

    // The same model again keeps the preset name but still resets the extras.
    processor.slotPresetNames[2] = "Kept";
    processor.setParameterValue (slotParam (2, slotExtra1), 0.9f);
    processor.setParameterValue (slotParam (2, slotMix), 0.3f);
    // Unlike setSlotTypeWithDefaults, this call leaves Mix at 0.3 while it resets the extras.
    processor.setSlotType (2, info->id);
    EXPECT_EQ (processor.slotPresetNames[2], "Kept");
    EXPECT_FLOAT_EQ (raw (slotParam (2, slotExtra1)), info->extraControl (0).defaultValue);
    EXPECT_FLOAT_EQ (raw (slotParam (2, slotMix)), 0.3f);

    // An empty slot leaves Mix and the extras alone.
    processor.setSlotTypeWithDefaults (2, 0);
    EXPECT_EQ (raw (slotParam (2, slotType)), 0.0f);
    EXPECT_FLOAT_EQ (raw (slotParam (2, slotMix)), 0.3f);
    EXPECT_EQ (processor.slotPresetNames[2], "");

    // An id beyond the Type range lands on its end; the name stays when that is no change.
    processor.setParameterValue (slotParam (2, slotType), 127.0f);
    processor.slotPresetNames[2] = "Top";
    // 500 is limited to 127, which the slot already holds. The comparison that decides about the
    // name must therefore use the limited value: 500 against 127 would look like a change and lose
    // "Top".
    processor.setSlotType (2, 500);
    EXPECT_EQ (raw (slotParam (2, slotType)), 127.0f);
    EXPECT_EQ (processor.slotPresetNames[2], "Top");
}

TEST_F (SlotOperationsTest, SteppingWalksTheCatalogueAndWraps)
{
    const auto list = models();
    const auto typeOf = [this] { return (int) raw (slotParam (0, slotType)); };

    // Slot 0 has not been given a model here, and the first step forward lands on the first one.
    processor.stepSlotType (0, 1);
    EXPECT_EQ (typeOf(), list.front()->id);
    processor.stepSlotType (0, 1);
    EXPECT_EQ (typeOf(), list[1]->id);
    // Two steps back from the second model reach the first and then wrap straight to the last, so
    // the empty type is not a stop on the way round.
    processor.stepSlotType (0, -1);
    processor.stepSlotType (0, -1);
    EXPECT_EQ (typeOf(), list.back()->id);
    processor.stepSlotType (0, 1);
    EXPECT_EQ (typeOf(), list.front()->id);
    EXPECT_FLOAT_EQ (raw (slotParam (0, slotMix)), list.front()->defaultMix);

    // From an empty slot a step back enters the catalogue at its last model, the mirror image of
    // the forward step above.
    processor.setParameterValue (slotParam (1, slotType), 0.0f);
    processor.stepSlotType (1, -1);
    EXPECT_EQ ((int) raw (slotParam (1, slotType)), list.back()->id);

    // A direction far beyond the catalogue still lands on a model.
    processor.stepSlotType (1, std::numeric_limits<int>::min());
    EXPECT_NE (findPedalInfo ((int) raw (slotParam (1, slotType))), nullptr);

    // Each step is one undo step.
    EXPECT_TRUE (processor.undo());
    EXPECT_EQ ((int) raw (slotParam (1, slotType)), list.back()->id);
}

TEST_F (SlotOperationsTest, HostStateLoadClearsTheHistory)
{
    // Saved before any write, so loading it later must bring input back to its starting value of
    // 0.
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    processor.setParameterValue (input, 3.0f);
    ASSERT_TRUE (processor.history->undoManager.canUndo());

    // A failed load leaves the history alone.
    const char garbage[] = "not a state";
    processor.setStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_TRUE (processor.history->undoManager.canUndo());

    // Clears redo as well as undo, since the stored steps describe boards from before the load and
    // would no longer fit the current one.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FALSE (processor.history->undoManager.canUndo());
    EXPECT_FALSE (processor.history->undoManager.canRedo());
    EXPECT_FALSE (processor.undo());
    EXPECT_EQ (raw (input), 0.0f);
}

// A random mix of every board operation: each is one undo step or, when it changes nothing,
// none, and undo and redo then walk through every board in between exactly, modulation
// included.
TEST (BoardOperationHistory, EveryOperationIsOneStepThatUndoAndRedoWalkExactly)
{
    // Each seed gets its own processor and a sequence of 60 operations, and the trace names the
    // seed that failed.
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE (seed);
        ZemblorAudioProcessor processor;
        std::mt19937 random (seed);
        // Returns 0 to count - 1, so count must be above zero.
        auto pick = [&] (int count) { return (int) (random() % (unsigned) count); };
        auto between = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
        auto& undoManager = processor.history->undoManager;
        juce::String message;

        // Holds the starting board followed by one board per recorded step, so boards[n] is the
        // state after n steps. Both walks below depend on this.
        std::vector<std::vector<float>> boards { processor.history->takeSnapshot() };

        for (int operation = 0; operation < 60; ++operation)
        {
            const int kind = pick (10);
            const int target = trov::parameterOfTarget (pick (trov::modTargetCount));
            const int stepsBefore = undoManager.getNumberOfUnitsTakenUpByStoredCommands();

            switch (kind)
            {
                // The depth is drawn from slightly beyond -1 to 1, so values past those ends are
                // tried as well.
                case 0: processor.setDepth (pick (trov::modSourceCount), target, between (-1.2f, 1.2f)); break;
                case 1: processor.storeMorphSnapshot (pick (2)); break;
                case 2: processor.setAbsoluteMorph (pick (2) == 1); break;
                // The two picks can be equal, here and in the swap, which produces operations that
                // must add no step.
                case 3: processor.moveSlot (pick (6), pick (6)); break;
                case 4: processor.swapSlots (pick (6), pick (6)); break;
                case 5: processor.stepSlotType (pick (6), pick (2) == 1 ? 1 : -1); break;
                case 6: processor.setMorph (between (0.0f, 1.0f)); break;
                case 7: ASSERT_TRUE (processor.loadFactoryPreset (pick (trov::numFactoryBoardPresets), message)) << message; break;
                case 8: processor.setParameterValue (target, processor.paramRanges[(size_t) target].convertFrom0to1 (between (0.0f, 1.0f))); break;
                default: processor.setParameterValue (macro1 + pick (8), between (0.0f, 1.0f)); break;
            }

            const auto board = processor.history->takeSnapshot();
            const int added = undoManager.getNumberOfUnitsTakenUpByStoredCommands() - stepsBefore;
            ASSERT_LE (added, 1) << "operation " << operation << " of kind " << kind;

            // An operation without a step must leave the board equal to the last recorded one.
            // Otherwise the change would be invisible to undo and every later comparison would be
            // off.
            if (added == 1)
                boards.push_back (board);
            else
                ASSERT_EQ (board, boards.back()) << "operation " << operation << " of kind " << kind << " changed the board without a step";
        }

        // Stops at 1 because the index is unsigned and the body reads boards[i - 1], ending at the
        // starting board. The history has to keep all the steps, up to 60, for the walk to get
        // that far.
        for (size_t i = boards.size() - 1; i > 0; --i)
        {
            ASSERT_TRUE (processor.undo());
            ASSERT_EQ (processor.history->takeSnapshot(), boards[i - 1]) << "undo to board " << i - 1;
        }

        // As many undos have run as steps were recorded, so one left over would mean a step the
        // loop above had not noticed.
        EXPECT_FALSE (undoManager.canUndo());

        for (size_t i = 1; i < boards.size(); ++i)
        {
            ASSERT_TRUE (processor.redo());
            ASSERT_EQ (processor.history->takeSnapshot(), boards[i]) << "redo to board " << i;
        }
    }
}
