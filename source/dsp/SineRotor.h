#pragma once

#include <cmath>

namespace trov::dsp
{
// The rotation by a fixed phase step per sample (in cycles), for a SineRotor.
struct SineStep
{
    double sine = 0.0;
    double cosine = 1.0;

    static SineStep of (double cyclesPerSample) noexcept
    {
        const double angle = 6.28318530717958647692 * cyclesPerSample;
        return { std::sin (angle), std::cos (angle) };
    }
};

// sin(2 pi phase) of a phase that advances by a fixed step per sample, by rotation instead
// of a library sine per sample. Started from the exact phase at each call, so over one call
// (a few hundred samples at most) it stays within 1e-13 of the sine of the phase.
struct SineRotor
{
    double s = 0.0;
    double c = 1.0;
    SineStep step;

    void start (double phase, SineStep perSample) noexcept
    {
        s = std::sin (6.28318530717958647692 * phase);
        c = std::cos (6.28318530717958647692 * phase);
        step = perSample;
    }

    // Moves one step on and returns the sine there.
    double advance() noexcept
    {
        const double next = s * step.cosine + c * step.sine;
        c = c * step.cosine - s * step.sine;
        s = next;
        return s;
    }
};
} // namespace trov::dsp
