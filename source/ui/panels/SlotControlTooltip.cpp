/*
 * Maps a control number and a pedal type to help text in a single stateless lookup, so a panel can
 * ask again each time its model changes.
 */
#include "SlotControlTooltip.h"

#include "catalogue/PedalInfo.h"

namespace trov::ui
{
juce::String slotControlTooltip (int kind, int pedalType)
{
    // Null when the catalogue has no entry for the type. Only cases 2 and 3 read it, so callers
    // asking for the other kinds can leave the type at its default.
    const auto* info = findPedalInfo (pedalType);

    switch (kind)
    {
        case 0:
            return "The pedal in this slot. Click to choose one. Drag it (or any bare part of the pedal) along the board to move "
                   "the pedal: the others make room";
        case 1:
            return "Footswitch: this slot on or off (a short, click-free crossfade). Off, the signal goes round it";
        case 2:
            // The fixed text keeps the Drive knob explained in an empty slot, where there is no
            // model to describe it; Character does the same below.
            return info != nullptr ? juce::String (info->driveTooltip)
                                   : juce::String ("Drive: how hard the pedal in this slot is pushed (no pedal here yet)");
        case 3:
            return info != nullptr ? juce::String (info->characterTooltip)
                                   : juce::String ("Character: each pedal's own second control (no pedal here yet)");
        case 4:
            return "Level: the slot's output, into the next slot. Use it to hit the next pedal harder or softer";
        case 5:
            return "HP: a high-pass on this pedal's output, 12 dB per octave, up to 2 kHz. Takes the mud or the boom out of what "
                   "the pedal adds. All the way down it is off";
        case 6:
            return "MIX: this pedal against what came into its slot. 100 % is the pedal alone, 0 % is as if it were off. Reverbs, "
                   "delays and resonators put out the effect alone, so this is how much of it you hear (choosing one sets it for "
                   "you)";
        default:
            return {};
    }
}
} // namespace trov::ui
