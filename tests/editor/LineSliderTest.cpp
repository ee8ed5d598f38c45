/*
 * Drives a LineSlider with simulated mouse and keyboard input, then checks the parameter value,
 * the undo history and the drawn image. placeMix() puts the slider into the fixture's window, the
 * tests press, drag and type through mouse and keys, and raw(), steps() and undoAll() read back
 * the outcome. The track is 172 px wide with 7 px free at either end, so x maps to (x - 7) / 158.
 * Pauses separate presses that would otherwise pair up as a double-click, which sets the default.
 */
#include "BoardViewTestSupport.h"
#include "PlacedControlTest.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/controls/Knob.h"
#include "ui/controls/LineSlider.h"
#include "ui/controls/ValueEntry.h"

namespace
{
using namespace boardtest;
using trov::ui::LineSlider;
namespace ParamIndex = trov::ParamIndex;

// Slot 1's MIX slider: (12, 206) on a 196 px panel, 172 x 28.
const juce::Rectangle<int> mixBounds = juce::Rectangle<int> (12, 206, 172, 28) + BoardWindow::slotOrigin;
// At 60 x 84 the knob's centre is (30, 42), the point from which the two-control test drags it.
const juce::Rectangle<int> inputKnobBounds { 40, 524, 60, 84 };
constexpr int mix = ParamIndex::slotMix;

class LineSliderTest : public PlacedControlTest<LineSlider>
{
protected:
    // Refreshes at once, so the slider already shows the processor's current value when the test
    // starts. The reference is good only until control is reset.
    LineSlider& placeMix()
    {
        auto& slider = place (mixBounds, mix, "MIX");
        slider.refresh();
        return slider;
    }
};
} // namespace

TEST_F (LineSliderTest, IsNamedAfterItsRowAndStartsWithTheTrackColour)
{
    auto& slider = placeMix();
    EXPECT_EQ (slider.getTitle(), "Slot 1 Mix");
    // A slider that was never placed keeps its own width of 120 px, not the 172 px of the slot.
    EXPECT_EQ (LineSlider (window->processor, mix, "MIX").getBounds().getWidth(), 120);
    EXPECT_FLOAT_EQ (slider.getPosition(), 1.0f);
}

TEST_F (LineSliderTest, APressJumpsToThePointerAndADragFollowsAsOneStepEach)
{
    placeMix();

    mouse->click (at (86, 8));
    EXPECT_EQ (normalised (mix), 0.5f) << "the middle of a 172 px track";
    EXPECT_EQ (window->undoAll(), 1);

    mouse->wait (1000);
    // Both drags end far outside the track, so the value has to clamp: -200 gives 0 and 400 gives
    // 1. The second also leaves the track vertically, which must not end the drag.
    mouse->dragAlong ({ at (86, 8), at (-200, 8) });
    EXPECT_EQ (raw (mix), 0.0f);
    mouse->wait (1000);
    mouse->dragAlong ({ at (86, 8), at (400, 30) });
    EXPECT_EQ (raw (mix), 1.0f);
    EXPECT_FALSE (historyOpen());
    EXPECT_EQ (window->undoAll(), 2);
}

TEST_F (LineSliderTest, ADoubleClickIsOneStepToTheDefault)
{
    // This call records an undo step of its own, which is why two undos succeed below and the
    // third fails.
    window->processor.setParameterValue (mix, 0.5f);
    placeMix();

    // The first press jumps MIX to the pointer before JUCE reports the double-click.
    mouse->doubleClick (at (46, 8));
    EXPECT_FLOAT_EQ (raw (mix), 1.0f);
    EXPECT_FALSE (historyOpen());

    ASSERT_TRUE (window->processor.undo());
    EXPECT_FLOAT_EQ (raw (mix), 0.5f) << "one undo goes back to before the double-click";
    ASSERT_TRUE (window->processor.undo()) << "the set-up step is still there";
    EXPECT_FALSE (window->processor.undo());
}

