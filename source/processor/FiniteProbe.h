#pragma once

namespace trov
{
// Notices any infinite or NaN sample fed to it. x - x is 0 for every finite x and NaN
// otherwise, and a NaN sum stays NaN, so unlike a running max or a clamp nothing later
// in the chunk can hide it.
struct FiniteProbe
{
    float sum = 0.0f;

    inline void add (float a, float b) noexcept { sum += (a - a) + (b - b); }
    inline void note (bool finite) noexcept
    {
        if (! finite)
            sum += 1.0f;
    }
    bool allFinite() const noexcept { return sum == 0.0f; }
};
} // namespace trov
