/*
 * Hands out delay lines from one block of floats, lent or owned, and zeroes that block lazily. The
 * memory must be in place before prepare(), which rewinds the pool, lets the subclass carve its
 * lines and marks them for clearing. The zeroing happens in portions or at the latest in
 * process().
 */
#include "LinePedal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trov::dsp
{
void LinePedal::setExternalMemory (float* memory, int size)
{
    // Null drops the pool, and allocate() must then supply memory before lines are carved again.
    lineMemory = memory;
    lineMemorySize = memory != nullptr ? std::max (size, 0) : 0;
    externalMemory = memory != nullptr;
}

void LinePedal::allocate (double maxRate, int)
{
    if (externalMemory)
        return;

    const int needed = requiredMemory (maxRate);
    ownMemory.resize ((size_t) std::max (needed, 16), 0.0f);
    lineMemory = ownMemory.data();
    lineMemorySize = (int) ownMemory.size();
}

void LinePedal::prepare (double rate)
{
    sampleRate = rate;
    lineMemoryUsed = 0;
    prepareLines();
    linesPrepared = true;
    clearPending = true;
    clearedSoFar = 0;
    clearLines();
}

void LinePedal::reset()
{
    clearPending = true;
    clearedSoFar = 0;
    // The shared fallback buffer is outside the pool; clear it here so a non-finite
    // value written into it cannot survive a reset.
    std::fill (std::begin (fallback), std::end (fallback), 0.0f);
    clearLines();
}

LinePedal::Line LinePedal::allocateLine (double seconds)
{
    Line line;
    const double wanted = std::ceil (seconds * sampleRate);
    // The 8 extra floats leave room for the cubic read: 0.5 s at 48000 gives 24008. The bound
    // keeps the cast within int.
    const int length = std::isfinite (wanted) && wanted < 1.0e9 ? std::max ((int) wanted + 8, 8) : 8;

    if (lineMemory != nullptr && length <= lineMemorySize - lineMemoryUsed)
    {
        line.data = lineMemory + lineMemoryUsed;
        line.length = length;
        lineMemoryUsed += length;
    }
    else
    {
        // Lines that do not fit all share these 8 floats, so indexing stays in bounds.
        line.data = fallback;
        line.length = 8;
    }
    line.writePosition = 0;
    return line;
}

void LinePedal::clearPendingMemory()
{
    if (! clearPending)
        return;
    // Starts where the portions stopped, so nothing is zeroed twice.
    if (lineMemory != nullptr && lineMemoryUsed > clearedSoFar)
        std::memset (lineMemory + clearedSoFar, 0, sizeof (float) * (size_t) (lineMemoryUsed - clearedSoFar));
    clearedSoFar = 0;
    clearPending = false;
}

int LinePedal::clearPendingMemoryPart (int maxFloats) noexcept
{
    if (! hasPendingClear() || maxFloats <= 0)
        return 0;
    const int count = std::min (maxFloats, lineMemoryUsed - clearedSoFar);
    std::memset (lineMemory + clearedSoFar, 0, sizeof (float) * (size_t) count);
    clearedSoFar += count;
    return count;
}
} // namespace trov::dsp
