/*
 * Checks how Meter and ReductionBar turn a stream of readings into a shown value and a painted
 * bar. A test supplies a getter, calls update() once per step, and then reads the shown value or
 * samples pixels from a snapshot. Both controls jump up to a higher reading at once but fall by a
 * fixed amount per update, so the number of updates is part of an expected result.
 */
#include "BoardTestHarness.h"

#include "editor/Palette.h"
#include "ui/controls/Meter.h"
#include "ui/controls/ReductionBar.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
using namespace trov::ui;
using boardtest::closeColour;

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Taken at scale 1, so image coordinates are the component's own pixels.
juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f);
}

// A getter that reports the values of a list, one per update, and repeats the last one.
struct Sequence
{
    std::vector<float> values;
    size_t next = 0;

    // With two values, calls read index 0, 1, 1 and so on. The list must not be empty, because
    // size() - 1 would wrap round; the tests pass an empty std::function for that case instead.
    float operator()() { return values[std::min (next++, values.size() - 1)]; }
};

// expectedShown is the value after exactly that many updates, not the last reading.
struct UpdateCase
{
    const char* name;
    std::vector<float> getterValues;
    int updates;
    float expectedShown;
};

class MeterTest : public testing::Test
{
protected:
    // The palette is shared by the whole process, so it is set to the defaults before each test
    // instead of relying on what ran earlier.
    void SetUp() override { recomputePalette (palette::defaultBackground, palette::defaultPanel); }
};

