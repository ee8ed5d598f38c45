/*
 * Drives a ParamHistory through a small JUCE processor and checks which edits become undo steps
 * and what undo and redo bring back. The tests change parameters as a host or editor would, inside
 * gestures or transactions. The history compares the state at the first opening with the state at
 * the last close, and stores a step only if they differ. Expected values are read back through
 * takeSnapshot(), which lists the parameters in the order the processor added them, followed by an
 * optional extra tail. The last fixture repeats this with a much larger snapshot to check the step
 * limit and the memory it costs.
 */
#include "processor/ParamHistory.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
#include <malloc.h>
#endif

#include <limits>
#include <stdexcept>
#include <thread>

using namespace trov;

namespace
{
// A processor with one parameter of each JUCE class, plus as many plain floats as asked for.
class SmallProcessor : public juce::AudioProcessor
{
public:
    explicit SmallProcessor (int extraFloats = 0)
    {
        // The order of these calls fixes the parameter indices the tests rely on: gain 0,
        // frequency 1, type 2, on 3, mode 4. addParameter takes ownership, so the raw pointers
        // stay valid as long as the processor lives.
        addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID ("gain", 1), "Gain",
                                                            juce::NormalisableRange<float> (-24.0f, 12.0f), 0.0f));
        // The skew makes this range strongly non-linear: 0.5 maps to 20 + 19980 * 0.5^(1 /
        // 0.19885), about 632 Hz. That makes it the parameter most likely to show rounding when a
        // value is converted back and forth.
        addParameter (frequency = new juce::AudioParameterFloat (juce::ParameterID ("freq", 1), "Freq",
                                                                 juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.19885f), 20.0f));
        addParameter (type = new juce::AudioParameterInt (juce::ParameterID ("type", 1), "Type", 0, 127, 0));
        addParameter (on = new juce::AudioParameterBool (juce::ParameterID ("on", 1), "On", true));
        addParameter (mode = new juce::AudioParameterChoice (juce::ParameterID ("mode", 1), "Mode",
                                                             juce::StringArray { "Off", "2x", "4x", "8x" }, 2));

        // Added last, so that the five named parameters keep their indices whatever the count.
        for (int i = 0; i < extraFloats; ++i)
            addParameter (new juce::AudioParameterFloat (juce::ParameterID ("f" + juce::String (i), 1), "F",
                                                         juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    }

    juce::Array<juce::AudioProcessorParameter*> watched() { return getParameters(); }

    // AudioProcessor declares these functions pure virtual; the bodies do the least that lets the
    // class be created, since no audio or state passes through it here.
    const juce::String getName() const override { return "Small"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioParameterFloat* gain;
    juce::AudioParameterFloat* frequency;
    juce::AudioParameterInt* type;
    juce::AudioParameterBool* on;
    juce::AudioParameterChoice* mode;
};

// Counts the gestures the host would see, per parameter index.
struct GestureCounter : juce::AudioProcessorListener
{
    // This and the next function are pure virtual in the listener and must exist, but value
    // changes are not counted.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.add (index); }

    // Indices in the order the gestures began, so a test can check both which parameters were
    // touched and that no others were.
    juce::Array<int> begun;
};

// Performs one complete gesture, as a user dragging a control would. An empty list opens and
// closes the gesture without changing a value.
void drag (juce::AudioProcessorParameter& parameter, std::initializer_list<float> normalisedValues)
{
    parameter.beginChangeGesture();

    for (float value : normalisedValues)
        parameter.setValueNotifyingHost (value);

    parameter.endChangeGesture();
}

// Undo steps that can be taken, undoing all of them.
int undoAll (ParamHistory& history)
{
    int steps = 0;

    // undo() also returns false while a gesture or transaction is open, so the count is complete
    // only when everything is closed.
    while (history.undo())
        ++steps;

    return steps;
}

// The history is declared after the processor because it is built from the processor's parameters.
// Members are destroyed in reverse order, so it is also gone before they are.
class ParamHistoryTest : public testing::Test
{
protected:
    SmallProcessor processor;
    ParamHistory history { processor.watched() };

    // JUCE counts units here rather than transactions. The expected numbers in these tests hold
    // because each recorded step takes up one unit.
    int storedSteps() const { return history.undoManager.getNumberOfUnitsTakenUpByStoredCommands(); }
};
} // namespace

