/*
 * Drives a slider with two handles by mouse and keyboard and checks the two filter frequencies it
 * controls. The fixture places one slider on a slot's HP and LP parameters; tests set a band
 * through the processor, press or drag at computed pixels, and read back the parameters, the grab
 * and the undo history. Pixels and frequencies are converted on a logarithmic track from 20 Hz to
 * 20 kHz. A slider must be placed before setBand or grabOfPressAt is used, since both reach it
 * through control. Waits between gestures keep separate presses from counting as a double-click,
 * which opens the whole band.
 */
#include "PlacedControlTest.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/controls/RangeSlider.h"
#include "ui/controls/SliderTrack.h"
#include "ui/controls/ValueEntry.h"

#include <cmath>

namespace
{
using namespace boardtest;
using trov::ui::RangeSlider;
using trov::ui::frequencyToSliderPosition;
namespace ParamIndex = trov::ParamIndex;

// Slot 1's band slider: (12, 172) on a 196 px panel, 172 x 30; the track spans 158 px.
const juce::Rectangle<int> bandBounds = juce::Rectangle<int> (12, 172, 172, 30) + BoardWindow::slotOrigin;
constexpr int hp = ParamIndex::slotHp;
constexpr int lp = ParamIndex::slotLp;
// The track covers a ratio of 1000 in 158 px, so one pixel is a factor of about 1.045, and
// positions read back from pixels are only that exact.
constexpr float span = 158.0f;
// The smallest distance between the handles, 0.05 of the track, as a frequency ratio: about 1.413.
// Below an LP of 1000 Hz, HP therefore stops at 707.9 Hz.
const float handleGap = std::pow (1000.0f, 0.05f);

// The frequency whose handle sits at pixel px of the track (from x = 7).
float frequencyAtPixel (int px) { return 20.0f * std::pow (1000.0f, (float) px / span); }
// The inverse of frequencyAtPixel, rounded to a whole pixel: 200 Hz lies at 52.67 and gives 53,
// 2000 Hz at 105.33 and gives 105.
int pixelOf (float frequency) { return juce::roundToInt (span * frequencyToSliderPosition (frequency)); }

class RangeSliderTest : public PlacedControlTest<RangeSlider>
{
protected:
    RangeSlider& placeBand() { return place (bandBounds, hp, lp); }

    // Sets both ends past the slider, so its minimum distance does not apply, then refreshes it by
    // hand. Changing both values leaves two undo steps, which the tests that count steps include.
    void setBand (float highPass, float lowPass)
    {
        window->processor.setParameterValue (hp, highPass);
        window->processor.setParameterValue (lp, lowPass);
        control->refresh();
    }

    juce::String text (int index) const { return window->processor.paramObjects[(size_t) index]->getCurrentValueAsText(); }

    // The grab a press at track pixel px takes, seen while the button is held.
    RangeSlider::Grab grabOfPressAt (int px)
    {
        mouse->wait (1000);
        // A y of 8 is on the track; the tests that open a value field click at 22, in the lower
        // half. The grab has to be read before the release, which resets it to none.
        mouse->press (at (7.0f + (float) px, 8));
        const auto grab = control->getGrab();
        mouse->release (at (7.0f + (float) px, 8));
        return grab;
    }
};
} // namespace

TEST_F (RangeSliderTest, KnowsItsEndsBeforeAnyRefresh)
{
    // Set before the slider exists, so the position checked below has to be read while it is being
    // made.
    window->processor.setParameterValue (lp, 5000.0f);
    auto& slider = placeBand();

    EXPECT_EQ (slider.getTitle(), "HP and LP");
    EXPECT_FLOAT_EQ (slider.getLowPosition(), 0.0f);
    EXPECT_FLOAT_EQ (slider.getHighPosition(), frequencyToSliderPosition (5000.0f));

    // A press on HP before the owner refreshes leaves LP where it is (no closed band at 20 Hz).
    mouse->dragAlong ({ at (7, 8), at (20, 8) });
    EXPECT_FLOAT_EQ (raw (lp), 5000.0f);
    EXPECT_GT (raw (hp), 20.0f);
}

