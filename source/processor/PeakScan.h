#pragma once

#include <cstdint>
#include <cstring>

namespace trov
{
struct StereoPeak
{
    float peak = 0.0f; // largest absolute sample; 0 when any sample is not finite
    bool finite = true;
};

// Largest absolute sample of both channels, and whether all of them are finite, in one
// pass. For non-negative floats the bit patterns order like the values, and every NaN or
// infinity lies above the largest finite pattern, so an integer maximum answers both;
// integer reductions also vectorise where float ones (without fast-math) do not. With the
// sign bit cleared the patterns are non-negative as signed integers too, which baseline
// SSE2 compares directly.
inline StereoPeak scanPeak (const float* left, const float* right, int n) noexcept
{
    std::int32_t largest = 0;
    for (int i = 0; i < n; ++i)
    {
        std::int32_t l, r;
        std::memcpy (&l, left + i, sizeof l);
        std::memcpy (&r, right + i, sizeof r);
        l &= 0x7fffffff;
        r &= 0x7fffffff;
        const std::int32_t m = l > r ? l : r;
        largest = m > largest ? m : largest;
    }

    constexpr std::int32_t infinityBits = 0x7f800000;
    if (largest >= infinityBits)
        return { 0.0f, false };
    float peak;
    std::memcpy (&peak, &largest, sizeof peak);
    return { peak, true };
}
} // namespace trov