TEST_F (ParamHistoryTest, SnapshotHoldsRealValuesOnLegalSteps)
{
    // Normalised 0.5 is the middle of -24 to 12 dB, hence the expected -6. For type it gives 63.5,
    // which has to come out as a whole number, and for mode 1.0 selects the last of four choices,
    // index 3.
    processor.gain->setValueNotifyingHost (0.5f);
    processor.frequency->setValueNotifyingHost (0.5f);
    processor.type->setValueNotifyingHost (0.5f); // between 63 and 64
    processor.mode->setValueNotifyingHost (1.0f);

    const auto snapshot = history.takeSnapshot();
    ASSERT_EQ (snapshot.size(), 5u);
    EXPECT_FLOAT_EQ (snapshot[0], -6.0f);
    EXPECT_NEAR (snapshot[1], 632.0f, 0.5f);
    EXPECT_TRUE (snapshot[2] == 63.0f || snapshot[2] == 64.0f);
    EXPECT_EQ (snapshot[3], 1.0f);
    EXPECT_EQ (snapshot[4], 3.0f);
}

TEST_F (ParamHistoryTest, DragIsOneStepThatUndoAndRedoRestoreExactly)
{
    // Set outside any gesture, so it makes no step, yet undo has to return to this value and not
    // to the default of 20 Hz. The snapshots are compared exactly, which would expose a rounding
    // error from the skewed range.
    processor.frequency->setValueNotifyingHost (0.37f);
    const auto start = history.takeSnapshot();

    processor.gain->beginChangeGesture();
    for (int i = 1; i <= 50; ++i)
        processor.gain->setValueNotifyingHost ((float) i / 60.0f);
    processor.gain->endChangeGesture();
    drag (*processor.frequency, { 0.81f });
    drag (*processor.type, { 0.3f, 0.9f });

    const auto end = history.takeSnapshot();
    // Fifty moves within one gesture count once, so the three drags give three steps.
    EXPECT_EQ (storedSteps(), 3);

    EXPECT_TRUE (history.undo());
    EXPECT_TRUE (history.undo());
    EXPECT_TRUE (history.undo());
    EXPECT_FALSE (history.undo());
    EXPECT_EQ (history.takeSnapshot(), start);

    EXPECT_TRUE (history.redo());
    EXPECT_TRUE (history.redo());
    EXPECT_TRUE (history.redo());
    EXPECT_FALSE (history.redo());
    EXPECT_EQ (history.takeSnapshot(), end);
}

TEST_F (ParamHistoryTest, DragEndingWhereItStartedRecordsNothing)
{
    processor.gain->setValueNotifyingHost (0.25f);
    // The drag passes through 0.9 and 0.1 but ends at 0.25, where it began. Only the two ends are
    // compared, so the values in between leave no trace.
    drag (*processor.gain, { 0.9f, 0.1f, 0.25f });
    drag (*processor.on, {});

    EXPECT_FALSE (history.undoManager.canUndo());
}

TEST_F (ParamHistoryTest, OverlappingGesturesAreOneStepRecordedAtTheLastClose)
{
    const auto start = history.takeSnapshot();

    processor.gain->beginChangeGesture();
    processor.gain->setValueNotifyingHost (0.8f);
    processor.frequency->beginChangeGesture();
    processor.frequency->setValueNotifyingHost (0.2f);
    processor.gain->endChangeGesture();
    // The frequency gesture is still open, so closing the gain gesture must not record yet.
    EXPECT_FALSE (history.undoManager.canUndo());
    processor.frequency->endChangeGesture();

    EXPECT_EQ (storedSteps(), 1);
    EXPECT_TRUE (history.undo());
    EXPECT_EQ (history.takeSnapshot(), start);
}

TEST_F (ParamHistoryTest, GesturesAndTransactionsNestIntoOneStep)
{
    // Transaction inside a gesture.
    processor.gain->beginChangeGesture();
    processor.gain->setValueNotifyingHost (0.1f);
    history.beginTransaction();
    processor.type->setValueNotifyingHost (0.5f);
    history.endTransaction();
    // The transaction has closed, but the gesture around it has not, so the step is still pending.
    EXPECT_FALSE (history.undoManager.canUndo());
    processor.gain->endChangeGesture();
    EXPECT_EQ (storedSteps(), 1);

    // Gestures and nested transactions inside a transaction: a gesture that ends while the
    // transaction is open records nothing.
    {
        HistoryTransaction outer (history);
        drag (*processor.frequency, { 0.6f });
        {
            HistoryTransaction inner (history);
            drag (*processor.mode, { 0.0f });
        }
        EXPECT_EQ (storedSteps(), 1);
        EXPECT_TRUE (history.isOpen());
    }

    EXPECT_FALSE (history.isOpen());
    // The frequency and mode drags share the outer transaction, so together they add one step to
    // the one recorded before.
    EXPECT_EQ (storedSteps(), 2);
}

