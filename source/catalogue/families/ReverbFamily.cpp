/*
 * Fills the catalogue entry for ids 54 to 57 from the matching ReverbPedal variant row. The knob
 * ranges and several defaults are read from that row, so the catalogue follows the table the pedal
 * class itself provides.
 */
#include "../PedalFamilies.h"

#include "dsp/ReverbPedal.h"

#include <memory>

namespace trov::families
{
void fillReverb (PedalInfo& info)
{
    if (! info.idInRange (54, 57))
        return;

    const int variantIndex = info.id - 54;
    const auto& row = dsp::ReverbPedal::variant (variantIndex);
    info.create = [variantIndex] { return std::make_unique<trov::dsp::ReverbPedal> (variantIndex); };

    info.driveSpec = ControlSpec::make (ControlSpec::Kind::time, row.decayMin, row.decayMax);
    info.characterSpec = ControlSpec::make (ControlSpec::Kind::frequency, row.toneMin, row.toneMax);

    // The default is a position from 0 to 1, so the row's milliseconds are divided by the top of
    // the range: 20 ms would give 0.2. Change both 100s together.
    info.setExtraControl (0, "Pre-delay", ControlSpec::make (ControlSpec::Kind::linear, 0.0f, 100.0f, "ms", 0),
                          row.preDelayMs / 100.0f,
                          "Pre-delay: how long before the reverb starts. A little keeps the dry sound clear in front of it");
    // The limits given to logPosition must match those of the spec, or the default lands on
    // another frequency.
    info.setExtraControl (1, "Low Cut", ControlSpec::make (ControlSpec::Kind::frequency, 20.0f, 1000.0f),
                          logPosition (row.lowCut, 20.0f, 1000.0f), "Low Cut: keeps the lows out of the reverb");
    info.setExtraControl (2, "Width", ControlSpec {}, 1.0f, "Width: from mono (0 %) to as wide as the reverb is (100 %)");
    // Only variants with some modulation depth get this control; 0.5 on 0 to 200 % is 100 %, the
    // variant's own amount.
    if (row.modDepthMs > 0.0f)
        info.setExtraControl (3, "Mod", ControlSpec::make (ControlSpec::Kind::linear, 0.0f, 200.0f, "%", 0), 0.5f,
                              "Mod: how much the tail moves, against this reverb's own (100 %). More is lusher and less in tune");

    info.info = "The reverb alone comes out of the pedal: MIX is how much of it you hear.";
}
} // namespace trov::families
