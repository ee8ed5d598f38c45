#pragma once

#include <atomic>

namespace trov
{
// Counts one render call in flight for as long as it lives. The count goes up before
// the shutting-down flag is read: together with the destructor, which sets the flag
// before it reads the count (both sequentially consistent), either the render sees the
// flag or the destructor sees the render.
class ScopedRenderCount
{
public:
    ScopedRenderCount (std::atomic<int>& counter, const std::atomic<bool>& shuttingDownFlag) noexcept
        : count (counter)
    {
        count.fetch_add (1, std::memory_order_seq_cst);
        shuttingDown = shuttingDownFlag.load (std::memory_order_seq_cst);
    }

    // The last access to the processor of a render call: after it the destructor may go on.
    ~ScopedRenderCount() { count.fetch_sub (1, std::memory_order_seq_cst); }

    ScopedRenderCount (const ScopedRenderCount&) = delete;
    ScopedRenderCount& operator= (const ScopedRenderCount&) = delete;

    bool wasShuttingDown() const noexcept { return shuttingDown; }

private:
    std::atomic<int>& count;
    bool shuttingDown = false;
};
} // namespace trov