// Of the two gain steps the second is undone and then discarded by the frequency drag. That leaves
// the first gain step and the frequency step, hence two undos.
TEST_F (ParamHistoryTest, NewChangeAfterUndoDropsTheRedoSteps)
{
    drag (*processor.gain, { 0.2f });
    drag (*processor.gain, { 0.4f });
    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.undoManager.canRedo());

    drag (*processor.frequency, { 0.7f });

    EXPECT_FALSE (history.undoManager.canRedo());
    EXPECT_FALSE (history.redo());
    EXPECT_EQ (undoAll (history), 2);
}

// This count differs from the number of stored steps: it never goes down. At the end the history
// holds two steps, since the drag to 0.4 was dropped, but three have been recorded.
TEST_F (ParamHistoryTest, RecordedStepCountGrowsOnlyWithRecordedSteps)
{
    EXPECT_EQ (history.recordedStepCount(), 0);

    drag (*processor.gain, { 0.2f });
    drag (*processor.gain, { 0.2f }); // no change: nothing recorded
    EXPECT_EQ (history.recordedStepCount(), 1);

    history.beginTransaction();
    drag (*processor.gain, { 0.4f });
    EXPECT_EQ (history.recordedStepCount(), 1) << "counted when the step closes";
    history.endTransaction();
    EXPECT_EQ (history.recordedStepCount(), 2);

    // Undo and redo move through the steps without recording or forgetting any.
    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (history.recordedStepCount(), 2);

    // A change that drops the redo steps still only adds one.
    drag (*processor.frequency, { 0.7f });
    EXPECT_EQ (history.recordedStepCount(), 3);
}

// One undo leaves a step in each direction, so a refusal inside the loop can't be put down to an
// empty history. The gesture and the transaction change nothing and therefore record nothing,
// which keeps the redo step alive for the check after the loop.
TEST_F (ParamHistoryTest, UndoAndRedoAreRefusedWhileAGestureOrTransactionIsOpen)
{
    drag (*processor.gain, { 0.2f });
    drag (*processor.gain, { 0.4f });
    ASSERT_TRUE (history.undo());

    for (bool gesture : { true, false })
    {
        SCOPED_TRACE (gesture ? "gesture" : "transaction");

        if (gesture)
            processor.type->beginChangeGesture();
        else
            history.beginTransaction();

        const auto held = history.takeSnapshot();
        EXPECT_FALSE (history.undo());
        EXPECT_FALSE (history.redo());
        EXPECT_EQ (history.takeSnapshot(), held);

        if (gesture)
            processor.type->endChangeGesture();
        else
            history.endTransaction();
    }

    EXPECT_TRUE (history.redo());
    EXPECT_TRUE (history.undo());
}

TEST_F (ParamHistoryTest, GesturesAndTransactionsFromOtherThreadsAreIgnored)
{
    std::thread other ([this]
    {
        drag (*processor.gain, { 0.9f });
        history.beginTransaction();
        processor.type->setValueNotifyingHost (0.5f);
        history.endTransaction();
        history.beginTransaction(); // left open: must not hold back the message thread
        processor.frequency->beginChangeGesture();
    });
    // Joining first means the checks below run after all the other thread's calls have finished,
    // with no access to the history at the same time.
    other.join();

    EXPECT_FALSE (history.isOpen());
    EXPECT_FALSE (history.undoManager.canUndo());

    // The matching begin came from the other thread and was ignored, so for the history this close
    // has no opening. It must not upset the count for the drag that follows.
    processor.frequency->endChangeGesture(); // a close with nothing open
    drag (*processor.mode, { 0.0f });
    EXPECT_EQ (storedSteps(), 1);
}

TEST_F (ParamHistoryTest, ClosesWithoutAnOpeningAreIgnored)
{
    history.endTransaction();
    // Called directly, as a listener would be, with false meaning that a gesture ends.
    history.parameterGestureChanged (0, false);
    history.parameterGestureChanged (1, false);
    EXPECT_FALSE (history.isOpen());

    {
        // If the stray closes had pushed a nesting count below zero, this transaction would not
        // register as open, and the drag inside it could record a step of its own.
        HistoryTransaction transaction (history);
        processor.gain->setValueNotifyingHost (0.9f);
        drag (*processor.type, { 1.0f });
        EXPECT_FALSE (history.undoManager.canUndo());
    }

    EXPECT_EQ (storedSteps(), 1);
}

