/*
 * Turns frequencies, Q and gain into coefficients for the filter structs, whose own methods then
 * run the audio. Each function writes coefficients and leaves the signal state alone, so a filter
 * can be retuned between samples without being cleared. Frequencies are held below half the sample
 * rate.
 */
#include "Filters.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double pi = 3.14159265358979323846;
}

void onePoleCoefficient (OnePole& filter, float frequency, double rate)
{
    // The tangent below grows without bound towards half the rate, hence the cap at 0.49 of it.
    const float f = frequency < 1.0f ? 1.0f : std::min (0.49f * (float) rate, frequency);
    const float g = std::tan ((float) pi * f / (float) rate);
    filter.coefficient = g / (g + 1.0f);
}

void designBiquad (Biquad& filter, int type, double frequency, double q, double gainDb, double rate)
{
    // An unknown type leaves the filter with its previous coefficients.
    if (type < lowPass || type > highShelf)
        return;

    // The square root of the linear gain, as peak and shelves reach A squared: +12 dB gives A of
    // about 2 and a gain of about 4. At 0 dB A is 1, numerator equals denominator and the band
    // passes its input unchanged.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double f = frequency < 5.0 ? 5.0 : std::min (0.49 * rate, frequency);
    const double Q = std::max (q, 0.05);
    const double w0 = 2.0 * pi * f / rate;
    const double cw = std::cos (w0), sw = std::sin (w0);
    const double alpha = sw / (2.0 * Q);

    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type)
    {
        case lowPass:
            b0 = b2 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            a0 = 1.0 + alpha; a1 = -2.0 * cw; a2 = 1.0 - alpha;
            break;
        case highPass:
            b0 = b2 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            a0 = 1.0 + alpha; a1 = -2.0 * cw; a2 = 1.0 - alpha;
            break;
        case peak:
            b0 = 1.0 + alpha * A; b1 = -2.0 * cw; b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A; a1 = -2.0 * cw; a2 = 1.0 - alpha / A;
            break;
        case lowShelf:
        {
            const double beta = 2.0 * std::sqrt (A) * alpha;
            b0 = A * ((A + 1) - (A - 1) * cw + beta);
            b1 = 2.0 * A * ((A - 1) - (A + 1) * cw);
            b2 = A * ((A + 1) - (A - 1) * cw - beta);
            a0 = (A + 1) + (A - 1) * cw + beta;
            a1 = -2.0 * ((A - 1) + (A + 1) * cw);
            a2 = (A + 1) + (A - 1) * cw - beta;
            break;
        }
        case highShelf:
        {
            // The low shelf mirrored in frequency: the sign of cw flips, and so do those of b1 and
            // a1.
            const double beta = 2.0 * std::sqrt (A) * alpha;
            b0 = A * ((A + 1) + (A - 1) * cw + beta);
            b1 = -2.0 * A * ((A - 1) + (A + 1) * cw);
            b2 = A * ((A + 1) + (A - 1) * cw - beta);
            a0 = (A + 1) - (A - 1) * cw + beta;
            a1 = 2.0 * ((A - 1) - (A + 1) * cw);
            a2 = (A + 1) - (A - 1) * cw - beta;
            break;
        }
        default: break;
    }

    // Biquad::process has no a0 term, so the others are scaled to make it 1. The division stays in
    // double to limit rounding at low frequencies, where cw is close to 1.
    filter.b0 = (float) (b0 / a0);
    filter.b1 = (float) (b1 / a0);
    filter.b2 = (float) (b2 / a0);
    filter.a1 = (float) (a1 / a0);
    filter.a2 = (float) (a2 / a0);
}

// k is the damping, 1/Q. Until this has run, a1 to a3 are zero and a cleared Svf gives zero low
// and band outputs.
void svfCoefficients (Svf& filter, float frequency, float k, double rate)
{
    const float f = frequency < 5.0f ? 5.0f : std::min (0.48f * (float) rate, frequency);
    const float g = std::tan ((float) pi * f / (float) rate);
    filter.g = g;
    filter.k = k;
    filter.a1 = 1.0f / (1.0f + g * (g + k));
    filter.a2 = g * filter.a1;
    filter.a3 = g * filter.a2;
}
} // namespace trov::dsp
