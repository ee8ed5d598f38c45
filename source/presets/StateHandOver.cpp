/*
 * Holds one slot for a posted document and one copy of the labels behind a spin lock, and passes
 * the document to the apply callback through an async update. A generation counter tells whether
 * the slot changed while the callback ran.
 */
#include "StateHandOver.h"

namespace trov
{
StateHandOver::StateHandOver (Apply applyOnMessageThread) : apply (std::move (applyOnMessageThread))
{
}

StateHandOver::~StateHandOver()
{
    // An update still queued would otherwise call into a destroyed object.
    cancelPendingUpdate();
}

void StateHandOver::post (StateDocument document, bool clearsHistory)
{
    {
        const juce::SpinLock::ScopedLockType hold (lock);
        pending = std::move (document);
        pendingClearsHistory = clearsHistory;
        ++generation;
    }

    triggerAsyncUpdate();
}

std::optional<StateDocument> StateHandOver::pendingDocument() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return pending;
}

void StateHandOver::discardPending()
{
    const juce::SpinLock::ScopedLockType hold (lock);
    pending.reset();
    ++generation;
}

bool StateHandOver::isHandingOver() const
{
    if (loadsInFlight.load() > 0)
        return true;

    const juce::SpinLock::ScopedLockType hold (lock);
    return pending.has_value();
}

void StateHandOver::publishLabels (const BoardLabels& newLabels)
{
    const juce::SpinLock::ScopedLockType hold (lock);

    if (! (labels == newLabels))
        labels = newLabels;
}

BoardLabels StateHandOver::publishedLabels() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return labels;
}

void StateHandOver::handleAsyncUpdate()
{
    std::optional<StateDocument> document;
    bool clearsHistory = false;
    juce::uint64 taken = 0;

    {
        const juce::SpinLock::ScopedLockType hold (lock);
        document = pending;
        clearsHistory = pendingClearsHistory;
        taken = generation;
    }

    if (! document)
        return;

    // Called with the lock released: JUCE's SpinLock is not re-entrant, so a callback that reached
    // publishLabels or discardPending would hang.
    apply (*document, clearsHistory);

    // Saves keep using the posted document until it is applied; one posted meanwhile waits
    // for its own update.
    const juce::SpinLock::ScopedLockType hold (lock);

    // If 5 was taken and post made it 6 meanwhile, the newer document stays pending.
    if (generation == taken)
        pending.reset();
}
} // namespace trov
