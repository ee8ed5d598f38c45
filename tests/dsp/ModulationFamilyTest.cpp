/*
 * Checks that the catalogue entries of the modulation pedals agree with the variant rows behind
 * them. The first test looks each id up with findPedalInfo, compares labels, ranges and extra
 * controls with a hand-written table, then builds pedals through the entry's creator and checks
 * which row they hold. The second goes the other way and turns the default positions of the extras
 * back into a feedback amount and two scales. An id that is not found ends the whole test, because
 * ASSERT returns from the test body.
 */
#include "catalogue/PedalInfo.h"
#include "dsp/ModPedal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using trov::dsp::ModPedal;

TEST (ModulationFamily, EntriesFollowTheirVariantRows)
{
    struct Case
    {
        int id;
        const char* name;
        int variant;
        float driveMin, driveMax;
        float feedbackDefault; // below 0: no extra controls
        const char* info;
    };
    const char* const chorusInfo = "A copy of the sound whose delay keeps moving.";
    const char* const flangerInfo = "A very short moving delay with feedback: a comb sweeping through the sound.";
    const char* const vibratoInfo = "The pitch moves, and nothing else.";
    const Case cases[] = {
        { 23, "Chorus", 0, 0.1f, 6.0f, 0.5f, chorusInfo },      { 24, "Ensemble", 1, 0.15f, 3.0f, 0.5f, chorusInfo },
        { 25, "Dimension", 2, 0.2f, 1.5f, 0.5f, chorusInfo },   { 26, "Detune", 3, 3.0f, 40.0f, -1.0f, chorusInfo },
        { 27, "Flanger", 4, 0.05f, 5.0f, 0.789f, flangerInfo }, { 28, "Jet", 5, 0.03f, 2.0f, 0.963f, flangerInfo },
        { 29, "Zero", 6, 0.05f, 3.0f, -1.0f, flangerInfo },     { 30, "Metal", 7, 0.02f, 8.0f, 0.026f, flangerInfo },
        { 35, "Vibrato", 8, 0.5f, 10.0f, 0.5f, vibratoInfo },   { 36, "Wow", 9, 0.2f, 4.0f, -1.0f, vibratoInfo },
        { 37, "Rotary", 10, 0.7f, 7.0f, -1.0f, vibratoInfo },   { 38, "Warble", 11, 0.5f, 12.0f, -1.0f, vibratoInfo },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto* info = trov::findPedalInfo (c.id);
        ASSERT_NE (info, nullptr);
        EXPECT_STREQ (info->name, c.name);
        EXPECT_STREQ (info->info, c.info);
        EXPECT_FALSE (info->showsReduction);

        const bool detune = c.id == 26;
        EXPECT_EQ (info->driveSpec.kind, detune ? ControlSpec::Kind::linear : ControlSpec::Kind::frequency);
        EXPECT_FLOAT_EQ (info->driveSpec.minValue, c.driveMin);
        EXPECT_FLOAT_EQ (info->driveSpec.maxValue, c.driveMax);
        EXPECT_STREQ (info->driveSpec.unit, detune ? "ct" : "");
        EXPECT_EQ (info->driveSpec.decimals, detune ? 0 : 1);
        EXPECT_EQ (info->characterSpec.kind, ControlSpec::Kind::percent);

        if (c.feedbackDefault < 0.0f)
        {
            // A null name marks an empty slot, so a row without extras must show four of them.
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ (info->extraControl (x).name, nullptr) << x;
        }
        else
        {
            EXPECT_STREQ (info->extraControl (0).name, "Feedback");
            // Positions are written to three decimals in the table, hence 5e-4: Flanger's 0.789
            // maps to (2 * 0.789 - 1) * 0.95, about 0.55 feedback.
            EXPECT_NEAR (info->extraControl (0).defaultValue, c.feedbackDefault, 5e-4f);
            EXPECT_FLOAT_EQ (info->extraControl (0).spec.minValue, -95.0f);
            EXPECT_STREQ (info->extraControl (1).name, "Delay");
            EXPECT_NEAR (info->extraControl (1).defaultValue, 1.0f / 3.0f, 1e-6f);
            EXPECT_FLOAT_EQ (info->extraControl (1).spec.maxValue, 200.0f);
            EXPECT_STREQ (info->extraControl (2).name, "Stereo");
            EXPECT_FLOAT_EQ (info->extraControl (2).defaultValue, 0.5f);
            EXPECT_EQ (info->extraControl (3).name, nullptr);
        }

        ASSERT_TRUE (info->create);
        auto first = info->create();
        auto second = info->create();
        EXPECT_NE (first.get(), second.get());
        const auto* pedal = dynamic_cast<const ModPedal*> (first.get());
        ASSERT_NE (pedal, nullptr);
        // Addresses are compared, not values, so getVariant has to return a reference to the
        // table's own row; a pedal holding a copy would fail.
        EXPECT_EQ (&pedal->getVariant(), &ModPedal::variant (c.variant));
    }
}

// At their catalogue defaults the extras give the row's own feedback and scales of 1.
TEST (ModulationFamily, DefaultExtrasReproduceTheRow)
{
    for (int id : { 23, 24, 25, 27, 28, 30, 35 })
    {
        const auto* info = trov::findPedalInfo (id);
        ASSERT_NE (info, nullptr);
        const float position = info->extraControl (0).defaultValue;
        // Ids 23 to 30 are variants 0 to 7, but 31 to 34 belong to the phasers, so 35 lands on
        // variant 8 (35 - 27).
        const int variantIndex = id <= 30 ? id - 23 : id - 27;
        // The knob is bipolar: 0.5 gives 0, 0 gives -0.95 and 1 gives 0.95, so Metal's default
        // near 0.026 comes out at about -0.9.
        EXPECT_NEAR ((2.0f * position - 1.0f) * 0.95f, ModPedal::variant (variantIndex).feedback, 1e-6f) << id;
        EXPECT_FLOAT_EQ (0.5f + 1.5f * info->extraControl (1).defaultValue, 1.0f) << id;
        EXPECT_FLOAT_EQ (2.0f * info->extraControl (2).defaultValue, 1.0f) << id;
    }
}
