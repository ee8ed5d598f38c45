#pragma once

// Counts heap allocations made on the calling thread while a ScopedAllocationCount is
// alive. The core test binary replaces the global operator new and delete to do this.

namespace alloctest
{
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();
    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    // Allocations on this thread since construction.
    long count() const noexcept;

private:
    long startCount;
    bool wasArmed;
};
} // namespace alloctest