TEST_F (LineSliderTest, TwoSingleClicksApartAreTwoSteps)
{
    placeMix();

    mouse->click (at (46, 8));
    mouse->wait (600);
    mouse->click (at (126, 8));

    // x = 126 gives (126 - 7) / 158 = 119 / 158, about 0.753.
    EXPECT_NEAR (raw (mix), 119.0f / 158.0f, 1.0e-6f);
    EXPECT_EQ (window->undoAll(), 2);
}

TEST_F (LineSliderTest, ADoubleClickNeverTakesBackAnotherControlsStep)
{
    window->processor.setParameterValue (mix, 0.5f);
    trov::ui::Knob input (window->processor, ParamIndex::input, "Input");
    window->place (input, inputKnobBounds);
    placeMix();

    const auto dial = mouse->at (input, 30, 42);
    mouse->dragAlong ({ dial, dial.translated (0, -100) });
    const auto dragged = raw (ParamIndex::input);
    ASSERT_GT (dragged, 1.0f);

    // Short on purpose: the double-click follows the knob's drag closely, so folding its two
    // presses into one step must not swallow the step of the knob.
    mouse->wait (100);
    mouse->doubleClick (at (46, 8));
    EXPECT_FLOAT_EQ (raw (mix), 1.0f);
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), dragged);

    ASSERT_TRUE (window->processor.undo());
    EXPECT_FLOAT_EQ (raw (mix), 0.5f);
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), dragged);
    ASSERT_TRUE (window->processor.undo());
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), 0.0f);
    EXPECT_FLOAT_EQ (raw (mix), 0.5f);
    EXPECT_EQ (window->undoAll(), 1) << "the set-up step";
}

TEST_F (LineSliderTest, APressBelowTheTrackTypesAValue)
{
    struct TypedCase
    {
        const char* typed;
        float expected;
        bool recordsStep;
    };

    // Only "25" changes MIX. The other entries leave it at 1 and add no step, whether they are no
    // number, blank or above the range.
    const TypedCase cases[] = { { "25", 0.25f, true }, { "xyz", 1.0f, false }, { "  ", 1.0f, false }, { "250", 1.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto& slider = placeMix();
        // Read again on every pass, because steps from earlier passes stay in the history.
        const int before = steps();

        mouse->click (at (86, 20));
        auto* entry = slider.getValueEntry();
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->getBounds(), juce::Rectangle<int> (172 / 2 - 34, 13, 68, 15));
        EXPECT_EQ (entry->getText(), "100 %");
        EXPECT_TRUE (entry->hasKeyboardFocus (false));

        keys->type (c.typed);
        keys->returnKey();
        EXPECT_FLOAT_EQ (raw (mix), c.expected);
        EXPECT_EQ (steps(), before + (c.recordsStep ? 1 : 0));
        EXPECT_EQ (slider.getValueEntry(), nullptr) << "closed after the posted close ran";

        // Puts MIX back to 1 after the "25" pass, so that the next field opens on "100 %" again.
        window->processor.setParameterValue (mix, 1.0f);
        mouse->wait (1000);
    }
}

TEST_F (LineSliderTest, DoesNothingWhileDisabled)
{
    auto& slider = placeMix();
    slider.setEnabled (false);

    mouse->click (at (46, 8));
    mouse->wait (1000);
    mouse->doubleClick (at (46, 8));
    mouse->click (at (86, 20));

    EXPECT_FLOAT_EQ (raw (mix), 1.0f);
    EXPECT_EQ (slider.getValueEntry(), nullptr);
    // The value alone would prove little: a working double-click also ends at the default of 1. An
    // empty history shows that no press got through.
    EXPECT_FALSE (window->processor.undo());
}

TEST_F (LineSliderTest, DestroyedMidDragClosesItsGesture)
{
    placeMix();
    // Worked out while the slider exists, since the release needs the point after the slider is
    // gone.
    const auto dragEnd = at (60, 8);
    mouse->press (at (46, 8));
    mouse->drag (dragEnd);
    ASSERT_TRUE (historyOpen());

    control = nullptr;
    EXPECT_FALSE (historyOpen());
    mouse->release (dragEnd);
    EXPECT_EQ (window->undoAll(), 1);
    EXPECT_FLOAT_EQ (raw (mix), 1.0f);
}

