/*
 * Each channel swaps its samples with a circular line, and both lines share one write position, so
 * a sample comes back out after one lap of length slots. allocate() sets the memory, setLength()
 * then picks the lap within it, and process() leaves the audio untouched until that is done.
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
    length = n < 0 ? 0 : std::min (n, (int) left.size());
    // The position must return to 0 here, as a shorter lap could otherwise leave it past the new
    // end.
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
    // With length 0 every run below would be 0 and the loop would never finish.
    if (length <= 0)
        return;

    // Runs up to the end of the line, so the swap loop has no wrap test and vectorises.
    float* const lineLeft = left.data();
    float* const lineRight = right.data();
    int position = writePosition;
    for (int done = 0; done < numSamples;)
    {
        // With length 5, position 3 and 4 samples, the runs are 2 and 2, ending at position 2.
        const int run = std::min (numSamples - done, length - position);
        float* const l = leftChannel + done;
        float* const r = rightChannel + done;
        float* const lineL = lineLeft + position;
        float* const lineR = lineRight + position;
        for (int i = 0; i < run; ++i)
        {
            const float delayedLeft = lineL[i];
            const float delayedRight = lineR[i];
            lineL[i] = l[i];
            lineR[i] = r[i];
            l[i] = delayedLeft;
            r[i] = delayedRight;
        }
        done += run;
        position += run;
        if (position >= length)
            position = 0;
    }
    writePosition = position;
}
} // namespace trov
