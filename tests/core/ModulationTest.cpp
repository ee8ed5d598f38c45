/*
 * Checks how Morph and the eight macros shift the 65 modulatable parameters, and how that state is
 * stored, undone and carried along with the slots. The fixture tests set raw parameter values and
 * depths per source on a new processor, then compare what the audio path makes of them with the
 * stored tables. In relative mode, depth times source value is added to the normalised parameter.
 * In absolute mode, moving Morph rewrites the parameters themselves between two captured ends, A
 * and B. That walk depends on lastMorph following Morph, because the share of the way to go is
 * computed from it.
 */
#include "catalogue/PedalInfo.h"
#include "processor/ZemblorAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace trov::ParamIndex;

namespace
{
// Drive and character have a range of 0 to 1, so the tests below can compare their raw and
// normalised values directly.
constexpr int drive = slotParam (0, slotDrive);
constexpr int character = slotParam (0, slotChar);
constexpr int level = slotParam (0, slotLevel);
constexpr int macro2 = macro1 + 1;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Builds a new processor for each test and reads its tables directly, so a test can tell a stored
// depth or end from its effect on the sound.
class ModulationTest : public testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<ZemblorAudioProcessor>(); }

    // Takes the value in the parameter's own units, for example -12 for input, not the normalised
    // one.
    void set (int index, float value) { processor->setParameterValue (index, value); }
    float raw (int index) const { return processor->rawValues[(size_t) index]->load(); }
    float normalised (int index) const { return processor->paramObjects[(size_t) index]->getValue(); }
    // What the audio path makes of a target now, normalised.
    float heard (int index) const { return processor->modulatedNormalisedValue (index); }
    // Side 0 is end A and side 1 is end B, both normalised, with -1 for an end that is not
    // captured. The index must belong to a target: for others targetOfParameter gives -1, which
    // would index far outside the array.
    float end (int side, int index) const { return processor->morphSnapshots[(size_t) side][(size_t) trov::targetOfParameter (index)].load(); }
    // Undone steps still count here until a new change drops them, so compare this number before
    // and after an action rather than reading it as the number of possible undos.
    int steps() const { return processor->history->undoManager.getNumberOfUnitsTakenUpByStoredCommands(); }

    // The values of "Morph" and the macros as the audio path reads them.
    std::array<float, 9> sources() const
    {
        std::array<float, 9> values {};

        // Relies on the eight macros following Morph directly in the parameter order. Source 0 is
        // Morph and source s is macro s, the same numbering that setDepth uses.
        for (int s = 0; s < 9; ++s)
            values[(size_t) s] = raw (morph + s);

        return values;
    }

    // The array from sources() is a temporary that lives until the end of this full expression, so
    // the pointer is valid during the call and no longer.
    float modulated (int index, float rawValue) const { return processor->modulatedValue (index, rawValue, sources().data()); }

    std::unique_ptr<ZemblorAudioProcessor> processor;
};
} // namespace

