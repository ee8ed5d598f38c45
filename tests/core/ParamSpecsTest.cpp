/*
 * Pins down the parameter table that the rest of the program indexes by plain numbers. Rows 0 to
 * 71 hold six pedal slots of twelve controls, and rows 72 to 89 hold the board-wide controls. The
 * first two tests check the table itself, the third the lookups by index and by id, and the last
 * two the ranges that makeParamRange derives from a row. Because the expected positions are
 * written out here, inserting or moving a row breaks these tests until the lists below follow.
 */
#include "processor/ParamSpecs.h"
#include "processor/ParamRange.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// The order is the row order within a slot, so the position in this array is the offset from the
// slot's first row. Hp is entry 5, which puts it at row 2 * 12 + 5 = 29 for the third slot.
const char* const slotSuffixes[12] = { "Type", "On", "Drive", "Char", "Level", "Hp", "Mix", "Lp", "X1", "X2", "X3", "X4" };
const char* const slotNames[12] = { "Pedal", "On", "Drive", "Character", "Level", "HP", "Mix", "LP",
                                    "Extra 1", "Extra 2", "Extra 3", "Extra 4" };
// Entry i belongs to row 72 + i, as 6 slots * 12 controls = 72. Gate is entry 4 and sits at row
// 76, and Macro8 is entry 17 at row 89.
const char* const boardIds[18] = { "Input", "Output", "Mix", "LowKeep", "Gate", "Limiter", "Oversampling", "DcBlock", "Bypass",
                                   "Morph", "Macro1", "Macro2", "Macro3", "Macro4", "Macro5", "Macro6", "Macro7", "Macro8" };
} // namespace

TEST (ParamSpecs, SlotRowsRepeatTheSameTwelveControlsWithTheSlotNumber)
{
    const ParamSpec& firstSlotHp = paramSpecs[5];

    for (int s = 0; s < 6; ++s)
    {
        for (int k = 0; k < 12; ++k)
        {
            // Ids count slots from 1 while the group counts from 0: s = 2, k = 5 gives row 29, id
            // "Slot3Hp" and group 2.
            const auto& row = paramSpecs[s * 12 + k];
            const auto& first = paramSpecs[k];
            SCOPED_TRACE (row.id);
            EXPECT_EQ (std::string (row.id), "Slot" + std::to_string (s + 1) + slotSuffixes[k]);
            EXPECT_EQ (std::string (row.name), "Slot " + std::to_string (s + 1) + " " + slotNames[k]);
            EXPECT_EQ (row.group, s);
            EXPECT_EQ (row.flags, 0);
            EXPECT_STREQ (row.choices, "");
            EXPECT_EQ (row.kind, first.kind);
            EXPECT_EQ (row.minValue, first.minValue);
            EXPECT_EQ (row.maxValue, first.maxValue);
            EXPECT_EQ (row.defaultValue, first.defaultValue);
            EXPECT_EQ (row.centre, first.centre);
            EXPECT_EQ (row.textKind, first.textKind);
        }
    }

    EXPECT_EQ (paramSpecs[0].kind, ParamKind::integer);
    EXPECT_EQ (paramSpecs[0].maxValue, 127.0f);
    EXPECT_EQ (paramSpecs[1].kind, ParamKind::toggle);
    EXPECT_EQ (paramSpecs[4].minValue, -24.0f);
    EXPECT_EQ (paramSpecs[4].maxValue, 12.0f);
    // 632 is about the geometric mean of 20 and 20000, so half travel falls midway on a
    // logarithmic frequency scale.
    EXPECT_EQ (firstSlotHp.centre, 632.0f);
    EXPECT_EQ (firstSlotHp.textKind, TextKind::frequencyOffAtMinimum);
    EXPECT_EQ (paramSpecs[7].defaultValue, 20000.0f);
    EXPECT_EQ (paramSpecs[7].textKind, TextKind::frequencyOffAtMaximum);
    EXPECT_EQ (paramSpecs[8].textKind, TextKind::extraPercent);
}

