#include "../PedalFamilies.h"

#include "../../dsp/IronPedal.h"
#include "../../dsp/RodentPedal.h"
#include "../../dsp/TapePedal.h"
#include "../../dsp/WarmPedal.h"

namespace trov::families
{
// The drive models keep the catalogue defaults (percent knobs, no extra controls, no
// meter, no description); only their creators are set here.
void fillDrive (PedalInfo& info)
{
    switch (info.id)
    {
        case 1:  info.create = [] { return std::make_unique<trov::dsp::RodentPedal>(); }; break;
        case 17: info.create = [] { return std::make_unique<trov::dsp::WarmPedal>(); }; break;
        case 18: info.create = [] { return std::make_unique<trov::dsp::TapePedal>(); }; break;
        case 19: info.create = [] { return std::make_unique<trov::dsp::IronPedal>(); }; break;
        default: break;
    }
}
} // namespace trov::families
