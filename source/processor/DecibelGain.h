#pragma once

#include "../dsp/DspHelpers.h"

#include <cmath>

namespace trov
{
// A board gain setting in dB and its linear gain, worked out again only when the setting
// moves: settings arrive once per chunk and mostly stand still. A NaN setting counts as
// 0 dB (it never equals the stored one, so it is looked at each time).
struct DecibelGain
{
    float dB = 0.0f;
    float gain = 1.0f;

    float of (float newDb) noexcept
    {
        if (newDb != dB)
        {
            dB = newDb;
            gain = std::isnan (newDb) ? 1.0f : dsp::decibelsToGain (newDb);
        }
        return gain;
    }
};
} // namespace trov