TEST_F (MeterTest, RisesAtOnceAndFallsOneAndAHalfDecibelsPerUpdate)
{
    // A fall goes 1.5 dB down or to the new level, whichever is higher: -10, -11.5, -13. In the
    // fourth case the level of -11 is above -13, so the meter shows -11.
    const UpdateCase cases[] = {
        { "rise to -10", { -10.0f }, 1, -10.0f },
        { "first fall", { -10.0f, -120.0f }, 2, -11.5f },
        { "second fall", { -10.0f, -120.0f }, 3, -13.0f },
        { "a louder level stops the fall", { -10.0f, -120.0f, -11.0f }, 3, -11.0f },
        { "no getter reads as silence", {}, 3, -120.0f },
        { "an infinite level is silence", { -10.0f, infinity }, 2, -11.5f },
        { "NaN is silence", { -10.0f, notANumber }, 2, -11.5f },
        { "a lasting infinite level leaves the meter empty", { infinity }, 100, -120.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::function<float()> getter;

        if (! c.getterValues.empty())
            getter = Sequence { c.getterValues };

        Meter meter (getter, 48.0f);

        for (int i = 0; i < c.updates; ++i)
            meter.update();

        EXPECT_FLOAT_EQ (meter.getShownLevel(), c.expectedShown);
    }
}

TEST_F (MeterTest, FromMinusTenIsEmptyAfterTwentySixUpdatesOfSilence)
{
    Meter meter (Sequence { { -10.0f, -120.0f } }, 48.0f);
    meter.setSize (8, 56);
    meter.update();

    // The first update takes -10, and 25 falls of 1.5 dB then reach -47.5, just above the -48 dB
    // floor. One more gives -49 and empties the bar.
    for (int i = 0; i < 25; ++i)
        meter.update();

    EXPECT_GT (meter.getShownLevel(), -48.0f) << "still showing after 25 falls";
    meter.update();
    EXPECT_LE (meter.getShownLevel(), -48.0f);

    const auto image = snapshot (meter);
    EXPECT_TRUE (closeColour (image.getPixelAt (4, 54), palette::trackFill));
}

TEST_F (MeterTest, BarHeightAndColourFollowTheShownLevel)
{
    struct ColourCase
    {
        float level;
        juce::Colour bar;
    };

    // The colour changes between -0.5 and -0.4 dB, with -0.5 still green. 6 dB is above the scale
    // and clamps to a full bar.
    const ColourCase cases[] = { { -0.5f, palette::green }, { -0.4f, palette::meterHot }, { 6.0f, palette::meterHot }, { -24.0f, palette::green } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        Meter meter ([level = c.level] { return level; }, 48.0f);
        meter.setSize (8, 96);
        meter.update();
        const auto image = snapshot (meter);

        EXPECT_TRUE (closeColour (image.getPixelAt (4, 94), c.bar));
        // The bar's top lies at (1 - f) h: half way up at -24 dB, at the top from 0 dB.
        const auto top = (1.0f - juce::jlimit (0.0f, 1.0f, (c.level + 48.0f) / 48.0f)) * 96.0f;

        // Near the top there is no room to sample above the bar: -0.5 dB puts its top at 1 px, and
        // 3 px higher is outside the image. Only the -24 dB case, with its top at 48 px, is
        // checked here.
        if (top >= 4.0f)
            EXPECT_TRUE (closeColour (image.getPixelAt (4, juce::roundToInt (top) - 3), palette::trackFill));

        EXPECT_TRUE (closeColour (image.getPixelAt (4, juce::jmin (95, juce::roundToInt (top) + 3)), c.bar));
    }
}

TEST_F (MeterTest, ARangeThatIsNoPositiveNumberUsesOneDecibel)
{
    for (const auto range : { 0.0f, -5.0f, notANumber, infinity })
    {
        Meter meter ([] { return -0.5f; }, range);
        EXPECT_FLOAT_EQ (meter.getRange(), 1.0f);
        meter.setSize (8, 56);
        meter.update();
        // Half a decibel under 0 is half the bar with a range of 1.
        const auto image = snapshot (meter);
        // The top of the bar lies at 28 of 56 px, so y = 50 is inside it and y = 10 is above it.
        // With a 48 dB range the bar would reach almost to the top and cover both.
        EXPECT_TRUE (closeColour (image.getPixelAt (4, 50), palette::green));
        EXPECT_TRUE (closeColour (image.getPixelAt (4, 10), palette::trackFill));
    }
}

TEST_F (MeterTest, ReductionRisesAtOnceFallsNineTenthsPerUpdateAndIsClamped)
{
    // In the infinite case 3.2 falls by 0.9 per update to 2.3, 1.4 and 0.5, then stops at 0
    // without going negative. A plain infinity is not clamped to 99 as 120 is, but counts as no
    // reduction.
    const UpdateCase cases[] = {
        { "rise", { 3.2f }, 1, 3.2f },
        { "fall", { 3.2f, 0.0f }, 2, 2.3f },
        { "fall stops at the reduction", { 3.2f, 3.0f }, 2, 3.0f },
        { "clamped at 99", { 120.0f }, 1, 99.0f },
        { "negative shows 0", { -3.0f }, 1, 0.0f },
        { "infinite shows 0", { 3.2f, infinity, infinity, infinity, infinity, infinity }, 6, 0.0f },
        { "NaN shows 0", { notANumber }, 1, 0.0f },
        { "no getter shows 0", {}, 1, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::function<float()> getter;

        if (! c.getterValues.empty())
            getter = Sequence { c.getterValues };

        ReductionBar bar (getter, false);

        for (int i = 0; i < c.updates; ++i)
            bar.update();

        EXPECT_NEAR (bar.getShownReduction(), c.expectedShown, 1.0e-5f);
    }
}

TEST_F (MeterTest, ReductionTextShowsOneDecimalWithAMinus)
{
    EXPECT_EQ (ReductionBar::reductionText (0.0f), "0.0 dB");
    // Rounds to zero at one decimal, and the minus is dropped with it, so the text never reads
    // "-0.0 dB".
    EXPECT_EQ (ReductionBar::reductionText (0.049f), "0.0 dB");
    EXPECT_EQ (ReductionBar::reductionText (3.2f), "-3.2 dB");
    EXPECT_EQ (ReductionBar::reductionText (99.0f), "-99.0 dB");
}

TEST_F (MeterTest, ReductionFillGrowsFromTheRightAndIsFullAtTwentyFourDecibels)
{
    const auto orange = juce::Colour (0xffffa63d);
    const auto red = juce::Colour (0xffff4d4d);

    struct FillCase
    {
        float reduction;
        int width;
        bool filledAtRight, filledAtLeft;
        juce::Colour fill;
    };

    // The width is reduction / 24 of the bar: 12 dB fills the right half, in the colour halfway
    // from orange to red, and 30 dB clamps to full. 0.1 dB gives 0.1 / 24 * 112, about 0.47 px.
    const FillCase cases[] = {
        { 0.0f, 112, false, false, orange },
        { 12.0f, 112, true, false, orange.interpolatedWith (red, 0.5f) },
        { 30.0f, 112, true, true, red },
        // 0.1 dB of 112 px is under half a pixel: no fill at all.
        { 0.1f, 112, false, false, orange },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reduction);
        ReductionBar bar ([r = c.reduction] { return r; }, false);
        bar.setSize (c.width, 8);
        bar.update();
        const auto image = snapshot (bar);
        const auto background = palette::headerFill.withAlpha (0.8f);

        const auto right = image.getPixelAt (c.width - 6, 4);
        const auto left = image.getPixelAt (5, 4);
        EXPECT_EQ (closeColour (right, c.fill, 6), c.filledAtRight) << right.toDisplayString (true);
        EXPECT_EQ (closeColour (left, c.fill, 6), c.filledAtLeft) << left.toDisplayString (true);

        // Where no fill is drawn the bar's own background has to show, so a wrongly coloured fill
        // cannot pass as an absent one.
        if (! c.filledAtRight)
            EXPECT_TRUE (closeColour (right, background)) << right.toDisplayString (true);
    }
}

TEST_F (MeterTest, LabelledReductionBarLeavesRoomForTheLabelAndTheValue)
{
    // 30 dB is beyond full scale, so the fill spans the whole bar and its two ends show where the
    // bar lies: x from 64 to 178, y from 7 to 13.
    ReductionBar bar ([] { return 30.0f; }, true);
    bar.setSize (240, 20);
    bar.update();
    const auto image = snapshot (bar);

    // The bar lies between the 64 px label and the 62 px value box, 6 px high, centred.
    const auto red = juce::Colour (0xffff4d4d);
    EXPECT_TRUE (closeColour (image.getPixelAt (64 + 6, 10), red));
    EXPECT_TRUE (closeColour (image.getPixelAt (240 - 62 - 6, 10), red));
    EXPECT_EQ (image.getPixelAt (120, 4).getAlpha(), 0) << "6 px high: nothing above it";
}

TEST_F (MeterTest, ReductionBarLetsClicksThrough)
{
    ReductionBar bar ({}, true);
    // Both start as true, so the checks pass only if the call really writes false to them.
    bool self = true, children = true;
    bar.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
} // namespace
