/*
 * Gives ids 12 to 16 an amp creator, three tone controls and a description, and leaves other
 * entries untouched.
 */
#include "../PedalFamilies.h"
#include "../../dsp/AmpPedal.h"

#include <memory>

namespace trov::families
{
using dsp::AmpPedal;

void fillAmps (PedalInfo& info)
{
    if (! info.idInRange (12, 16))
        return;

    switch (info.id)
    {
        case 12: info.create = [] { return std::make_unique<AmpPedal> (&AmpPedal::tweed); }; break;
        case 13: info.create = [] { return std::make_unique<AmpPedal> (&AmpPedal::chime); }; break;
        case 14: info.create = [] { return std::make_unique<AmpPedal> (&AmpPedal::stack); }; break;
        case 15: info.create = [] { return std::make_unique<AmpPedal> (&AmpPedal::lead); }; break;
        // The range check above leaves only id 16 for the default branch.
        default: info.create = [] { return std::make_unique<AmpPedal> (&AmpPedal::modern); }; break;
    }

    // Shared by the three bands: position 0.5 gives -12 + 0.5 * 24 = 0 dB, so each starts flat.
    // The fourth extra slot is not set, and the drive and character specs are left as they were.
    const auto toneBand = ControlSpec::make (ControlSpec::Kind::linear, -12.0f, 12.0f, "dB", 1);
    info.setExtraControl (0, "Bass", toneBand, 0.5f,
                          "Bass: cut or boost the lows after the speaker, around 110 Hz and below");
    info.setExtraControl (1, "Mid", toneBand, 0.5f,
                          "Mid: cut or boost around 650 Hz, after the speaker. Down for a scoop, up for a honk");
    info.setExtraControl (2, "Treble", toneBand, 0.5f,
                          "Treble: cut or boost the top after the speaker, around 3.8 kHz and above");
    info.info = "A whole amp: preamp, tone, power stage and speaker.";
}
} // namespace trov::families