// Between the handles, the distance to each decides; a press far from both takes the band. Handles
// on the same pixel need a rule of their own, or one of them could not be pulled out.
TEST_F (RangeSliderTest, APressGrabsTheNearerHandleOrTheBand)
{
    placeBand();

    struct GrabCase
    {
        const char* name;
        float highPass, lowPass;
        int pressOffsetFromHighPass;
        RangeSlider::Grab expected;
    };

    const auto together = frequencyAtPixel (89);
    // Pixels 89 and 97 are about 979 and 1389 Hz. Eight pixels are 0.0506 of the track, just over
    // the minimum distance, so this is as close as whole pixels get by dragging.
    const auto eightApart = frequencyAtPixel (97);

    const GrabCase cases[] = {
        { "same pixel, 6 px right", together, together, 6, RangeSlider::highHandle },
        { "same pixel, 5 px right", together, together, 5, RangeSlider::lowHandle },
        { "same pixel, 3 px right", together, together, 3, RangeSlider::lowHandle },
        { "same pixel, on them", together, together, 0, RangeSlider::lowHandle },
        { "same pixel, 20 px left", together, together, -20, RangeSlider::lowHandle },
        { "8 px apart, 1 px left of LP", together, eightApart, 7, RangeSlider::highHandle },
        { "8 px apart, 1 px right of HP", together, eightApart, 1, RangeSlider::lowHandle },
        { "band between", frequencyAtPixel (40), frequencyAtPixel (120), 40, RangeSlider::band },
        { "right of LP", frequencyAtPixel (40), frequencyAtPixel (120), 100, RangeSlider::highHandle },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setBand (c.highPass, c.lowPass);
        // Makes sure the parameter kept the value to the pixel, because the press position is
        // worked out from the requested frequency.
        ASSERT_EQ (pixelOf (raw (hp)), pixelOf (c.highPass));
        EXPECT_EQ (grabOfPressAt (pixelOf (c.highPass) + c.pressOffsetFromHighPass), c.expected);
        EXPECT_EQ (control->getGrab(), RangeSlider::none) << "the release lets go";
        EXPECT_FALSE (historyOpen());
    }
}

TEST_F (RangeSliderTest, HandlesPushedToTheirEndsSwitchTheirFiltersOff)
{
    placeBand();
    setBand (500.0f, 5000.0f);

    // Both drags end far outside the 172 px control. The ends must then be exactly 20 and 20000,
    // since those are the values shown as "Off".
    mouse->dragAlong ({ at (7.0f + (float) pixelOf (500.0f), 8), at (-100, 8) });
    mouse->wait (1000);
    mouse->dragAlong ({ at (7.0f + (float) pixelOf (5000.0f), 8), at (400, 8) });

    EXPECT_EQ (raw (hp), 20.0f);
    EXPECT_EQ (raw (lp), 20000.0f);
    EXPECT_EQ (text (hp), "Off");
    EXPECT_EQ (text (lp), "Off");
    EXPECT_EQ (window->undoAll(), 4) << "two set-up steps and one per drag";
}

TEST_F (RangeSliderTest, HandlesStayApartWhetherDraggedOrTyped)
{
    auto& slider = placeBand();
    setBand (20.0f, 1000.0f);

    // "5000" typed into HP: it stops 0.05 of the track below LP.
    mouse->click (at (20, 22));
    ASSERT_NE (slider.getValueEntry(), nullptr);
    EXPECT_EQ (slider.getValueEntry()->getBounds(), juce::Rectangle<int> (7, 15, 70, 15));
    keys->type ("5000");
    keys->returnKey();
    EXPECT_NEAR (raw (hp), 1000.0f / handleGap, 0.05f);
    EXPECT_NEAR (raw (hp), 707.9f, 0.05f);

    setBand (20.0f, 1000.0f);
    mouse->wait (1000);
    // Passes LP and goes on beyond the control: HP has to stop at the gap and must not push LP
    // along.
    mouse->dragAlong ({ at (7, 8), at (160, 8), at (400, 8) });
    EXPECT_NEAR (raw (hp), 1000.0f / handleGap, 0.05f);
    EXPECT_FLOAT_EQ (raw (lp), 1000.0f);

    // And LP from below, typed into the entry of the right half.
    setBand (1000.0f, 20000.0f);
    mouse->wait (1000);
    mouse->click (at (150, 22));
    ASSERT_NE (slider.getValueEntry(), nullptr);
    // The right field mirrors the left one: it spans 95 to 165, as the left spans 7 to 77.
    EXPECT_EQ (slider.getValueEntry()->getBounds(), juce::Rectangle<int> (172 - 77, 15, 70, 15));
    keys->type ("100");
    keys->returnKey();
    EXPECT_NEAR (raw (lp), 1000.0f * handleGap, 0.2f);
}