// A wrong mapping would send a depth to another control without any error, so both directions are
// checked, including the values just outside the range.
TEST (ModulationTargets, MapTheModulatableControlsBothWays)
{
    struct Case { int parameter, target; };

    // A slot has ten targets, so the last one of slot 5 is 5 * 10 + 9 = 59 and the five global
    // targets take 60 to 64. Switches, model numbers and the sources themselves give -1, as do
    // indices outside the parameters.
    const Case cases[] = {
        { slotParam (0, slotDrive), 0 },   { slotParam (0, slotExtra1 + 3), 9 }, { slotParam (1, slotDrive), 10 },
        { slotParam (5, slotExtra1 + 3), 59 }, { input, 60 },                     { gate, 64 },
        { slotParam (0, slotType), -1 },  { slotParam (3, slotOn), -1 },         { limiter, -1 },
        { oversampling, -1 },             { dcBlock, -1 },                       { bypass, -1 },
        { morph, -1 },                    { macro1 + 7, -1 },                    { -1, -1 },
        { 90, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (trov::targetOfParameter (c.parameter), c.target) << c.parameter;

    // The round trip shows that no two targets share a parameter and that none of them maps to -1.
    for (int t = 0; t < trov::modTargetCount; ++t)
        EXPECT_EQ (trov::targetOfParameter (trov::parameterOfTarget (t)), t);

    EXPECT_EQ (trov::parameterOfTarget (65), -1);
    EXPECT_EQ (trov::parameterOfTarget (-1), -1);
    EXPECT_EQ (trov::parameterOfSource (0), morph);
    EXPECT_EQ (trov::parameterOfSource (8), macro1 + 7);
    EXPECT_EQ (trov::parameterOfSource (9), -1);
}

// The expected value is the target plus the sum of depth times source value, limited to 0..1. For
// "morph from the macro value" that is 0.3 + 0.3 * 0.5 + 0.4 * 0.5 = 0.65; for "two macros below
// 0" it is 0.2 - 0.6 - 0.35 = -0.75, which becomes 0.
TEST_F (ModulationTest, MacrosAndTheRelativeMorphAddTheirDepthsToTheNormalisedValue)
{
    struct Case
    {
        const char* what;
        float target, morphDepth, morphValue, macro1Depth, macro1Value, macro2Depth, macro2Value, expected;
    };

    const Case cases[] = {
        { "morph to the clamped end", 0.8f, 0.5f, 1.0f, 0, 0, 0, 0, 1.0f },
        { "morph halfway", 0.8f, 0.5f, 0.5f, 0, 0, 0, 0, 0.9f },
        { "morph at 0", 0.8f, 0.5f, 0.0f, 0, 0, 0, 0, 0.8f },
        { "one macro", 0.3f, 0, 0, 0.4f, 0.5f, 0, 0, 0.5f },
        { "two macros above 1", 0.2f, 0, 0, 0.6f, 1.0f, 0.7f, 1.0f, 1.0f },
        { "two macros below 0", 0.2f, 0, 0, -0.6f, 1.0f, -0.7f, 0.5f, 0.0f },
        { "morph from the macro value", 0.3f, 0.3f, 0.5f, 0.4f, 0.5f, 0, 0, 0.65f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears the depths of the previous case. The parameter values stay after a reset, which
        // is why all four are set again below.
        processor->resetModulation();
        set (character, c.target);
        set (morph, c.morphValue);
        set (macro1, c.macro1Value);
        set (macro2, c.macro2Value);
        processor->setDepth (0, character, c.morphDepth);
        processor->setDepth (1, character, c.macro1Depth);
        processor->setDepth (2, character, c.macro2Depth);

        // The same result is asked for twice: once with the raw value and the sources handed in,
        // once with the processor reading them itself.
        EXPECT_NEAR (modulated (character, c.target), c.expected, 1e-6f);
        EXPECT_NEAR (heard (character), c.expected, 1e-6f);
    }

    // A skewed range is modulated in its normalised form: 632 Hz is mid-travel of HP.
    const int hp = slotParam (2, slotHp);
    // HP has no depth from Morph, which still stands at the last case's 0.5, so only the macro
    // counts: 0.5 + 1.0 * 0.25 = 0.75 of the travel.
    set (macro1, 1.0f);
    processor->setDepth (1, hp, 0.25f);
    EXPECT_NEAR (modulated (hp, 632.0f), processor->paramRanges[(size_t) hp].convertFrom0to1 (0.75f), 0.01f);
}

TEST_F (ModulationTest, UnmodulatedTargetsAndOtherParametersPassUnchanged)
{
    set (macro1, 1.0f);
    // Only drive gets a range; the parameters in the first group of checks have none.
    processor->setDepth (1, drive, 0.5f);

    // Not even limited to the range: the raw value is handed on as it is.
    EXPECT_EQ (modulated (character, 5.0f), 5.0f);
    EXPECT_EQ (modulated (slotParam (0, slotType), 12.0f), 12.0f);
    EXPECT_EQ (modulated (limiter, 1.0f), 1.0f);
    EXPECT_EQ (modulated (morph, 0.25f), 0.25f);

    // A modulated target's raw value is limited to the range first.
    EXPECT_EQ (modulated (drive, 5.0f), 1.0f);
    // -5 is first raised to 0, then the macro adds 1.0 * 0.5. Without that first limit the sum
    // would stay far below 0 and end at 0.
    EXPECT_NEAR (modulated (drive, -5.0f), 0.5f, 1e-6f);

    // The absolute morph leaves the audio path to the parameters themselves.
    processor->setDepth (0, character, 0.5f);
    set (morph, 1.0f);
    // The flag is written directly because setAbsoluteMorph would also convert the parameters and
    // ends. In relative mode the result would be 0.5 + 0.5 * 1.0 = 1.0; here the depth of source 0
    // is skipped.
    processor->absoluteMorph = true;
    EXPECT_NEAR (modulated (character, 0.5f), 0.5f, 1e-6f);
}

// The audio path calls modulatedValue, where a heap allocation could block, so the count over all
// parameters has to be zero.
TEST_F (ModulationTest, TheModulatedValueDoesNotAllocate)
{
    set (macro1, 0.5f);
    processor->setDepth (1, drive, 0.4f);
    processor->setDepth (0, lowKeep, -0.3f);
    // Read before the counter starts, so that only modulatedValue is measured.
    const auto values = sources();
    float sum = 0.0f;

    alloctest::ScopedAllocationCount count;

    for (int i = 0; i < trov::paramCount; ++i)
        sum += processor->modulatedValue (i, raw (i), values.data());

    // The sum is checked as well, so the results of the loop are used and a NaN from one of the
    // parameters would show.
    EXPECT_EQ (count.count(), 0);
    EXPECT_TRUE (std::isfinite (sum));
}

TEST_F (ModulationTest, AMacroRangeReachesTheAudio)
{
    processor->prepareToPlay (48000.0, 256);
    set (macro1, 1.0f);
    // A depth of -1 with the macro at 1 takes off the whole travel, so the result is the bottom of
    // the range wherever Output stands.
    processor->setDepth (1, output, -1.0f); // Output down to -24 dB

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    double inEnergy = 0.0, outEnergy = 0.0;

    // The first 20 blocks, 5120 samples or about 107 ms, are left out of the sums so that the
    // level can settle before it is measured.
    for (int block = 0; block < 40; ++block)
    {
        // The buffer is processed in place and has to be filled again for each block. The phase
        // runs on over block * 256 + i, so the sine has no jumps at the block borders.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (block * 256 + i)));

        // The input level has to be taken before processBlock overwrites the buffer.
        if (block >= 20)
            inEnergy += buffer.getRMSLevel (0, 0, 256);

        processor->processBlock (buffer, midi);

        if (block >= 20)
            outEnergy += buffer.getRMSLevel (0, 0, 256);
    }

    // The sums hold RMS levels, which are amplitudes, so their ratio is turned into decibels with
    // a factor of 20.
    EXPECT_NEAR (20.0 * std::log10 (outEnergy / inEnergy), -24.0, 0.1);
}

TEST_F (ModulationTest, DepthsAreLimitedAndShortRangesAreNone)
{
    struct Case { float depth, stored; };

    // Depths from 0.003 upwards in size are kept, 0.0029 is stored as no range, and larger ones
    // are cut to -1..1. The last case leaves 0.5 in place, which the checks after the loop rely
    // on.
    const Case cases[] = { { 0.002f, 0.0f }, { -0.0029f, 0.0f }, { 0.003f, 0.003f }, { -1.7f, -1.0f }, { 1.2f, 1.0f }, { 0.5f, 0.5f } };

    for (const auto& c : cases)
    {
        processor->setDepth (3, drive, c.depth);
        EXPECT_EQ (processor->getDepth (3, drive), c.stored) << c.depth;
        // Drive is target 0. Its flag has to follow the stored depth, not the requested one: 0.002
        // must leave it false.
        EXPECT_EQ (processor->targetModulated[0].load(), c.stored != 0.0f) << c.depth;
    }

    // Values that are no numbers are refused: the depth stays and no step is recorded.
    const int before = steps();

    for (float depth : { notANumber, infinity, -infinity })
    {
        processor->setDepth (3, drive, depth);
        EXPECT_EQ (processor->getDepth (3, drive), 0.5f);
    }

    // Sources outside 0..8 and parameters that are no target do nothing.
    processor->setDepth (9, drive, 0.5f);
    processor->setDepth (-1, drive, 0.5f);
    processor->setDepth (1, slotParam (0, slotType), 0.5f);
    processor->setDepth (1, limiter, 0.5f);
    EXPECT_EQ (steps(), before);
    EXPECT_EQ (processor->getDepth (9, drive), 0.0f);
    EXPECT_EQ (processor->getDepth (1, limiter), 0.0f);
    // The refused calls with source 1 left no entry behind; the only range is still the one from
    // source 3.
    EXPECT_EQ (processor->countModulatedTargets (1), 0);
    EXPECT_EQ (processor->countModulatedTargets (3), 1);
    // Bit s of the mask stands for source s, so source 3 alone gives 8, and Morph as source 0 adds
    // 1 to make 9.
    EXPECT_EQ (processor->modulationSourceMask (drive), 1 << 3);

    processor->setDepth (0, drive, -0.2f);
    EXPECT_EQ (processor->modulationSourceMask (drive), (1 << 3) | 1);
    EXPECT_EQ (processor->modulationSourceMask (character), 0);
}

TEST_F (ModulationTest, AZeroMorphDepthForgetsTheEndsOnlyInRelativeMode)
{
    set (drive, 0.3f);
    processor->setDepth (0, drive, 0.4f);
    processor->setDepth (0, character, 0.2f);
    processor->storeMorphSnapshot (0);
    // Makes sure that an end was captured at all; otherwise the checks for -1 below would prove
    // nothing.
    ASSERT_GE (end (0, drive), 0.0f);

    // Removing the range drops both ends of this target, while character keeps its own.
    processor->setDepth (0, drive, 0.0f);
    EXPECT_EQ (end (0, drive), -1.0f);
    EXPECT_EQ (end (1, drive), -1.0f);
    EXPECT_GE (end (0, character), 0.0f);

    processor->setAbsoluteMorph (true);
    // Read after the switch, because switching to absolute mode can itself capture ends.
    const float kept = end (1, character);
    processor->setDepth (0, character, 0.0f);
    EXPECT_EQ (end (1, character), kept);
}

TEST_F (ModulationTest, ClearingTheMorphForgetsTheEndsAndClearingAMacroDoesNot)
{
    set (macro1, 0.5f);
    processor->setDepth (1, drive, 0.4f);
    processor->setDepth (1, character, 0.2f);
    processor->setDepth (0, level, 0.3f);
    processor->storeMorphSnapshot (0);
    processor->setAbsoluteMorph (true);

    // Source 1 held the only range on drive, so the flag of target 0 has to fall too. The ends
    // belong to Morph and stay.
    processor->clearSource (1);
    EXPECT_EQ (processor->countModulatedTargets (1), 0);
    EXPECT_FALSE (processor->targetModulated[0].load());
    EXPECT_TRUE (processor->morphSnapshotSet[0].load());
    EXPECT_GE (end (0, level), 0.0f);

    processor->clearSource (0);
    EXPECT_EQ (processor->countModulatedTargets (0), 0);
    EXPECT_FALSE (processor->morphSnapshotSet[0].load());
    EXPECT_FALSE (processor->morphSnapshotSet[1].load());
    EXPECT_FALSE (processor->awaitingMorphB);
    EXPECT_TRUE (processor->absoluteMorph.load()); // the mode stays

    // A captured end lies in 0..1, so the sum can be -2 only when both ends are -1.
    for (int t = 0; t < trov::modTargetCount; ++t)
        EXPECT_EQ (processor->morphSnapshots[0][(size_t) t].load() + processor->morphSnapshots[1][(size_t) t].load(), -2.0f) << t;

    const int before = steps();
    processor->clearSource (9);
    processor->clearSource (-1);
    EXPECT_EQ (steps(), before);
}

TEST_F (ModulationTest, StoringAThenBInRelativeModeKeepsWhatIsHeard)
{
    set (drive, 0.3f);
    set (character, 0.6f);
    processor->setDepth (0, character, 0.2f);
    set (morph, 0.5f);
    // 0.6 + 0.2 * 0.5 = 0.7 is the sound that storing A has to keep.
    ASSERT_NEAR (heard (character), 0.7f, 1e-6f);

    // A: the parameters take what is heard and Morph goes to 0.
    const int before = steps();
    // Several parameters, depths and ends change here, but they have to come back with a single
    // undo.
    processor->storeMorphSnapshot (0);
    EXPECT_EQ (steps(), before + 1);
    EXPECT_EQ (raw (morph), 0.0f);
    EXPECT_TRUE (processor->awaitingMorphB);
    EXPECT_TRUE (processor->morphSnapshotSet[0].load());
    EXPECT_FALSE (processor->morphSnapshotSet[1].load());
    EXPECT_NEAR (raw (character), 0.7f, 1e-6f);
    // The far end stays where it was, at 0.6 + 0.2 = 0.8. With the parameter now at 0.7, the depth
    // that reaches it shrinks to 0.1.
    EXPECT_NEAR (processor->getDepth (0, character), 0.1f, 1e-6f);
    EXPECT_NEAR (heard (character), 0.7f, 1e-6f);
    EXPECT_NEAR (end (0, character), 0.7f, 1e-6f);
    EXPECT_NEAR (end (1, character), 0.8f, 1e-6f);
    // Drive has no range yet, so both of its ends take the value heard now.
    EXPECT_NEAR (end (0, drive), 0.3f, 1e-6f);
    EXPECT_NEAR (end (1, drive), 0.3f, 1e-6f);

    // The user edits the board; B turns what is heard now into end B and brings the
    // parameters back to A, with Morph at 1.
    set (drive, 0.9f);
    // Morph is at 0 since storing A, so these edits are heard as they are and become end B.
    set (character, 0.4f);
    processor->storeMorphSnapshot (1);
    EXPECT_EQ (raw (morph), 1.0f);
    EXPECT_FALSE (processor->awaitingMorphB);
    EXPECT_TRUE (processor->morphSnapshotSet[0].load());
    EXPECT_TRUE (processor->morphSnapshotSet[1].load());
    EXPECT_NEAR (raw (drive), 0.3f, 1e-6f);
    EXPECT_NEAR (raw (character), 0.7f, 1e-6f);
    // Depths are B minus A: 0.9 - 0.3 = 0.6 for drive and 0.4 - 0.7 = -0.3 for character. With
    // Morph at 1, A plus the depth gives B again, so the sound does not jump.
    EXPECT_NEAR (processor->getDepth (0, drive), 0.6f, 1e-6f);
    EXPECT_NEAR (processor->getDepth (0, character), -0.3f, 1e-6f);
    EXPECT_NEAR (heard (drive), 0.9f, 1e-6f);
    EXPECT_NEAR (heard (character), 0.4f, 1e-6f);
    EXPECT_NEAR (end (1, drive), 0.9f, 1e-6f);
    EXPECT_NEAR (end (0, character), 0.7f, 1e-6f);

    set (morph, 0.0f);
    EXPECT_NEAR (heard (drive), 0.3f, 1e-6f);
    EXPECT_NEAR (heard (character), 0.7f, 1e-6f);

    // Untouched targets have no range.
    EXPECT_EQ (processor->countModulatedTargets (0), 2);
}

TEST_F (ModulationTest, TheAbsoluteMorphWalksTheTargetsBetweenTheEnds)
{
    processor->setAbsoluteMorph (true);
    set (drive, 0.2f);
    // -12 and 12 lie at 0.25 and 0.75 of the input range, the ends that the normalised column
    // below walks between.
    set (input, -12.0f);
    processor->storeMorphSnapshot (0);
    EXPECT_EQ (raw (morph), 0.0f);
    set (drive, 0.8f);
    set (input, 12.0f);
    processor->storeMorphSnapshot (1);
    EXPECT_EQ (raw (morph), 1.0f);
    EXPECT_NEAR (raw (drive), 0.8f, 1e-6f); // storing moves nothing

    struct Step { float morphValue, drive, inputNormalised; };

    // A move covers the distance travelled divided by the distance left to the end ahead. From 1
    // to 0.3 that is 0.7 / 1, so drive goes to 0.8 - 0.7 * 0.6 = 0.38; from 0.3 to 0 it is 0.3 /
    // 0.3, the whole way. Both directions meet at the same values, so the path taken leaves no
    // drift.
    const Step path[] = {
        { 0.3f, 0.38f, 0.4f }, // 70 % of the way back to A
        { 0.0f, 0.2f, 0.25f }, // on A
        { 0.3f, 0.38f, 0.4f },
        { 1.0f, 0.8f, 0.75f }, // on B
        { 0.6f, 0.56f, 0.55f },
        { 0.0f, 0.2f, 0.25f },
    };

    for (const auto& step : path)
    {
        SCOPED_TRACE (step.morphValue);
        processor->setMorph (step.morphValue);
        EXPECT_NEAR (raw (drive), step.drive, 1e-5f);
        EXPECT_NEAR (normalised (input), step.inputNormalised, 1e-5f);
        EXPECT_NEAR (heard (drive), step.drive, 1e-5f); // the morph depths play no part
    }

    // Host automation of Morph comes without gestures: the timer follows it, and no undo
    // step is recorded for the walk.
    const int before = steps();
    processor->paramObjects[morph]->setValueNotifyingHost (1.0f);
    // The walk happens on the message thread some time after the host's change, so the test has to
    // run the message loop until drive arrives.
    testsupport::pumpMessagesUntil ([&] { return std::abs (raw (drive) - 0.8f) <= 1e-5f; });
    EXPECT_NEAR (raw (drive), 0.8f, 1e-5f);
    EXPECT_EQ (steps(), before);
}

TEST_F (ModulationTest, MovingTowardAnEndThatWasNeverCapturedMovesNothing)
{
    processor->setAbsoluteMorph (true);
    set (drive, 0.2f);
    processor->storeMorphSnapshot (0);
    set (drive, 0.5f);

    // End B is missing, so drive has nothing to move toward. lastMorph still has to advance: if it
    // stayed at 0, the move back to 0 would count as no movement and drive would not return to A.
    processor->setMorph (0.6f);
    EXPECT_EQ (raw (drive), 0.5f);
    EXPECT_EQ (processor->lastMorph, 0.6f);

    // Back toward A, which is captured: 0.6 of 0.6 is the whole way.
    processor->setMorph (0.0f);
    EXPECT_NEAR (raw (drive), 0.2f, 1e-6f);
}

// The switch trades depths for ends and back. Macro ranges on level and drive are included because
// they remain in force in both modes and must not be counted twice.
TEST_F (ModulationTest, SwitchingAbsoluteOnAndOffKeepsTheSound)
{
    set (drive, 0.3f);
    set (character, 0.7f);
    set (macro1, 0.5f);
    processor->setDepth (0, drive, 0.4f);
    processor->setDepth (0, character, -0.5f);
    processor->setDepth (0, input, 0.2f);
    processor->setDepth (0, slotParam (2, slotHp), 0.3f);
    processor->setDepth (1, level, 0.3f);
    processor->setDepth (1, drive, 0.1f);
    set (morph, 0.4f);

    std::array<float, trov::modTargetCount> before {};

    // All targets are recorded, also those without a range, so that a switch touching the wrong
    // control shows up.
    for (int t = 0; t < trov::modTargetCount; ++t)
        before[(size_t) t] = heard (trov::parameterOfTarget (t));

    auto expectTheSameSound = [&]
    {
        for (int t = 0; t < trov::modTargetCount; ++t)
            EXPECT_NEAR (heard (trov::parameterOfTarget (t)), before[(size_t) t], 1e-4f) << paramSpecs[trov::parameterOfTarget (t)].id;
    };

    processor->setAbsoluteMorph (true);
    EXPECT_TRUE (processor->absoluteMorph.load());
    EXPECT_TRUE (processor->morphSnapshotSet[0].load() && processor->morphSnapshotSet[1].load());
    // 0.3 + 0.4 * 0.4 = 0.46 takes in the share of Morph alone. The macro's 0.1 * 0.5 is still
    // added by the audio path, so drive is heard at 0.51 before and after.
    EXPECT_NEAR (raw (drive), 0.46f, 1e-5f); // the parameter holds what was heard
    expectTheSameSound();

    processor->setAbsoluteMorph (false);
    EXPECT_FALSE (processor->absoluteMorph.load());
    expectTheSameSound();
    // Depths are rebuilt as B minus A: drive's ends of 0.3 and 0.7 give 0.4 again, and the
    // parameter returns to A. Level has a macro range but none from Morph, and must not gain one.
    EXPECT_NEAR (processor->getDepth (0, drive), 0.4f, 1e-5f);
    EXPECT_NEAR (processor->getDepth (0, character), -0.5f, 1e-5f);
    EXPECT_NEAR (raw (drive), 0.3f, 1e-5f);
    EXPECT_EQ (processor->getDepth (0, level), 0.0f);
    EXPECT_EQ (processor->lastMorph, 0.4f);
}

TEST_F (ModulationTest, MacroNamesAreTrimmedCutAndEmptyWhenTheyAreTheDefault)
{
    struct Case { int index; const char* name; const char* stored; const char* shown; };

    // Names are trimmed, then cut to 14 characters. A name equal to the macro's own default is
    // stored as empty, and getMacroName fills in "Macro" and the number again. The same text on
    // another macro is kept.
    const Case cases[] = {
        { 0, "  Macro 1  ", "", "Macro 1" },
        { 0, "Filter sweep", "Filter sweep", "Filter sweep" },
        { 1, "A name of twenty ch", "A name of twen", "A name of twen" },
        { 2, "Macro 1", "Macro 1", "Macro 1" }, // the default of another macro is a name
        { 3, "macro 4", "macro 4", "macro 4" }, // case-sensitive
        { 4, "   ", "", "Macro 5" },
    };

    for (const auto& c : cases)
    {
        processor->setMacroName (c.index, c.name);
        EXPECT_EQ (processor->macroNames[(size_t) c.index], juce::String (c.stored)) << c.name;
        EXPECT_EQ (processor->getMacroName (c.index), juce::String (c.shown)) << c.name;
    }

    EXPECT_EQ (processor->getMacroName (7), "Macro 8");
    EXPECT_EQ (processor->getMacroName (8), "");
    EXPECT_EQ (processor->getMacroName (-1), "");
    // Must be ignored, as there is no ninth name to write to.
    processor->setMacroName (8, "ignored");

    // Names are no undo step.
    EXPECT_EQ (steps(), 0);
}

TEST_F (ModulationTest, ResettingClearsTablesAndModesButNotTheNames)
{
    processor->setMacroName (2, "Space");
    set (macro1, 0.5f);
    processor->setDepth (1, drive, 0.4f);
    processor->setDepth (0, drive, 0.2f);
    processor->storeMorphSnapshot (0);
    processor->setAbsoluteMorph (true);
    set (morph, 0.7f);

    processor->resetModulation();

    for (int s = 0; s < trov::modSourceCount; ++s)
        EXPECT_EQ (processor->countModulatedTargets (s), 0);

    EXPECT_FALSE (processor->targetModulated[0].load());
    EXPECT_FALSE (processor->absoluteMorph.load());
    EXPECT_FALSE (processor->awaitingMorphB);
    EXPECT_FALSE (processor->morphSnapshotSet[0].load());
    EXPECT_EQ (end (0, drive), -1.0f);
    // The reset leaves the Morph parameter at 0.7, and lastMorph has to agree with it, or the next
    // absolute walk would start from a wrong position.
    EXPECT_EQ (processor->lastMorph, 0.7f);
    EXPECT_EQ (processor->getMacroName (2), "Space");
}

TEST_F (ModulationTest, UndoRestoresTheModulationWithTheParameters)
{
    // 90 parameter values are followed by a tail of 718: 9 sources times 65 targets for the
    // depths, 2 times 65 for the ends, and 3 flags.
    EXPECT_EQ (processor->history->takeSnapshot().size(), 808u);

    processor->setDepth (1, drive, 0.5f);
    ASSERT_TRUE (processor->undo());
    EXPECT_EQ (processor->getDepth (1, drive), 0.0f);
    // The flag is derived from the depths, so a restore has to bring it up to date along with
    // them.
    EXPECT_FALSE (processor->targetModulated[0].load());
    ASSERT_TRUE (processor->redo());
    EXPECT_EQ (processor->getDepth (1, drive), 0.5f);
    EXPECT_TRUE (processor->targetModulated[0].load());

    set (character, 0.6f);
    processor->setDepth (0, character, 0.2f);
    set (morph, 0.5f);
    const auto beforeStore = processor->history->takeSnapshot();
    processor->storeMorphSnapshot (0);
    ASSERT_TRUE (processor->awaitingMorphB);

    ASSERT_TRUE (processor->undo());
    EXPECT_EQ (processor->history->takeSnapshot(), beforeStore);
    EXPECT_FALSE (processor->awaitingMorphB);
    EXPECT_FALSE (processor->morphSnapshotSet[0].load());
    // If lastMorph kept the 0 from storing A, the restored Morph of 0.5 would look like a
    // movement.
    EXPECT_EQ (processor->lastMorph, raw (morph));

    ASSERT_TRUE (processor->redo());
    EXPECT_TRUE (processor->morphSnapshotSet[0].load());
    EXPECT_NEAR (end (0, character), 0.7f, 1e-6f);
    EXPECT_FALSE (processor->awaitingMorphB); // cleared by every restore

    processor->setAbsoluteMorph (true);
    ASSERT_TRUE (processor->undo());
    EXPECT_FALSE (processor->absoluteMorph.load());

    // The timer's morph step does not walk the targets after an undo.
    processor->followAbsoluteMorph();
    EXPECT_NEAR (raw (character), 0.7f, 1e-6f);
}

TEST_F (ModulationTest, ASnapshotTailOfAnyLengthRestoresWhatItHolds)
{
    processor->setDepth (2, drive, 0.5f);
    processor->setDepth (0, character, 0.25f);
    processor->storeMorphSnapshot (0);

    std::vector<float> tail;
    processor->captureModulationState (tail);
    ASSERT_EQ (tail.size(), trov::ModulationState::snapshotLength);

    processor->resetModulation();
    processor->restoreModulationState (tail.data(), tail.size());
    std::vector<float> again;
    processor->captureModulationState (again);
    // Compared exactly: capturing a restored state must give the same values bit for bit, or undo
    // would slowly change them.
    EXPECT_EQ (again, tail);

    // A short tail sets the depths it reaches; the flags need all three values.
    processor->resetModulation();
    // 100 values hold all 65 depths of source 0 and the first 35 of source 1, but no ends and no
    // flags.
    processor->restoreModulationState (tail.data(), 100);
    EXPECT_EQ (processor->getDepth (2, drive), 0.0f);          // position 2 * 65 lies beyond
    EXPECT_EQ (processor->getDepth (0, character), 0.25f);
    EXPECT_FALSE (processor->morphSnapshotSet[0].load());

    // Values that are no numbers become no range and no end.
    std::vector<float> broken (tail.size(), notANumber);
    processor->restoreModulationState (broken.data(), broken.size());

    for (int s = 0; s < trov::modSourceCount; ++s)
        EXPECT_EQ (processor->countModulatedTargets (s), 0);

    EXPECT_EQ (end (0, drive), -1.0f);
}

TEST_F (ModulationTest, SlotOperationsCarryAndClearTheSlotsModulation)
{
    const auto models = pedalRegistry();
    ASSERT_GE (models.size(), 2u);
    // Sets the model first, so that the later call with the same model is no change.
    processor->setSlotType (0, models[0]->id);
    set (drive, 0.3f);

    processor->setDepth (3, drive, 0.5f);
    processor->setDepth (0, slotParam (1, slotLp), -0.25f);
    processor->storeMorphSnapshot (0);
    const float endOfDrive = end (0, drive);
    ASSERT_GE (endOfDrive, 0.0f);
    const int before = steps();

    // Slot 1 moves to the end: its columns go with it, the others shift down.
    processor->moveSlot (0, 5);
    EXPECT_EQ (processor->getDepth (3, slotParam (5, slotDrive)), 0.5f);
    EXPECT_EQ (processor->getDepth (3, drive), 0.0f);
    // The range set on slot index 1 is now on index 0, as that pedal moved up by one.
    EXPECT_EQ (processor->getDepth (0, slotParam (0, slotLp)), -0.25f);
    EXPECT_EQ (end (0, slotParam (5, slotDrive)), endOfDrive);
    EXPECT_FALSE (processor->awaitingMorphB);
    EXPECT_EQ (steps(), before + 1);

    ASSERT_TRUE (processor->undo());
    EXPECT_EQ (processor->getDepth (3, drive), 0.5f);
    EXPECT_EQ (processor->getDepth (0, slotParam (1, slotLp)), -0.25f);

    // The same model keeps the slot's ranges; another model clears them and its ends.
    processor->setSlotType (0, models[0]->id);
    EXPECT_EQ (processor->getDepth (3, drive), 0.5f);
    // The old ranges were meant for the controls of another pedal. Only this slot is cleared: slot
    // index 1 keeps its depth, and end A as a whole still counts as stored.
    processor->setSlotType (0, models[1]->id);
    EXPECT_EQ (processor->getDepth (3, drive), 0.0f);
    EXPECT_EQ (end (0, drive), -1.0f);
    EXPECT_EQ (processor->getDepth (0, slotParam (1, slotLp)), -0.25f);
    EXPECT_TRUE (processor->morphSnapshotSet[0].load());
}
