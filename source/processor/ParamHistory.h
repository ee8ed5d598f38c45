#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace trov
{
// A parameter's current value in real units: its normalised value clamped to 0..1 (the
// default when it is not finite), converted through its range and snapped to a legal value.
float realParameterValue (const juce::AudioProcessorParameter& parameter);

// Undo history of whole snapshots: every watched parameter's value in real units, followed
// by a tail of extra state supplied by the owner. User edits arrive as change gestures,
// programme changes as transactions; both nest, and when the last one closes the snapshot
// taken at the first opening is compared with the current one and, if anything differs,
// stored as one undo step. Gestures and transactions are only counted on the message thread.
class ParamHistory : public juce::AudioProcessorParameter::Listener
{
public:
    // Each step holds two full snapshots, about 6.6 kB with the processor's tail, so the
    // number of steps kept is what bounds the memory of one history. JUCE also keeps the
    // redo steps a new change discards until the next such discard, so the worst case is
    // twice this many steps.
    static constexpr int maxStoredSteps = 500;
    static constexpr int minimumStoredTransactions = 200;

    // The parameters in index order; registers as a listener on each of them.
    explicit ParamHistory (juce::Array<juce::AudioProcessorParameter*> parametersToWatch);
    ~ParamHistory() override;

    // Opens and closes a programme change; prefer HistoryTransaction.
    void beginTransaction();
    void endTransaction();

    // Refused (false, nothing changes) while a gesture or a transaction is open.
    bool undo();
    bool redo();

    bool isOpen() const noexcept { return gestureDepth > 0 || transactionDepth > 0; }

    // How many steps have ever been recorded; only grows (undo and redo do not lower it), so a
    // control can tell whether anything was recorded between two moments.
    int recordedStepCount() const noexcept { return stepsRecorded; }

    void parameterValueChanged (int, float) override {}
    // Counts the change gestures of the watched parameters.
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    // Appends the extra state to a snapshot; empty means no tail.
    std::function<void (std::vector<float>&)> captureExtra;
    // Restores the extra state from a snapshot's tail: the values after the parameters
    // and their count, which may differ from what captureExtra writes today.
    std::function<void (const float*, size_t)> restoreExtra;

private:
    juce::Array<juce::AudioProcessorParameter*> parameters;

public:
    // For clearUndoHistory, canUndo and canRedo; steps are only added by this class.
    juce::UndoManager undoManager { maxStoredSteps, minimumStoredTransactions };

    std::vector<float> takeSnapshot() const;
    // Writes every parameter that differs from the snapshot, with a gesture for the host,
    // then hands the tail to restoreExtra. Records nothing.
    void applySnapshot (const std::vector<float>& snapshot);

private:
    std::vector<float> before;
    int gestureDepth = 0;
    int transactionDepth = 0;
    int stepsRecorded = 0;
    bool applying = false;
    mutable size_t snapshotLengthHint = 0;

    bool countsCallsFromThisThread() const;
    void recordIfChanged();

    JUCE_DECLARE_NON_COPYABLE (ParamHistory)
};

// Groups everything done in its scope into one undo step (or into the caller's step when
// one is already open). Closes also when an exception leaves the scope.
class HistoryTransaction
{
public:
    explicit HistoryTransaction (ParamHistory& historyToUse) : history (historyToUse) { history.beginTransaction(); }
    ~HistoryTransaction() { history.endTransaction(); }

    HistoryTransaction (const HistoryTransaction&) = delete;
    HistoryTransaction& operator= (const HistoryTransaction&) = delete;

private:
    ParamHistory& history;
};
} // namespace trov

using trov::HistoryTransaction;
