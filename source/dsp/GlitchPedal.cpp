#include "GlitchPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
// Clamp to +-1 that also turns NaN into 0, because the result becomes an integer. Written
// as selects: loud input clips at random, which makes branches mispredict.
inline float clampUnit (float v)
{
    float limited = v < 1.0f ? v : 1.0f;
    limited = limited > -1.0f ? limited : -1.0f;
    return v == v ? limited : 0.0f;
}
} // namespace

void GlitchPedal::allocate (double maxRate, int)
{
    // Bounded so that the size below stays a small int whatever the caller passes.
    const double limitedRate = std::isfinite (maxRate) ? std::clamp (maxRate, 0.0, 1.0e8) : 0.0;
    const int needed = std::max (12 + (int) (0.003 * limitedRate), 16);
    int size = 16;
    while (size < needed)
        size *= 2;

    for (auto& ring : rings)
        ring.resize ((size_t) size, 0.0f);
    mask = size - 1;
    writePosition = 0;
}

void GlitchPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = smoothingCoefficient (rate);
}

void GlitchPedal::reset()
{
    gain.first = true;
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);
    writePosition = 0;
}

int GlitchPedal::gapDelay (float gap, double rate) noexcept
{
    // 0.02 ms at Gap 0 up to 3 ms at Gap 1, never below one sample; rounded half away from zero.
    // Written so that a NaN rate also ends at one sample.
    double samples = 0.02 * std::pow (150.0, (double) clamp01 (gap)) * rate * 0.001;
    if (! (samples >= 1.0))
        samples = 1.0;
    return (int) std::round (std::min (samples, 1.0e9));
}

void GlitchPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    // The rings exist only after allocate(); until then the audio passes untouched.
    if (rings[0].size() != (size_t) mask + 1 || rings[1].size() != (size_t) mask + 1)
        return;

    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (24.0f * d));
    const int delay = std::min (mask - 2, gapDelay (c, sampleRate));

    float* ring0 = rings[0].data();
    float* ring1 = rings[1].data();
    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        const float a = clampUnit (g * left[i]);
        const float b = clampUnit (g * right[i]);
        const int readPosition = (writePosition - delay) & mask;

        left[i] = combine (ring0[readPosition], a);
        right[i] = combine (ring1[readPosition], b);

        ring0[writePosition] = a;
        ring1[writePosition] = b;
        writePosition = (writePosition + 1) & mask;
    }
}
} // namespace trov::dsp
