#pragma once

#include "BoardParams.h"
#include "ParamSpecs.h"

namespace trov
{
// A slot's settings from `valueOf (control)`, the real value of one of its controls
// (slotOn .. slotExtra1 + 3). The type is left to the caller, which reads it its own way.
template <typename ValueOf>
SlotParams slotParamsFrom (ValueOf&& valueOf)
{
    using namespace ParamIndex;

    SlotParams params;
    params.on = valueOf (slotOn) > 0.5f;
    params.drive = valueOf (slotDrive);
    params.character = valueOf (slotChar);
    params.levelDb = valueOf (slotLevel);
    params.hpHz = valueOf (slotHp);
    params.mix = valueOf (slotMix);
    params.lpHz = valueOf (slotLp);

    for (int x = 0; x < 4; ++x)
        params.extra[x] = valueOf (slotExtra1 + x);

    return params;
}
} // namespace trov
