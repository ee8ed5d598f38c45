#include "ParamHistory.h"

#include <algorithm>
#include <cmath>

namespace trov
{
namespace
{
// One undo step: the board before and after it. The first perform comes from the undo
// manager while the step is being recorded, when the board already is in the after state.
struct SnapshotAction : juce::UndoableAction
{
    SnapshotAction (ParamHistory& historyToUse, std::vector<float> beforeStep, std::vector<float> afterStep)
        : history (historyToUse), before (std::move (beforeStep)), after (std::move (afterStep))
    {
    }

    bool perform() override
    {
        if (firstPerform)
            firstPerform = false;
        else
            history.applySnapshot (after);

        return true;
    }

    bool undo() override
    {
        history.applySnapshot (before);
        return true;
    }

    // Every step counts the same, so the undo manager's limit is a number of steps.
    int getSizeInUnits() override { return 1; }

    ParamHistory& history;
    std::vector<float> before, after;
    bool firstPerform = true;
};

const juce::RangedAudioParameter* asRanged (const juce::AudioProcessorParameter& parameter)
{
    return dynamic_cast<const juce::RangedAudioParameter*> (&parameter);
}

float normalisedValueOf (const juce::AudioProcessorParameter& parameter, float realValue)
{
    if (const auto* ranged = asRanged (parameter))
    {
        const auto& range = ranged->getNormalisableRange();
        return range.convertTo0to1 (range.snapToLegalValue (realValue));
    }

    return std::clamp (realValue, 0.0f, 1.0f);
}
} // namespace

float realParameterValue (const juce::AudioProcessorParameter& parameter)
{
    // A host may send a non-finite value to a float parameter; reading it as the default
    // keeps every snapshot comparable with itself.
    float normalised = parameter.getValue();
    normalised = std::isfinite (normalised) ? std::clamp (normalised, 0.0f, 1.0f) : parameter.getDefaultValue();

    if (const auto* ranged = asRanged (parameter))
    {
        const auto& range = ranged->getNormalisableRange();
        return range.snapToLegalValue (range.convertFrom0to1 (normalised));
    }

    return normalised;
}

ParamHistory::ParamHistory (juce::Array<juce::AudioProcessorParameter*> parametersToWatch)
    : parameters (std::move (parametersToWatch))
{
    for (auto* parameter : parameters)
        parameter->addListener (this);
}

ParamHistory::~ParamHistory()
{
    for (auto* parameter : parameters)
        parameter->removeListener (this);
}

bool ParamHistory::countsCallsFromThisThread() const
{
    // The thread test comes first: applying is only ever touched on the message thread.
    return juce::MessageManager::existsAndIsCurrentThread() && ! applying;
}

void ParamHistory::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (! countsCallsFromThisThread())
        return;

    if (gestureIsStarting)
    {
        if (gestureDepth++ == 0 && transactionDepth == 0)
            before = takeSnapshot();

        return;
    }

    if (gestureDepth <= 0)
        return;

    if (--gestureDepth == 0 && transactionDepth == 0)
        recordIfChanged();
}

void ParamHistory::beginTransaction()
{
    if (! countsCallsFromThisThread())
        return;

    if (transactionDepth++ == 0 && gestureDepth == 0)
        before = takeSnapshot();
}

void ParamHistory::endTransaction()
{
    if (! countsCallsFromThisThread() || transactionDepth == 0)
        return;

    if (--transactionDepth == 0 && gestureDepth == 0)
        recordIfChanged();
}

bool ParamHistory::undo()
{
    return ! isOpen() && undoManager.undo();
}

bool ParamHistory::redo()
{
    return ! isOpen() && undoManager.redo();
}

std::vector<float> ParamHistory::takeSnapshot() const
{
    std::vector<float> snapshot;
    snapshot.reserve (std::max ((size_t) parameters.size(), snapshotLengthHint));

    for (const auto* parameter : parameters)
        snapshot.push_back (realParameterValue (*parameter));

    if (captureExtra)
        captureExtra (snapshot);

    // Steps keep their snapshots for a long time: hold no spare capacity.
    snapshot.shrink_to_fit();
    snapshotLengthHint = snapshot.size();
    return snapshot;
}

void ParamHistory::applySnapshot (const std::vector<float>& snapshot)
{
    const juce::ScopedValueSetter<bool> applyingScope (applying, true);
    const size_t parameterCount = std::min (snapshot.size(), (size_t) parameters.size());

    for (size_t i = 0; i < parameterCount; ++i)
    {
        auto* parameter = parameters.getUnchecked ((int) i);
        const float target = normalisedValueOf (*parameter, snapshot[i]);

        // Only what changes is written, so the host sees gestures for those parameters alone.
        // A non-finite current value counts as different and is replaced.
        if (! std::isfinite (target) || std::abs (target - parameter->getValue()) <= 1.0e-7f)
            continue;

        parameter->beginChangeGesture();
        parameter->setValue (target);
        parameter->sendValueChangedMessageToListeners (target);
        parameter->endChangeGesture();
    }

    if (restoreExtra && snapshot.size() > (size_t) parameters.size())
        restoreExtra (snapshot.data() + parameters.size(), snapshot.size() - (size_t) parameters.size());
}

void ParamHistory::recordIfChanged()
{
    auto after = takeSnapshot();

    // Exact comparison: a length difference or any unequal value is a change.
    if (after == before)
        return;

    // before is replaced at the next opening, so the step may take it.
    undoManager.beginNewTransaction();
    undoManager.perform (new SnapshotAction (*this, std::move (before), std::move (after)));
    before = {};
    ++stepsRecorded;
}
} // namespace trov
