/*
 * Delays a stereo signal by a fixed number of samples through two circular lines that share one
 * write position. allocate comes first, since setLength cuts its length to the allocated size.
 */
#include "LatencyDelay.h"

#include <algorithm>

namespace trov
{
void LatencyDelay::allocate (int n)
{
    const auto size = (size_t) std::max (n, 1);
    left.assign (size, 0.0f);
    right.assign (size, 0.0f);
    length = 0;
    writePosition = 0;
}

void LatencyDelay::setLength (int n) noexcept
{
    // Before allocate the lines are empty, so the length stays 0 and process passes the signal
    // through.
    length = n < 0 ? 0 : std::min (n, (int) left.size());
    clear();
}

void LatencyDelay::clear() noexcept
{
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    writePosition = 0;
}

void LatencyDelay::process (float* leftChannel, float* rightChannel, int numSamples) noexcept
{
    if (length <= 0)
        return;

    float* const lineLeft = left.data();
    float* const lineRight = right.data();
    int position = writePosition;
    for (int i = 0; i < numSamples; ++i)
    {
        // Reading before overwriting gives the full delay: with length 3, input sample 0 leaves at
        // sample 3.
        const float l = lineLeft[position];
        const float r = lineRight[position];
        lineLeft[position] = leftChannel[i];
        lineRight[position] = rightChannel[i];
        leftChannel[i] = l;
        rightChannel[i] = r;
        if (++position >= length)
            position = 0;
    }
    writePosition = position;
}
} // namespace trov