TEST_F (LineSliderTest, ShowsTheFirstSourcesPosition)
{
    auto& slider = placeMix();
    window->processor.setParameterValue (mix, 0.25f);
    window->processor.setDepth (3, mix, 0.5f);
    // The expected position is 0.25 + 0.5 * 1 = 0.75, and its mark lies at 7 + 158 * 0.75 = 125.5,
    // rounded to 126. With the depth back at 0 the slider reports -1, meaning no modulated
    // position.
    window->processor.setParameterValue (ParamIndex::macro1 + 2, 1.0f);
    slider.refresh();

    EXPECT_NEAR (slider.getModulatedPosition(), 0.75f, 1.0e-5f);
    const auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    const auto markX = juce::roundToInt (7.0f + 158.0f * 0.75f);
    EXPECT_TRUE (closeColour (image.getPixelAt (markX, 3), trov::ui::sourceColours (3))) << image.getPixelAt (markX, 3).toDisplayString (true);

    window->processor.setDepth (3, mix, 0.0f);
    slider.refresh();
    EXPECT_EQ (slider.getModulatedPosition(), -1.0f);
}

TEST_F (LineSliderTest, AnIndexOutsideTheTableTouchesNoParameter)
{
    for (const auto index : { -3, 90, 500 })
    {
        SCOPED_TRACE (index);
        auto& slider = place (mixBounds, index, "MIX");
        slider.refresh();
        mouse->wait (1000);
        mouse->dragAlong ({ at (46, 8), at (100, 8) });
        mouse->wait (1000);
        mouse->doubleClick (at (46, 8));
        slider.createComponentSnapshot (slider.getLocalBounds());
        EXPECT_FALSE (historyOpen());
        EXPECT_FALSE (window->processor.undo());
    }
}

TEST_F (LineSliderTest, DestroyedWithItsFieldOpenOrClosing)
{
    // The uncommitted pass has to come first: it expects MIX still at 1, and the committed one
    // leaves it at 0.4.
    for (const bool committed : { false, true })
    {
        SCOPED_TRACE (committed);
        auto& slider = placeMix();
        mouse->wait (1000);
        mouse->click (at (86, 20));
        ASSERT_NE (slider.getValueEntry(), nullptr);
        keys->type ("40");

        // The field's Return handler (TextEditor runs it from a posted message) commits and
        // posts the close, which then finds its slider gone.
        if (committed)
            slider.getValueEntry()->onReturnKey();

        control = nullptr;
        pumpPending();
        EXPECT_FLOAT_EQ (raw (mix), committed ? 0.4f : 1.0f);
    }
}

TEST_F (LineSliderTest, TheTrackMapsTheSameAtEveryScale)
{
    for (const auto scale : { 0.6f, 1.6f })
    {
        SCOPED_TRACE (scale);
        // The slider, mouse and keys belong to the old window, so they go before it is replaced.
        // The new window starts with an empty history, which keeps the count of 2 right at both
        // scales.
        control = nullptr;
        mouse = nullptr;
        keys = nullptr;
        window = std::make_unique<BoardWindow> (scale);
        mouse = std::make_unique<MouseDriver> (*window);
        keys = std::make_unique<KeyDriver> (*window);
        placeMix();

        // JUCE reads the system pointer on the way (see placeUnderSystemPointer): the press
        // point is put under it, whatever the window's size at this scale.
        ASSERT_TRUE (placeUnderSystemPointer (*window, at (86, 8)));
        mouse->click (at (86, 8));
        EXPECT_EQ (normalised (mix), 0.5f);
        mouse->wait (1000);
        ASSERT_TRUE (placeUnderSystemPointer (*window, at (46, 8)));
        mouse->doubleClick (at (46, 8));
        EXPECT_FLOAT_EQ (raw (mix), 1.0f);
        EXPECT_EQ (window->undoAll(), 2);
    }
}