TEST (ParamSpecs, BoardRowsFollowTheSlotsWithTheirDefaults)
{
    for (int i = 0; i < 18; ++i)
        EXPECT_STREQ (paramSpecs[72 + i].id, boardIds[i]);

    const auto& oversampling = paramSpecs[trov::ParamIndex::oversampling];
    EXPECT_EQ (oversampling.kind, ParamKind::choice);
    EXPECT_STREQ (oversampling.choices, "Off|2x|4x|8x");
    // The default is an index into the choices text counted from zero, so 2 selects "4x".
    EXPECT_EQ (oversampling.defaultValue, 2.0f);
    EXPECT_EQ (oversampling.group, 7);

    EXPECT_EQ (paramSpecs[trov::ParamIndex::limiter].defaultValue, 1.0f);
    EXPECT_EQ (paramSpecs[trov::ParamIndex::dcBlock].defaultValue, 1.0f);
    EXPECT_STREQ (paramSpecs[trov::ParamIndex::dcBlock].name, "DC Blocker");
    EXPECT_EQ (paramSpecs[trov::ParamIndex::bypass].defaultValue, 0.0f);
    EXPECT_EQ (paramSpecs[trov::ParamIndex::gate].minValue, -80.0f);
    EXPECT_EQ (paramSpecs[trov::ParamIndex::gate].textKind, TextKind::decibelsOffAtMinimum);
    EXPECT_EQ (paramSpecs[trov::ParamIndex::input].maxValue, 24.0f);
    EXPECT_EQ (paramSpecs[trov::ParamIndex::output].maxValue, 12.0f);
    EXPECT_STREQ (paramSpecs[trov::ParamIndex::lowKeep].name, "Low Keep");
    EXPECT_STREQ (paramSpecs[89].name, "Macro 8");

    for (int i = 0; i < trov::paramCount; ++i)
    {
        const auto& row = paramSpecs[i];
        SCOPED_TRACE (row.id);
        // Both sides are booleans, so this fails when oversampling lacks the flag and also when
        // another row has it.
        EXPECT_EQ ((row.flags & trov::notAutomatable) != 0, i == trov::ParamIndex::oversampling);
        EXPECT_LE (row.minValue, row.defaultValue);
        EXPECT_LE (row.defaultValue, row.maxValue);

        if (i >= 72)
            EXPECT_EQ (row.group, i == trov::ParamIndex::oversampling ? 7 : 6);
    }
}

TEST (ParamSpecs, LookupsClampIndexesAndMatchIdsExactly)
{
    // Indexes outside the table land on the nearest end: -5 becomes row 0 and 200 becomes row 89.
    EXPECT_STREQ (paramSpecAt (-5).id, "Slot1Type");
    EXPECT_STREQ (paramSpecAt (200).id, "Macro8");
    EXPECT_STREQ (paramSpecAt (29).id, "Slot3Hp");

    EXPECT_EQ (paramIndexForId ("Slot3Hp"), 29);
    // The id lookup does not fall back to a near match. Other letter case, an empty id or a
    // trailing blank gives -1, which callers must tell apart from a row.
    EXPECT_EQ (paramIndexForId ("slot3hp"), -1);
    EXPECT_EQ (paramIndexForId (""), -1);
    EXPECT_EQ (paramIndexForId ("Slot3Hp "), -1);

    std::set<std::string> ids;

    for (int i = 0; i < trov::paramCount; ++i)
    {
        ids.insert (paramSpecs[i].id);
        EXPECT_EQ (paramIndexForId (paramSpecs[i].id), i);
    }

    EXPECT_EQ (ids.size(), 90u);
}

TEST (ParamSpecs, SkewedRangesPutTheCentreAtMidTravel)
{
    struct Case { int index; float midValue; float skew; };

    const Case cases[] = {
        { 17, 632.0f, 0.19885f },  // Slot2Hp
        { 19, 632.0f, 0.19885f },  // Slot2Lp
        { trov::ParamIndex::lowKeep, 100.0f, 0.55329f },
        { trov::ParamIndex::input, 0.0f, 1.0f },
        { trov::ParamIndex::gate, -40.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (paramSpecs[c.index].id);
        const auto range = makeParamRange (c.index);
        // The tolerance has a relative and an absolute part. For 632 it is about 0.063; for a
        // centre of 0 the relative part vanishes and 0.0001 remains.
        EXPECT_NEAR (range.convertFrom0to1 (0.5f), c.midValue, std::abs (c.midValue) * 1e-4f + 1e-4f);
        // The skew is log(0.5) divided by the log of the centre's share of the range. For 20 to
        // 20000 with centre 632 that share is 612 / 19980 = 0.0306, which gives 0.19885.
        EXPECT_NEAR (range.skew, c.skew, 1e-4f);
        EXPECT_EQ (range.interval, 0.0f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_EQ (range.start, paramSpecs[c.index].minValue);
        EXPECT_EQ (range.end, paramSpecs[c.index].maxValue);
    }
}

TEST (ParamSpecs, StepRangesForSwitchesChoicesAndTheType)
{
    for (int index : { 0, 1, trov::ParamIndex::limiter, trov::ParamIndex::oversampling, trov::ParamIndex::bypass })
    {
        SCOPED_TRACE (paramSpecs[index].id);
        const auto range = makeParamRange (index);
        EXPECT_EQ (range.interval, 1.0f);
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_EQ (range.start, paramSpecs[index].minValue);
        EXPECT_EQ (range.end, paramSpecs[index].maxValue);
    }

    // Range building clamps its index as well: -3 gives the range of row 0, which ends at 127, and
    // 500 gives that of row 89, which ends at 1.
    EXPECT_EQ (makeParamRange (-3).end, 127.0f);
    EXPECT_EQ (makeParamRange (500).end, 1.0f);
}
