#include "../PedalFamilies.h"

#include "../../dsp/ChainsawPedal.h"
#include "../../dsp/FilterPedal.h"
#include "../../dsp/FoldPedal.h"
#include "../../dsp/GlitchPedal.h"
#include "../../dsp/PushPedal.h"

namespace trov::families
{
// The extreme and utility models keep the catalogue defaults (percent knobs, no extra
// controls, no meter, no description); only their creators are set here.
void fillExtreme (PedalInfo& info)
{
    switch (info.id)
    {
        case 4:  info.create = [] { return std::make_unique<trov::dsp::ChainsawPedal>(); }; break;
        case 2:  info.create = [] { return std::make_unique<trov::dsp::FoldPedal>(); }; break;
        case 22: info.create = [] { return std::make_unique<trov::dsp::GlitchPedal>(); }; break;
        case 3:  info.create = [] { return std::make_unique<trov::dsp::PushPedal>(); }; break;
        case 10: info.create = [] { return std::make_unique<trov::dsp::FilterPedal>(); }; break;
        default: break;
    }
}
} // namespace trov::families