// The transaction object closes the step in its destructor, which runs while the exception unwinds
// the scope. The change made before the throw is kept as a normal step that can be undone.
TEST_F (ParamHistoryTest, TransactionClosesWhenAnExceptionLeavesItsScope)
{
    try
    {
        HistoryTransaction transaction (history);
        processor.gain->setValueNotifyingHost (0.9f);
        throw std::runtime_error ("failed");
    }
    catch (const std::runtime_error&)
    {
    }

    EXPECT_FALSE (history.isOpen());
    EXPECT_EQ (storedSteps(), 1);
}

TEST_F (ParamHistoryTest, UndoWritesOnlyWhatDiffersAndRecordsNothing)
{
    drag (*processor.gain, { 0.2f });
    {
        HistoryTransaction transaction (history);
        processor.frequency->setValueNotifyingHost (0.3f);
        processor.on->setValueNotifyingHost (0.0f);
    }

    // Attached only now, so that it sees the gestures undo makes and not those of the drag above.
    // It has to be removed before it goes out of scope, or the processor would keep a dangling
    // pointer.
    GestureCounter counter;
    processor.addListener (&counter);
    ASSERT_TRUE (history.undo());
    processor.removeListener (&counter);

    // The undone step changed frequency and on, indices 1 and 3. Gain belongs to the earlier step
    // and is left alone.
    EXPECT_EQ (counter.begun, juce::Array<int> ({ 1, 3 }));
    // Undo makes gestures of its own, and the history listens to gestures. If it took them for
    // user edits, it would add a step and lose the redo step checked next.
    EXPECT_EQ (storedSteps(), 2);
    EXPECT_TRUE (history.undoManager.canRedo());
    EXPECT_FALSE (history.isOpen());
}

TEST_F (ParamHistoryTest, ExtraStateTravelsWithEachStep)
{
    std::vector<float> extra { 0.0f, -1.0f, 1.0f };
    std::vector<float> restored;
    size_t restoreCalls = 0;

    // The hook appends to the snapshot and must leave the parameter values already in it
    // untouched.
    history.captureExtra = [&] (std::vector<float>& snapshot) { snapshot.insert (snapshot.end(), extra.begin(), extra.end()); };
    history.restoreExtra = [&] (const float* values, size_t count)
    {
        ++restoreCalls;
        restored.assign (values, values + count);
        // Restored values go back into the live state, because the next snapshot is captured from
        // there.
        extra = restored;
    };

    // A change of the extra state alone is a step.
    {
        HistoryTransaction transaction (history);
        extra[1] = 0.25f;
    }
    ASSERT_EQ (storedSteps(), 1);

    // A tail of another length is a change too, and comes back with its own length.
    {
        HistoryTransaction transaction (history);
        extra.push_back (0.5f);
    }
    ASSERT_EQ (storedSteps(), 2);

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (restored, (std::vector<float> { 0.0f, 0.25f, 1.0f }));
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (restored, (std::vector<float> { 0.0f, -1.0f, 1.0f }));
    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (restored, (std::vector<float> { 0.0f, 0.25f, 1.0f, 0.5f }));
    // Two undos and two redos, each calling the hook once.
    EXPECT_EQ (restoreCalls, 4u);

    // Snapshots without a tail never call the restore hook.
    history.captureExtra = nullptr;
    // The older steps carry tails, so they are cleared to leave only a step recorded without one.
    history.undoManager.clearUndoHistory();
    drag (*processor.gain, { 0.7f });
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (restoreCalls, 4u);
}

TEST_F (ParamHistoryTest, NonFiniteParameterValueIsReadAsItsDefault)
{
    processor.gain->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    const auto snapshot = history.takeSnapshot();
    // The default of gain, 0 dB. Reading NaN as a fixed number matters for the comparison of
    // snapshots: NaN is unequal to itself, so even an empty gesture would look like a change.
    EXPECT_FLOAT_EQ (snapshot[0], 0.0f);

    // A gesture that changes nothing on such a parameter records nothing...
    drag (*processor.gain, {});
    EXPECT_FALSE (history.undoManager.canUndo());

    // ...and undo writes the snapshot's value over it.
    drag (*processor.type, { 1.0f });
    ASSERT_TRUE (history.undo());
    // Only type was dragged, but gain still held NaN, which differs from the 0 in the snapshot, so
    // undo replaces it as well.
    EXPECT_FLOAT_EQ (processor.gain->get(), 0.0f);
}

