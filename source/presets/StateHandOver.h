#pragma once

#include "StateDocument.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace trov
{
// Carries host state between the host's threads and the message thread, which alone
// writes the names, the scale, the modulation tables and the undo history.
//
// A load on another thread sets the parameters there (as JUCE allows) and posts the rest
// of its document here; the message thread applies it, parameters included once more, so
// that whatever the message thread did meanwhile, the board ends as the document says.
// Until then a save returns the posted document's modulation and names. Saves on other
// threads read the names and the scale from a copy that the message thread publishes.
class StateHandOver : private juce::AsyncUpdater
{
public:
    using Apply = std::function<void (const StateDocument& document, bool clearsHistory)>;

    explicit StateHandOver (Apply applyOnMessageThread);
    ~StateHandOver() override;

    // Any thread: the document to apply on the message thread, replacing one not yet applied.
    void post (StateDocument document, bool clearsHistory);
    // Any thread: a copy of the posted document until it has been applied.
    std::optional<StateDocument> pendingDocument() const;
    // Message thread: a load applied there is newer than anything posted before it.
    void discardPending();

    // Message thread: the labels that saves on other threads use.
    void publishLabels (const BoardLabels& labels);
    BoardLabels publishedLabels() const;

    // Loads and saves on threads other than the message thread take turns on this.
    std::mutex& otherThreadTurn() noexcept { return turn; }

    // Set while another thread is between setting the parameters and posting its document.
    std::atomic<int> loadsInFlight { 0 };

    // True while a posted document waits or a load on another thread is under way: the
    // board's parameters and its modulation may then not belong together.
    bool isHandingOver() const;

private:
    void handleAsyncUpdate() override;

    Apply apply;
    mutable juce::SpinLock lock;
    std::optional<StateDocument> pending;
    bool pendingClearsHistory = false;
    juce::uint64 generation = 0;
    BoardLabels labels;
    std::mutex turn;
};
} // namespace trov
