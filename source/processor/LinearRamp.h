#pragma once

#include <cmath>
#include <limits>

namespace trov
{
// A linear parameter ramp with the behaviour of juce::SmoothedValue<float, Linear>:
// a new target restarts a ramp of the full length from the current value, the last
// step lands exactly on the target, and a ramp without length jumps at once.
struct LinearRamp
{
    float current = 0.0f;
    float target = 0.0f;
    int countdown = 0;
    float step = 0.0f;
    int steps = 0;

    constexpr LinearRamp() = default;
    constexpr explicit LinearRamp (float initial) : current (initial), target (initial) {}

    // Stores the ramp length and jumps to the target.
    void reset (int numSteps) noexcept
    {
        steps = numSteps;
        jumpToTarget();
    }

    void setCurrentAndTarget (float value) noexcept
    {
        current = target = value;
        countdown = 0;
    }

    void jumpToTarget() noexcept { setCurrentAndTarget (target); }

    void setTarget (float value) noexcept
    {
        if (nearlyEqual (value, target))
            return;
        if (steps <= 0)
        {
            setCurrentAndTarget (value);
            return;
        }
        target = value;
        countdown = steps;
        step = (target - current) / (float) countdown;
    }

    bool isRamping() const noexcept { return countdown > 0; }

    float next() noexcept
    {
        if (countdown <= 0)
            return target;
        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }

    // Advances by m samples at once.
    void skip (int m) noexcept
    {
        if (m >= countdown)
        {
            jumpToTarget();
            return;
        }
        current += step * (float) m;
        countdown -= m;
    }

private:
    // The same tolerance as juce::approximatelyEqual.
    static bool nearlyEqual (float a, float b) noexcept
    {
        const float difference = std::fabs (a - b);
        return difference <= std::numeric_limits<float>::epsilon() * (a > b ? a : b)
            || difference < std::numeric_limits<float>::min();
    }
};
} // namespace trov