// One step holds two whole snapshots, so the history bounds its memory by its number of
// steps. Measured with a board-sized snapshot: 90 parameters and a tail of 718 values.
class ParamHistoryMemory : public testing::Test
{
protected:
    static constexpr int boardParameters = 90, tailLength = 718;

    void SetUp() override
    {
        // Appends a tail of constant values, so that only its size plays a part and never a change
        // in it.
        history.captureExtra = [] (std::vector<float>& snapshot) { snapshot.resize (snapshot.size() + tailLength, -1.0f); };
        ASSERT_EQ (history.takeSnapshot().size(), (size_t) (boardParameters + tailLength));
    }

    // Every call records one step.
    void step() { drag (*processor.gain, { (float) (++steps % 97 + 1) / 100.0f }); }

    int storedSteps() const { return history.undoManager.getNumberOfUnitsTakenUpByStoredCommands(); }

    // The processor always adds five named parameters, so the floats only make up the rest of the
    // 90.
    SmallProcessor processor { boardParameters - 5 };
    ParamHistory history { processor.watched() };
    // Drives the gain through 97 different values from 0.01 to 0.97. Two calls in a row never set
    // the same one, which would record nothing.
    int steps = 0;
};

TEST_F (ParamHistoryMemory, KeepsTheLatestStepsUpToItsLimit)
{
    for (int i = 0; i < ParamHistory::maxStoredSteps + 50; ++i)
        step();

    // The 50 steps beyond the limit push out the 50 oldest. The 50th had set the gain to 0.51,
    // that is -24 + 36 * 0.51 = -5.64 dB, and this is where undoing everything must end.
    EXPECT_EQ (storedSteps(), ParamHistory::maxStoredSteps);
    EXPECT_EQ (undoAll (history), ParamHistory::maxStoredSteps);
    // The oldest step left is the 51st: undoing it brings back the value of the 50th.
    EXPECT_FLOAT_EQ (processor.gain->get(), -24.0f + 36.0f * (float) (50 % 97 + 1) / 100.0f);
}

TEST_F (ParamHistoryMemory, StepCostAndWorstCaseAreSmall)
{
#if ! defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers bring their own allocator, so glibc's figures would not show what the history
    // uses.
    GTEST_SKIP() << "heap statistics come from glibc's allocator";
#else
    const auto heapInUse = [] { return mallinfo2().uordblks; };
    // One step is taken before measuring, so that memory allocated only once does not count
    // towards the average.
    step();

    const auto heapBefore = heapInUse();
    constexpr int measured = 100;
    for (int i = 0; i < measured; ++i)
        step();
    const double bytesPerStep = (double) (heapInUse() - heapBefore) / measured;

    // 808 floats of 4 bytes are 3232 bytes, so a step must cost at least 6464 bytes for its two
    // snapshots and may add less than 512 for bookkeeping.
    const double snapshotBytes = (boardParameters + tailLength) * sizeof (float);
    EXPECT_GE (bytesPerStep, 2.0 * snapshotBytes);
    EXPECT_LT (bytesPerStep, 2.0 * snapshotBytes + 512.0);

    // Worst case: a full history plus as many redo steps that a new change discarded, which
    // JUCE keeps aside until the next discard.
    while (storedSteps() < ParamHistory::maxStoredSteps)
        step();
    // Undoing everything turns the full history into redo steps. The first new step then discards
    // them all, and the rest fill the history to its limit again.
    EXPECT_EQ (undoAll (history), ParamHistory::maxStoredSteps);
    for (int i = 0; i < ParamHistory::maxStoredSteps + 50; ++i)
        step();

    const double worstBytes = (double) (heapInUse() - heapBefore);
    // Two full sets of steps, the stored and the discarded ones, with 2.5 % to spare.
    EXPECT_LT (worstBytes, 2.05 * ParamHistory::maxStoredSteps * bytesPerStep);
    // Allows 20 histories together less than 200 MB, so less than 10 MB each.
    EXPECT_LT (20.0 * worstBytes, 200.0e6);
    std::printf ("[ history ] one step %.0f bytes; worst case %.2f MB per history, %.0f MB for 20\n",
                 bytesPerStep, worstBytes / 1.0e6, 20.0 * worstBytes / 1.0e6);
#endif
}
