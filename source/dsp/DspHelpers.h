#pragma once

#include <cmath>

namespace trov::dsp
{
// 1 - e^(-1 / (0.005 * rate)): a 5 ms time constant per sample.
inline float smoothingCoefficient (double rate)
{
    return (float) (1.0 - std::exp (-1.0 / (0.005 * rate)));
}

// 10^(dB/20) in single precision; -96 dB or less is exactly silence.
inline float decibelsToGain (float dB)
{
    return dB <= -96.0f ? 0.0f : std::pow (10.0f, dB * 0.05f);
}

// One step of a smoother that moves once per block of n samples.
inline float blockSmooth (float current, float target, int n, double rate, double time)
{
    return current + (target - current) * (float) (1.0 - std::exp (-(double) n / (rate * time)));
}

inline float msToCoefficient (float ms, double rate)
{
    return (float) (1.0 - std::exp (-1.0 / ((double) std::fmax (ms, 0.01f) * 0.001 * rate)));
}

// msToCoefficient for the last time and rate asked: pedals ask once per block, mostly for
// the same values, and the exp costs more than the block's bookkeeping.
struct CachedCoefficient
{
    float ms = -1.0f;
    double rate = 0.0;
    float value = 0.0f;

    float of (float newMs, double newRate) noexcept
    {
        if (newMs != ms || newRate != rate)
        {
            ms = newMs;
            rate = newRate;
            value = msToCoefficient (newMs, newRate);
        }
        return value;
    }
};

inline float softLimit (float x, float threshold)
{
    const float a = std::fabs (x);
    if (a <= threshold)
        return x;
    return std::copysign (threshold + std::tanh (a - threshold), x);
}

inline void wrapPhase (double& phase)
{
    if (phase >= 1.0)
        phase -= std::floor (phase);
}

// Triangle: +1 at phase 0, -1 at 0.5. Otherwise a sine.
inline float lfoWave (double phase, bool triangle)
{
    const double p = phase - std::floor (phase);
    if (triangle)
        return 4.0f * std::fabs ((float) p - 0.5f) - 1.0f;
    return (float) std::sin (2.0 * 3.14159265358979323846 * p);
}

// Antiderivative of the hard clip to +-1, for antialiased clipping.
inline float clipAntiderivative (float x)
{
    const float a = std::fabs (x);
    return a <= 1.0f ? 0.5f * x * x : a - 0.5f;
}

// Clamps to 0..1; NaN becomes 0.
inline float clamp01 (float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Non-finite values become the fallback; used where outside values reach indexes or coefficients.
inline float finiteOr (float v, float fallbackValue)
{
    return std::isfinite (v) ? v : fallbackValue;
}
} // namespace trov::dsp
