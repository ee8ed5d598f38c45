#include "FoldPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// sin (pi t) for any finite t, branch-free so that a batch of them vectorises. t is reduced
// exactly to r in -1..1 by an even integer, then folded into -0.5..0.5 (sin (pi r) is
// symmetric about +-0.5), where a Taylor polynomial of degree 13 is exact to 1e-9. The error
// against the exact sine stays below 2.2e-7, as that of sinf (pi * t) with its rounded
// product does; NaN and infinity give NaN, as sinf does.
inline float sinPi (float t) noexcept
{
    const float roundingMagic = 12582912.0f; // 1.5 * 2^23: the sum keeps no fraction bits
    const float half = (t * 0.5f + roundingMagic) - roundingMagic;
    const float r = t - 2.0f * half;
    const float a = std::fabs (r);
    const float folded = std::copysign (1.0f - a < a ? 1.0f - a : a, r);
    const float r2 = folded * folded;

    float p = (float) (pi * pi * pi * pi * pi * pi * pi * pi * pi * pi * pi * pi * pi / 6227020800.0);
    p = p * r2 - (float) (pi * pi * pi * pi * pi * pi * pi * pi * pi * pi * pi / 39916800.0);
    p = p * r2 + (float) (pi * pi * pi * pi * pi * pi * pi * pi * pi / 362880.0);
    p = p * r2 - (float) (pi * pi * pi * pi * pi * pi * pi / 5040.0);
    p = p * r2 + (float) (pi * pi * pi * pi * pi / 120.0);
    p = p * r2 - (float) (pi * pi * pi / 6.0);
    p = p * r2 + (float) pi;
    return folded * p;
}

constexpr int maxFolds = 6;
constexpr int batchSize = 16;
} // namespace

void FoldPedal::prepare (double rate)
{
    sampleRate = rate;
    gain.coefficient = folds.coefficient = smoothingCoefficient (rate);
    onePoleCoefficient (dcBlock[0], 15.0f, rate);
    onePoleCoefficient (dcBlock[1], 15.0f, rate);
}

void FoldPedal::reset()
{
    gain.first = folds.first = true;
    dcBlock[0].state = dcBlock[1].state = 0.0f;
}

void FoldPedal::process (float* left, float* right, int numSamples, float drive, float character)
{
    const float d = clamp01 (drive);
    const float c = clamp01 (character);
    gain.setTarget (decibelsToGain (30.0f * d));
    folds.setTarget (1.0f + 5.0f * c);

    // Each sample's chain of sines is serial, but samples are independent of each other, so
    // they are folded a batch at a time, stage by stage; only the DC block runs in order.
    for (int start = 0; start < numSamples; start += batchSize)
    {
        const int n = std::min (batchSize, numSamples - start);
        float y0[batchSize], y1[batchSize], fraction[batchSize];
        int whole[batchSize];
        int fewest = maxFolds, most = 1;

        for (int j = 0; j < n; ++j)
        {
            const float g = gain.next();
            const float foldAmount = folds.next();
            whole[j] = std::clamp ((int) foldAmount, 1, maxFolds);
            // The crossfade towards one fold more; none once all six are folded.
            fraction[j] = whole[j] < maxFolds ? std::clamp (foldAmount - (float) whole[j], 0.0f, 1.0f) : 0.0f;
            fewest = std::min (fewest, whole[j]);
            most = std::max (most, whole[j]);
            y0[j] = 0.5f * g * left[start + j];
            y1[j] = 0.5f * g * right[start + j];
        }

        for (int j = 0; j < n; ++j)
        {
            y0[j] = sinPi (y0[j]);
            y1[j] = sinPi (y1[j]);
        }

        // The folds every sample of the batch takes, then (while Folds moves across a whole
        // number) those only some take.
        for (int stage = 2; stage <= fewest; ++stage)
            for (int j = 0; j < n; ++j)
            {
                y0[j] = sinPi (y0[j]);
                y1[j] = sinPi (y1[j]);
            }
        for (int stage = fewest + 1; stage <= most; ++stage)
            for (int j = 0; j < n; ++j)
                if (stage <= whole[j])
                {
                    y0[j] = sinPi (y0[j]);
                    y1[j] = sinPi (y1[j]);
                }

        for (int j = 0; j < n; ++j)
        {
            y0[j] += (sinPi (y0[j]) - y0[j]) * fraction[j];
            y1[j] += (sinPi (y1[j]) - y1[j]) * fraction[j];
        }

        for (int j = 0; j < n; ++j)
        {
            left[start + j] = 0.5f * (y0[j] - dcBlock[0].lowPass (y0[j]));
            right[start + j] = 0.5f * (y1[j] - dcBlock[1].lowPass (y1[j]));
        }
    }
}
} // namespace trov::dsp