TEST_F (RangeSliderTest, TypedFrequenciesUnderstandUnitsNotesAndOff)
{
    auto& slider = placeBand();

    struct TextCase
    {
        int end;
        const char* typed;
        bool accepted;
        float expected;
    };

    // Here 0 is HP and 1 is LP. Numbers out of range are accepted and clamped, so "5" gives 20 Hz,
    // and "50000" ends about 14.2 kHz, a gap below LP. Text that can't be read is refused.
    const TextCase cases[] = {
        { 0, "A4", true, 440.0f },
        { 0, "2k", true, 2000.0f },
        { 0, "off", true, 20.0f },
        { 1, "2k", true, 2000.0f },
        { 1, "off", true, 20000.0f },
        { 0, "5", true, 20.0f },
        // Clamped to 20 kHz, then kept below LP at its 20 kHz end.
        { 0, "50000", true, 20.0f * std::pow (1000.0f, 0.95f) },
        { 0, "xyz", false, 20.0f },
        { 1, "   ", false, 20000.0f },
        { 1, "", false, 20000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        setBand (20.0f, 20000.0f);
        const int before = steps();
        const auto index = c.end == 0 ? hp : lp;

        EXPECT_EQ (slider.setFromText (c.end, c.typed), c.accepted);
        EXPECT_NEAR (raw (index), c.expected, c.expected * 1.0e-4f);
        // A step is expected only when the value really moves: "A4" records one, while "off" or
        // "5" for HP is accepted but finds it at 20 Hz already.
        EXPECT_EQ (steps(), before + (c.accepted && c.expected != (c.end == 0 ? 20.0f : 20000.0f) ? 1 : 0));
    }
}

TEST_F (RangeSliderTest, UnreadableTextChangesNothingEvenWithTheHandlesTooClose)
{
    auto& slider = placeBand();
    // Automation or a preset can put them closer than the sliders allow.
    setBand (1000.0f, 1100.0f);
    const int before = steps();

    EXPECT_FALSE (slider.setFromText (0, "xyz"));
    EXPECT_FALSE (slider.setFromText (0, " "));
    EXPECT_FLOAT_EQ (raw (hp), 1000.0f);
    EXPECT_FLOAT_EQ (raw (lp), 1100.0f);

    // Through the field: it closes, and nothing is recorded.
    mouse->click (at (20, 22));
    keys->type ("xyz");
    keys->returnKey();
    EXPECT_EQ (slider.getValueEntry(), nullptr);
    EXPECT_FLOAT_EQ (raw (hp), 1000.0f);
    EXPECT_EQ (steps(), before);
}

TEST_F (RangeSliderTest, ABandDragKeepsTheRatioAndStopsAtTheEnds)
{
    placeBand();
    setBand (200.0f, 2000.0f);
    const auto middle = at (7.0f + (float) (pixelOf (200.0f) + pixelOf (2000.0f)) / 2.0f, 8);

    mouse->press (middle);
    EXPECT_EQ (control->getGrab(), RangeSlider::band);
    // 30 px multiply both ends by about 3.71, giving roughly 742 and 7424 Hz, so the ratio stays
    // 10.
    mouse->drag (middle.translated (30, 0));
    EXPECT_NEAR (raw (lp) / raw (hp), 10.0f, 1.0e-2f);
    // The band stops as a whole when LP reaches its end, which leaves HP at about 2000 Hz instead
    // of squeezing the band.
    mouse->drag (middle.translated (400, 0));
    mouse->release (middle.translated (400, 0));
    EXPECT_EQ (raw (lp), 20000.0f);
    EXPECT_NEAR (raw (lp) / raw (hp), 10.0f, 1.0e-2f);

    mouse->wait (1000);
    const auto nowMiddle = at (7.0f + (float) (pixelOf (raw (hp)) + pixelOf (raw (lp))) / 2.0f, 8);
    mouse->dragAlong ({ nowMiddle, nowMiddle.translated (-400, 0) });
    EXPECT_EQ (raw (hp), 20.0f);
    EXPECT_NEAR (raw (lp) / raw (hp), 10.0f, 1.0e-2f);
    EXPECT_FALSE (historyOpen());
}

TEST_F (RangeSliderTest, ADoubleClickOpensTheBandAsOneStep)
{
    placeBand();
    window->processor.setParameterValue (hp, 632.0f);
    window->processor.setParameterValue (lp, 8000.0f);
    control->refresh();

    // The first press grabs HP and jumps it to pixel 18 before JUCE reports the double-click.
    mouse->doubleClick (at (25, 8));
    EXPECT_EQ (raw (hp), 20.0f);
    EXPECT_EQ (raw (lp), 20000.0f);
    EXPECT_FALSE (historyOpen());

    ASSERT_TRUE (window->processor.undo());
    EXPECT_NEAR (raw (hp), 632.0f, 0.01f);
    EXPECT_NEAR (raw (lp), 8000.0f, 0.1f);
    EXPECT_EQ (window->undoAll(), 2) << "only the two set-up steps are left";
}

TEST_F (RangeSliderTest, AHandleDragLeavesTheOtherParameterAlone)
{
    placeBand();
    setBand (200.0f, 2000.0f);
    // Attached after the set-up, so its counters see only what the drags do.
    ParameterWatch lowPassWatch (*window->processor.paramObjects[(size_t) lp]);
    const auto lowPassBefore = raw (lp);

    mouse->dragAlong ({ at (7.0f + (float) pixelOf (200.0f), 8), at (30, 8), at (60, 8), at (-50, 8) });
    EXPECT_EQ (lowPassWatch.valueChanges, 0);
    EXPECT_EQ (lowPassWatch.gestureBegins, 0);
    EXPECT_EQ (lowPassWatch.gestureEnds, 0);
    EXPECT_EQ (raw (lp), lowPassBefore);

    mouse->wait (1000);
    // The first drag ended left of the track, so HP is now at 20 Hz, pixel 0, and the middle of
    // the band lies at 52.5.
    const auto middle = at (7.0f + (float) (pixelOf (20.0f) + pixelOf (2000.0f)) / 2.0f, 8);
    mouse->dragAlong ({ middle, middle.translated (10, 0), middle.translated (20, 0) });
    EXPECT_GT (lowPassWatch.valueChanges, 0);
    // However many moves a band drag has, LP gets one gesture around all of them.
    EXPECT_EQ (lowPassWatch.gestureBegins, 1);
    EXPECT_EQ (lowPassWatch.gestureEnds, 1);
}

TEST_F (RangeSliderTest, DestroyedMidDragClosesItsGestures)
{
    placeBand();
    setBand (200.0f, 2000.0f);
    const auto middle = at (7.0f + (float) (pixelOf (200.0f) + pixelOf (2000.0f)) / 2.0f, 8);
    mouse->press (middle);
    mouse->drag (middle.translated (20, 0));
    ASSERT_TRUE (historyOpen());

    // Destroys the slider while the button is held. Its end has to close the open gestures,
    // because the release below no longer reaches it.
    control = nullptr;
    EXPECT_FALSE (historyOpen());
    mouse->release (middle.translated (20, 0));
}

TEST_F (RangeSliderTest, MarksShowWhereAMacroMovesAnEnd)
{
    auto& slider = placeBand();
    setBand (200.0f, 20000.0f);
    window->processor.setDepth (2, hp, 0.3f);
    window->processor.setParameterValue (ParamIndex::macro1 + 1, 1.0f);
    slider.refresh();

    const auto& range = window->processor.paramObjects[(size_t) hp]->getNormalisableRange();
    // The depth is added in the parameter's own 0 to 1 range and only then turned into a track
    // position, so the expected mark takes the same route.
    const auto expected = frequencyToSliderPosition (range.convertFrom0to1 (range.convertTo0to1 (200.0f) + 0.3f));
    EXPECT_NEAR (slider.getModulatedLowPosition(), expected, 1.0e-4f);
    // -1 stands for an end that is not modulated and gets no mark.
    EXPECT_EQ (slider.getModulatedHighPosition(), -1.0f);

    const auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    const auto markX = 7 + juce::roundToInt (span * expected);
    EXPECT_TRUE (closeColour (image.getPixelAt (markX, 3), trov::ui::sourceColours (2))) << image.getPixelAt (markX, 3).toDisplayString (true);
}

TEST_F (RangeSliderTest, IndexesOutsideTheTableTouchNoParameter)
{
    // One index lies below the table and one beyond it. Dragging, double-clicking, typing and
    // painting all have to cope, and the history must stay empty.
    auto& slider = place (bandBounds, -1, 90);
    mouse->dragAlong ({ at (7, 8), at (100, 8) });
    mouse->wait (1000);
    mouse->doubleClick (at (86, 8));
    EXPECT_FALSE (slider.setFromText (0, "1k"));
    EXPECT_FALSE (slider.setFromText (1, "1k"));
    slider.createComponentSnapshot (slider.getLocalBounds());
    EXPECT_FALSE (historyOpen());
    EXPECT_FALSE (window->processor.undo());
}

TEST_F (RangeSliderTest, TheCloseOfAnEnteredValueLeavesTheNextEntryOpen)
{
    auto& slider = placeBand();

    mouse->click (at (20, 22));
    keys->type ("200");
    ASSERT_NE (slider.getValueEntry(), nullptr);

    // The field's Return handler (TextEditor runs it from a posted message) posts the close
    // of the HP field; the LP field opens on the same holder before that close runs.
    slider.getValueEntry()->onReturnKey();
    EXPECT_NEAR (raw (hp), 200.0f, 0.01f);
    // Without this the click would run the waiting close before the LP field opens, and the order
    // under test would not occur.
    mouse->pumpAfterEachEvent = false;
    mouse->click (at (150, 22));
    pumpPending();

    // The late close belongs to the HP field and must leave its successor open; the x position
    // shows which of the two fields this is.
    ASSERT_NE (slider.getValueEntry(), nullptr);
    EXPECT_EQ (slider.getValueEntry()->getX(), 172 - 77) << "the LP field";
}
