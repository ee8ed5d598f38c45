#include "FoldPedal.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>

namespace trov::dsp
{
namespace
{
constexpr float pi = 3.14159265358979323846f;
}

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

    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.next();
        const float foldAmount = folds.next();
        const int whole = std::clamp ((int) foldAmount, 1, 6);
        const float fraction = std::clamp (foldAmount - (float) whole, 0.0f, 1.0f);

        for (int ch = 0; ch < 2; ++ch)
        {
            float y = std::sin (0.5f * pi * g * channels[ch][i]);
            for (int k = 1; k < whole; ++k)
                y = std::sin (pi * y);
            if (fraction > 0.0f && whole < 6)
                y += (std::sin (pi * y) - y) * fraction; // towards one fold more
            channels[ch][i] = 0.5f * (y - dcBlock[ch].lowPass (y));
        }
    }
}
} // namespace trov::dsp
