#pragma once

#include "BoardParams.h"
#include "../catalogue/PedalInfo.h"

namespace trov
{
// The four extra-control values a slot's pedal receives: a slot value of 0 or more is
// used (capped at 1); a negative or NaN value asks for the model's catalogue default.
inline void resolveExtraControls (const SlotParams& slot, const PedalInfo& info, float values[4]) noexcept
{
    for (int i = 0; i < 4; ++i)
    {
        const float v = slot.extra[i];
        values[i] = v >= 0.0f ? (v < 1.0f ? v : 1.0f) : info.extras[i].defaultValue;
    }
}
} // namespace trov
