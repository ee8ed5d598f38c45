/*
 * Replaces the global operator new and delete of the whole test program so that a test can count
 * the heap allocations of a stretch of code. Every form of new ends in allocate or
 * allocateAligned, which add to a per-thread counter while that thread is armed. A
 * ScopedAllocationCount arms its thread and reports the growth since its construction, so it must
 * be created, read and destroyed on the thread it measures.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace
{
// Per thread, so that allocations of other threads (JUCE's, the test runner's) are not counted.
thread_local bool armed = false;
// Only ever grows; each scope subtracts its own starting value, so nothing needs resetting.
thread_local long allocations = 0;

void* allocate (std::size_t size)
{
    if (armed)
        ++allocations;
    // malloc (0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (armed)
        ++allocations;
    const auto a = (std::size_t) alignment < sizeof (void*) ? sizeof (void*) : (std::size_t) alignment;
    // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at 16 become 35 /
    // 16 * 16 = 32.
    const std::size_t rounded = (size + a - 1) / a * a;
#if defined(_WIN32)
    // The Windows C runtime has no aligned_alloc; its aligned blocks need _aligned_free.
    if (void* p = _aligned_malloc (rounded == 0 ? a : rounded, a))
#else
    if (void* p = std::aligned_alloc (a, rounded == 0 ? a : rounded))
#endif
        return p;
    throw std::bad_alloc();
}

void releaseAligned (void* p) noexcept
{
#if defined(_WIN32)
    _aligned_free (p);
#else
    std::free (p);
#endif
}
} // namespace

namespace alloctest
{
ScopedAllocationCount::ScopedAllocationCount() noexcept : startCount (allocations), wasArmed (armed)
{
    armed = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    // Restores the earlier setting rather than false, so an inner scope does not stop an outer one
    // from counting.
    armed = wasArmed;
}

long ScopedAllocationCount::count() const noexcept
{
    return allocations - startCount;
}
} // namespace alloctest

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms share the counting path and turn its exception into null.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
// The aligned forms must stay paired with releaseAligned, as Windows cannot free such blocks with
// free.
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }
