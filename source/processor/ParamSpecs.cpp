/*
 * Holds the table that defines the plugin's 90 parameters, with one lookup by index and one by id.
 * A row's position is its parameter index, and other code computes with those positions instead of
 * searching: the modulation mapping divides by the number of rows per slot, and makeParamRange
 * fetches its limits, kind and centre by index. The two lookups treat bad input differently:
 * paramSpecAt falls back to the nearest row, while paramIndexForId reports -1. A result of
 * paramIndexForId therefore has to be checked before it goes into paramSpecAt, or an unknown id
 * would quietly become the first row.
 */
#include "ParamSpecs.h"

#include <algorithm>

namespace trov
{
// Rows 0..71 are six slots of 12 rows in identical order, Type and On first, then the ten that are
// modulation targets. Input to Gate are 72..76 and must stay adjacent, as must Morph at 81 and the
// macros at 82..89, because Modulation.cpp reaches them by adding offsets. Inserting or moving a
// row shifts every later index. The three numbers after the limits and default are not all plain:
// the 0-based slot number near the end is 6 for board rows and 7 for Oversampling, and a centre of
// 0 means no skew, even for Level, whose range contains 0.
const ParamSpec paramSpecs[paramCount] = {
    // Slot 1
    { "Slot1Type", "Slot 1 Pedal", ParamKind::integer, 0.0f, 127.0f, 0.0f, 0.0f, TextKind::pedalName, "", 0, 0 },
    { "Slot1On", "Slot 1 On", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 0, 0 },
    { "Slot1Drive", "Slot 1 Drive", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 0, 0 },
    { "Slot1Char", "Slot 1 Character", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 0, 0 },
    { "Slot1Level", "Slot 1 Level", ParamKind::floating, -24.0f, 12.0f, 0.0f, 0.0f, TextKind::decibels, "", 0, 0 },
    { "Slot1Hp", "Slot 1 HP", ParamKind::floating, 20.0f, 20000.0f, 20.0f, 632.0f, TextKind::frequencyOffAtMinimum, "", 0, 0 },
    { "Slot1Mix", "Slot 1 Mix", ParamKind::floating, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::percent, "", 0, 0 },
    { "Slot1Lp", "Slot 1 LP", ParamKind::floating, 20.0f, 20000.0f, 20000.0f, 632.0f, TextKind::frequencyOffAtMaximum, "", 0, 0 },
    { "Slot1X1", "Slot 1 Extra 1", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 0, 0 },
    { "Slot1X2", "Slot 1 Extra 2", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 0, 0 },
    { "Slot1X3", "Slot 1 Extra 3", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 0, 0 },
    { "Slot1X4", "Slot 1 Extra 4", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 0, 0 },
    // Slot 2
    { "Slot2Type", "Slot 2 Pedal", ParamKind::integer, 0.0f, 127.0f, 0.0f, 0.0f, TextKind::pedalName, "", 1, 0 },
    { "Slot2On", "Slot 2 On", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 1, 0 },
    { "Slot2Drive", "Slot 2 Drive", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 1, 0 },
    { "Slot2Char", "Slot 2 Character", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 1, 0 },
    { "Slot2Level", "Slot 2 Level", ParamKind::floating, -24.0f, 12.0f, 0.0f, 0.0f, TextKind::decibels, "", 1, 0 },
    { "Slot2Hp", "Slot 2 HP", ParamKind::floating, 20.0f, 20000.0f, 20.0f, 632.0f, TextKind::frequencyOffAtMinimum, "", 1, 0 },
    { "Slot2Mix", "Slot 2 Mix", ParamKind::floating, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::percent, "", 1, 0 },
    { "Slot2Lp", "Slot 2 LP", ParamKind::floating, 20.0f, 20000.0f, 20000.0f, 632.0f, TextKind::frequencyOffAtMaximum, "", 1, 0 },
    { "Slot2X1", "Slot 2 Extra 1", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 1, 0 },
    { "Slot2X2", "Slot 2 Extra 2", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 1, 0 },
    { "Slot2X3", "Slot 2 Extra 3", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 1, 0 },
    { "Slot2X4", "Slot 2 Extra 4", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 1, 0 },
    // Slot 3
    { "Slot3Type", "Slot 3 Pedal", ParamKind::integer, 0.0f, 127.0f, 0.0f, 0.0f, TextKind::pedalName, "", 2, 0 },
    { "Slot3On", "Slot 3 On", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 2, 0 },
    { "Slot3Drive", "Slot 3 Drive", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 2, 0 },
    { "Slot3Char", "Slot 3 Character", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 2, 0 },
    { "Slot3Level", "Slot 3 Level", ParamKind::floating, -24.0f, 12.0f, 0.0f, 0.0f, TextKind::decibels, "", 2, 0 },
    { "Slot3Hp", "Slot 3 HP", ParamKind::floating, 20.0f, 20000.0f, 20.0f, 632.0f, TextKind::frequencyOffAtMinimum, "", 2, 0 },
    { "Slot3Mix", "Slot 3 Mix", ParamKind::floating, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::percent, "", 2, 0 },
    { "Slot3Lp", "Slot 3 LP", ParamKind::floating, 20.0f, 20000.0f, 20000.0f, 632.0f, TextKind::frequencyOffAtMaximum, "", 2, 0 },
    { "Slot3X1", "Slot 3 Extra 1", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 2, 0 },
    { "Slot3X2", "Slot 3 Extra 2", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 2, 0 },
    { "Slot3X3", "Slot 3 Extra 3", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 2, 0 },
    { "Slot3X4", "Slot 3 Extra 4", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 2, 0 },
    // Slot 4
    { "Slot4Type", "Slot 4 Pedal", ParamKind::integer, 0.0f, 127.0f, 0.0f, 0.0f, TextKind::pedalName, "", 3, 0 },
    { "Slot4On", "Slot 4 On", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 3, 0 },
    { "Slot4Drive", "Slot 4 Drive", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 3, 0 },
    { "Slot4Char", "Slot 4 Character", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 3, 0 },
    { "Slot4Level", "Slot 4 Level", ParamKind::floating, -24.0f, 12.0f, 0.0f, 0.0f, TextKind::decibels, "", 3, 0 },
    { "Slot4Hp", "Slot 4 HP", ParamKind::floating, 20.0f, 20000.0f, 20.0f, 632.0f, TextKind::frequencyOffAtMinimum, "", 3, 0 },
    { "Slot4Mix", "Slot 4 Mix", ParamKind::floating, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::percent, "", 3, 0 },
    { "Slot4Lp", "Slot 4 LP", ParamKind::floating, 20.0f, 20000.0f, 20000.0f, 632.0f, TextKind::frequencyOffAtMaximum, "", 3, 0 },
    { "Slot4X1", "Slot 4 Extra 1", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 3, 0 },
    { "Slot4X2", "Slot 4 Extra 2", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 3, 0 },
    { "Slot4X3", "Slot 4 Extra 3", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 3, 0 },
    { "Slot4X4", "Slot 4 Extra 4", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 3, 0 },
    // Slot 5
    { "Slot5Type", "Slot 5 Pedal", ParamKind::integer, 0.0f, 127.0f, 0.0f, 0.0f, TextKind::pedalName, "", 4, 0 },
    { "Slot5On", "Slot 5 On", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 4, 0 },
    { "Slot5Drive", "Slot 5 Drive", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 4, 0 },
    { "Slot5Char", "Slot 5 Character", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 4, 0 },
    { "Slot5Level", "Slot 5 Level", ParamKind::floating, -24.0f, 12.0f, 0.0f, 0.0f, TextKind::decibels, "", 4, 0 },
    { "Slot5Hp", "Slot 5 HP", ParamKind::floating, 20.0f, 20000.0f, 20.0f, 632.0f, TextKind::frequencyOffAtMinimum, "", 4, 0 },
    { "Slot5Mix", "Slot 5 Mix", ParamKind::floating, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::percent, "", 4, 0 },
    { "Slot5Lp", "Slot 5 LP", ParamKind::floating, 20.0f, 20000.0f, 20000.0f, 632.0f, TextKind::frequencyOffAtMaximum, "", 4, 0 },
    { "Slot5X1", "Slot 5 Extra 1", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 4, 0 },
    { "Slot5X2", "Slot 5 Extra 2", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 4, 0 },
    { "Slot5X3", "Slot 5 Extra 3", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 4, 0 },
    { "Slot5X4", "Slot 5 Extra 4", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 4, 0 },
    // Slot 6
    { "Slot6Type", "Slot 6 Pedal", ParamKind::integer, 0.0f, 127.0f, 0.0f, 0.0f, TextKind::pedalName, "", 5, 0 },
    { "Slot6On", "Slot 6 On", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 5, 0 },
    { "Slot6Drive", "Slot 6 Drive", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 5, 0 },
    { "Slot6Char", "Slot 6 Character", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::percent, "", 5, 0 },
    { "Slot6Level", "Slot 6 Level", ParamKind::floating, -24.0f, 12.0f, 0.0f, 0.0f, TextKind::decibels, "", 5, 0 },
    { "Slot6Hp", "Slot 6 HP", ParamKind::floating, 20.0f, 20000.0f, 20.0f, 632.0f, TextKind::frequencyOffAtMinimum, "", 5, 0 },
    { "Slot6Mix", "Slot 6 Mix", ParamKind::floating, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::percent, "", 5, 0 },
    { "Slot6Lp", "Slot 6 LP", ParamKind::floating, 20.0f, 20000.0f, 20000.0f, 632.0f, TextKind::frequencyOffAtMaximum, "", 5, 0 },
    { "Slot6X1", "Slot 6 Extra 1", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 5, 0 },
    { "Slot6X2", "Slot 6 Extra 2", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 5, 0 },
    { "Slot6X3", "Slot 6 Extra 3", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 5, 0 },
    { "Slot6X4", "Slot 6 Extra 4", ParamKind::floating, 0.0f, 1.0f, 0.5f, 0.0f, TextKind::extraPercent, "", 5, 0 },
    // Board
    { "Input", "Input", ParamKind::floating, -24.0f, 24.0f, 0.0f, 0.0f, TextKind::decibels, "", 6, 0 },
    { "Output", "Output", ParamKind::floating, -24.0f, 12.0f, 0.0f, 0.0f, TextKind::decibels, "", 6, 0 },
    { "Mix", "Mix", ParamKind::floating, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "LowKeep", "Low Keep", ParamKind::floating, 20.0f, 300.0f, 20.0f, 100.0f, TextKind::frequencyOffAtMinimum, "", 6, 0 },
    { "Gate", "Gate", ParamKind::floating, -80.0f, 0.0f, -80.0f, 0.0f, TextKind::decibelsOffAtMinimum, "", 6, 0 },
    { "Limiter", "Limiter", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 6, 0 },
    { "Oversampling", "Oversampling", ParamKind::choice, 0.0f, 3.0f, 2.0f, 0.0f, TextKind::plain, "Off|2x|4x|8x", 7, notAutomatable },
    { "DcBlock", "DC Blocker", ParamKind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, TextKind::plain, "", 6, 0 },
    { "Bypass", "Bypass", ParamKind::toggle, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::plain, "", 6, 0 },
    { "Morph", "Morph", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro1", "Macro 1", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro2", "Macro 2", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro3", "Macro 3", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro4", "Macro 4", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro5", "Macro 5", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro6", "Macro 6", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro7", "Macro 7", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
    { "Macro8", "Macro 8", ParamKind::floating, 0.0f, 1.0f, 0.0f, 0.0f, TextKind::percent, "", 6, 0 },
};

// Gives access to a row without a range check by the caller: -1 yields Slot1Type and 90 yields
// Macro8. The result refers to the table itself, so it stays valid for the life of the program and
// nothing is copied. Since a wrong index still produces a plausible row, callers that must tell a
// wrong index from a right one have to test it themselves, as targetOfParameter does with its own
// range checks.
const ParamSpec& paramSpecAt (int index) noexcept
{
    // std::clamp includes its upper limit, so that limit has to be the last valid index, 89, and
    // not the row count.
    return paramSpecs[std::clamp (index, 0, paramCount - 1)];
}

// Searches the table from the front and returns the position of the first row whose id matches, so
// ids have to stay unique for every row to be reachable. The comparison is exact and
// case-sensitive and uses the id, not the display name: "Slot2Drive" gives 14, while "slot2drive"
// and "Slot 2 Drive" both give -1.
int paramIndexForId (const juce::String& id)
{
    // The scan makes up to 90 string comparisons, and an unknown id costs the full number. Code
    // that needs the same parameter repeatedly can keep the index, since the table is constant.
    for (int i = 0; i < paramCount; ++i)
        if (id == paramSpecs[i].id)
            return i;

    // An empty or unknown id ends here. -1 lies outside the table, so it cannot be confused with
    // Slot1Type at index 0, and targetOfParameter and sourceOfParameter also answer -1 when they
    // are given it.
    return -1;
}
} // namespace trov
