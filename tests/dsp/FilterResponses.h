#pragma once

// Frequency responses of the filter records, for checking measured pedal gains against
// the transfer functions their filters should realise.

#include "dsp/Filters.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace pedaltest
{
using Complex = std::complex<double>;

// e^(-j w): the response of one sample of delay.
inline Complex unitDelay (double frequency, double rate)
{
    return std::polar (1.0, -2.0 * 3.14159265358979323846 * frequency / rate);
}

// Trapezoidal one-pole low-pass: the prewarped bilinear transform of 1 / (1 + s/wc).
inline Complex onePoleLow (double frequency, double corner, double rate)
{
    const double g = std::tan (3.14159265358979323846 * std::min (corner, 0.49 * rate) / rate);
    const Complex z1 = unitDelay (frequency, rate);
    return g * (1.0 + z1) / ((1.0 + g) + (g - 1.0) * z1);
}

inline Complex onePoleHigh (double frequency, double corner, double rate)
{
    return 1.0 - onePoleLow (frequency, corner, rate);
}

inline Complex biquadResponse (const trov::dsp::Biquad& b, double frequency, double rate)
{
    const Complex z1 = unitDelay (frequency, rate);
    return ((double) b.b0 + (double) b.b1 * z1 + (double) b.b2 * z1 * z1)
         / (1.0 + (double) b.a1 * z1 + (double) b.a2 * z1 * z1);
}

// Trapezoidal state-variable low-pass with damping k: the prewarped bilinear transform of
// 1 / (s^2/wc^2 + k s/wc + 1).
inline Complex svfLow (double frequency, double corner, double k, double rate)
{
    const double g = std::tan (3.14159265358979323846 * std::min (corner, 0.48 * rate) / rate);
    const Complex z1 = unitDelay (frequency, rate);
    const double g2 = g * g;
    return g2 * (1.0 + z1) * (1.0 + z1)
         / ((1.0 + g * k + g2) + 2.0 * (g2 - 1.0) * z1 + (1.0 - g * k + g2) * z1 * z1);
}

inline double toDb (Complex response) { return 20.0 * std::log10 (std::abs (response)); }
inline double dbToGain (double dB) { return std::pow (10.0, dB / 20.0); }
} // namespace pedaltest
