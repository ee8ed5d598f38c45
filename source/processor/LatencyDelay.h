#pragma once

#include <vector>

namespace trov
{
// A stereo delay of a whole number of samples; keeps the paths around the oversampled
// chain aligned with it.
struct LatencyDelay
{
    std::vector<float> left, right;
    int length = 0;
    int writePosition = 0;

    // Both lines get max(n, 1) zeroed samples; the delay length becomes 0.
    void allocate (int n);
    // Negative lengths give 0; lengths above the allocated size are cut to it. Clears.
    void setLength (int n) noexcept;
    void clear() noexcept;
    // Delays both channels in place by exactly `length` samples.
    void process (float* leftChannel, float* rightChannel, int numSamples) noexcept;
};
} // namespace trov
