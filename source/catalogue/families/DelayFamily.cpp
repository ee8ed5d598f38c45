/*
 * Turns a delay id into a variant index and sets the entry's creator, knob ranges and defaults
 * from that variant's row.
 */
#include "../PedalFamilies.h"

#include "dsp/DelayPedal.h"

#include <memory>

namespace trov::families
{
void fillDelay (PedalInfo& info)
{
    // Two id blocks form one run of variants: 58 to 61 give 0 to 3, and 66 to 69 give 4 to 7.
    int variantIndex = 0;
    if (info.idInRange (58, 61))
        variantIndex = info.id - 58;
    else if (info.idInRange (66, 69))
        variantIndex = info.id - 62;
    else
        return;

    const auto& row = dsp::DelayPedal::variant (variantIndex);
    // Captured by value, since the creator can be called long after this function returns.
    info.create = [variantIndex] { return std::make_unique<trov::dsp::DelayPedal> (variantIndex); };

    info.driveSpec = row.synced ? ControlSpec::make (ControlSpec::Kind::division, 0.0f, 1.0f)
                                : ControlSpec::make (ControlSpec::Kind::time, 0.03f, 1.0f);
    // A feedbackMax of 0.9, for example, gives a knob from 0 to 90 %.
    info.characterSpec = ControlSpec::make (ControlSpec::Kind::linear, 0.0f, 100.0f * row.feedbackMax, "%", 0);

    // A cut of 0 in the row means off. Zero has no place on a logarithmic scale, so Low Cut then
    // takes the bottom end and High Cut the top.
    info.setExtraControl (0, "Low Cut", ControlSpec::make (ControlSpec::Kind::frequency, 20.0f, 2000.0f),
                          row.lowCut > 0.0f ? logPosition (row.lowCut, 20.0f, 2000.0f) : 0.0f,
                          "Low Cut: every repeat is thinner. All the way down it is off");
    info.setExtraControl (1, "High Cut", ControlSpec::make (ControlSpec::Kind::frequency, 500.0f, 20000.0f),
                          row.highCut > 0.0f ? logPosition (row.highCut, 500.0f, 20000.0f) : 1.0f,
                          "High Cut: every repeat is duller. All the way up it is off");
    // Halved, so a row drive of 1 starts in the middle and 2 at the top.
    info.setExtraControl (2, "Drive", ControlSpec {}, row.drive * 0.5f, "Drive: how much every repeat is saturated");
    info.setExtraControl (3, "Wow", ControlSpec::make (ControlSpec::Kind::linear, 0.0f, 1.0f, "ms", 2), row.wow,
                          "Wow: how far the time wanders, as a tape does");

    info.info = row.synced
                    ? "Echoes in time with the project. Only the echoes come out: MIX is how much of them you hear."
                    : "Echoes. Type the time in ms, or as a note length (1/8D). Only the echoes come out: MIX is how much of them you hear.";
}
} // namespace trov::families
