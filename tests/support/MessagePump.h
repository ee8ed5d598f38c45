#pragma once

#include <chrono>
#include <thread>

namespace juce
{
// JUCE's own message pump step (the modal loops that would offer it are off in this build).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport
{
// Runs every queued message (timer callbacks, asynchronous updates) for the given time.
inline void pumpMessagesFor (std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;

    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
            ;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    } while (std::chrono::steady_clock::now() < end);
}

// Runs queued messages until done() holds or the limit passes, and returns done(). The
// limit is only room for a loaded machine (timers arrive late there), never a speed check.
template <typename Condition>
bool pumpMessagesUntil (Condition&& done, std::chrono::milliseconds limit = std::chrono::seconds (10))
{
    const auto end = std::chrono::steady_clock::now() + limit;

    while (! done() && std::chrono::steady_clock::now() < end)
        pumpMessagesFor (std::chrono::milliseconds (1));

    return done();
}
} // namespace testsupport
