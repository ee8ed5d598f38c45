/*
 * Drives a MorphStrip in a real board window with simulated mouse events and checks the Morph
 * parameter, the undo history and the painted pixels. Tests place the strip first, then turn a
 * share of its width into a point to press, drag or click. Results are read back from the
 * processor, and undoing everything returns how many steps a gesture left behind. The painting
 * tests change the processor, call update() on the strip and then sample an image of it.
 */
#include "PlacedControlTest.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/controls/MorphStrip.h"

namespace
{
using namespace boardtest;
using trov::ui::MorphStrip;
namespace ParamIndex = trov::ParamIndex;
namespace palette = trov::ui::palette;

const juce::Rectangle<int> stripBounds { 62, 452, 290, 38 };
constexpr int morph = ParamIndex::morph;
const juce::Colour morphColour { 0xffd6ecff };

class MorphStripTest : public PlacedControlTest<MorphStrip>
{
protected:
    MorphStrip& placeStrip() { return place (stripBounds); }

    // x of a share of the strip: 6 px in from each end.
    juce::Point<float> atShare (float share) { return at (6.0f + 278.0f * share, 19.0f); }

    // The strip painted over its body colour, as on the board's panel.
    juce::Image paintedOverBody()
    {
        // The image has no alpha channel and is filled with the body colour first, so translucent
        // parts of the strip blend as they do on the board and can be compared with a computed
        // colour.
        juce::Image image (juce::Image::RGB, control->getWidth(), control->getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (palette::knobFill);
        control->paintEntireComponent (g, false);
        return image;
    }
};
} // namespace

TEST_F (MorphStripTest, IsNamedAndExplainsItself)
{
    auto& strip = placeStrip();
    EXPECT_EQ (strip.getTitle(), "Morph");
    EXPECT_TRUE (strip.getTooltip().startsWith ("Morph: slides every control assigned to it"));
    EXPECT_TRUE (strip.getTooltip().endsWith ("Assign shows and changes the ranges.  Double-click: back to A"));
}

TEST_F (MorphStripTest, APressSetsMorphAndADragFollowsAsOneStepEach)
{
    placeStrip();

    mouse->click (atShare (0.5f));
    EXPECT_FLOAT_EQ (raw (morph), 0.5f);
    // Besides counting the step, undoing everything puts Morph back to 0 and empties the history
    // for the next part.
    EXPECT_EQ (window->undoAll(), 1);

    mouse->wait (1000);
    // The last point, x = 500, is far beyond the 290 pixel strip, so the value has to stop at 1.
    // Four points in one drag still make a single step.
    mouse->dragAlong ({ atShare (0.1f), atShare (0.4f), atShare (0.9f), at (500, 19) });
    EXPECT_FLOAT_EQ (raw (morph), 1.0f);
    EXPECT_FALSE (historyOpen());
    EXPECT_EQ (window->undoAll(), 1);

    // Morph is 0 and the history empty at this point, so a failing undo at the end proves that
    // neither the click nor the double-click was recorded.
    control->setEnabled (false);
    mouse->wait (1000);
    mouse->click (atShare (0.5f));
    mouse->wait (1000);
    mouse->doubleClick (atShare (0.5f));
    EXPECT_FLOAT_EQ (raw (morph), 0.0f);
    EXPECT_FALSE (window->processor.undo());
}

TEST_F (MorphStripTest, ADoubleClickIsOneStepBackToA)
{
    window->processor.setMorph (0.5f);
    placeStrip();

    // The first press sets Morph to 75 % before JUCE reports the double-click.
    mouse->doubleClick (atShare (0.75f));
    EXPECT_FLOAT_EQ (raw (morph), 0.0f);
    EXPECT_FALSE (historyOpen());

    // One undo leads from 0 to 0.5 and not to 0.75: the first press and the reset have been
    // merged, so the value in between is never a step of its own.
    ASSERT_TRUE (window->processor.undo());
    EXPECT_FLOAT_EQ (raw (morph), 0.5f);
    EXPECT_EQ (window->undoAll(), 1) << "only the set-up step is left";
}

TEST_F (MorphStripTest, ARightPressGoesToTheHookAlone)
{
    auto& strip = placeStrip();
    int hookCalls = 0;
    strip.onRightClick = [&] { ++hookCalls; };
    ParameterWatch watch (*window->processor.paramObjects[(size_t) morph]);

    mouse->press (atShare (0.5f), MouseDriver::Button::right);
    // Checked while the button is still down, because a step opened by the press could already be
    // closed again after the release.
    EXPECT_FALSE (historyOpen());
    mouse->drag (atShare (0.8f));
    mouse->release (atShare (0.8f));

    // Press, drag and release together call the hook once.
    EXPECT_EQ (hookCalls, 1);
    EXPECT_FLOAT_EQ (raw (morph), 0.0f);
    EXPECT_EQ (watch.gestureBegins, 0);
    EXPECT_EQ (watch.valueChanges, 0);

    // Without the hook a right press sets Morph as a left one does.
    strip.onRightClick = nullptr;
    mouse->wait (1000);
    mouse->click (atShare (0.5f), MouseDriver::Button::right);
    EXPECT_FLOAT_EQ (raw (morph), 0.5f);
}

TEST_F (MorphStripTest, InAbsoluteModeTheTargetsFollowAtOnce)
{
    auto& processor = window->processor;
    processor.setSlotTypeWithDefaults (0, 1);
    processor.setAbsoluteMorph (true);
    processor.setParameterValue (ParamIndex::slotDrive, 0.2f);
    // Snapshot 0 is end A with the drive at 0.2 and snapshot 1 is end B with 0.8, so half way the
    // drive should be 0.2 + 0.5 * 0.6 = 0.5.
    processor.storeMorphSnapshot (0);
    processor.setParameterValue (ParamIndex::slotDrive, 0.8f);
    processor.storeMorphSnapshot (1);
    placeStrip();

    // Storing B leaves Morph at the B end, which is where the drag below starts.
    ASSERT_FLOAT_EQ (raw (morph), 1.0f);

    // Straight from the drag event, before the processor's timer could have a turn.
    mouse->pumpAfterEachEvent = false;
    mouse->press (atShare (1.0f));
    mouse->drag (atShare (0.5f));
    EXPECT_NEAR (raw (morph), 0.5f, 0.002f);
    EXPECT_NEAR (raw (ParamIndex::slotDrive), 0.5f, 0.005f);
    mouse->release (atShare (0.5f));
    mouse->pumpAfterEachEvent = true;
    pumpPending();

    // Morph and the targets it moved are one step.
    ASSERT_TRUE (processor.undo());
    EXPECT_FLOAT_EQ (raw (morph), 1.0f);
    EXPECT_NEAR (raw (ParamIndex::slotDrive), 0.8f, 0.005f);
}

TEST_F (MorphStripTest, TheOutlineTakesTheMorphColourInAbsoluteMode)
{
    auto& strip = placeStrip();
    strip.update();
    // x = 145 is the middle of the 290 pixel top edge, clear of the corners and of the handle,
    // which sits near the left end while Morph is 0.
    const auto relative = paintedOverBody().getPixelAt (145, 0);
    EXPECT_TRUE (closeColour (relative, palette::outline)) << relative.toDisplayString (true);

    window->processor.setAbsoluteMorph (true);
    strip.update();
    const auto absolute = paintedOverBody().getPixelAt (145, 0);
    // The outline is drawn at alpha 140 of 255, about 55 %, so the expected pixel is that share of
    // the morph colour over the body colour.
    const auto expected = palette::knobFill.overlaidWith (morphColour.withAlpha ((juce::uint8) 140));
    EXPECT_TRUE (closeColour (absolute, expected)) << absolute.toDisplayString (true);
}

TEST_F (MorphStripTest, TheHandleSitsAtMorph)
{
    auto& strip = placeStrip();
    window->processor.setMorph (0.5f);
    strip.update();
    const auto image = paintedOverBody();
    // Morph 0.5 puts the handle at 6 + 278 * 0.5 = 145. The second pixel, 15 to the right, must
    // already be off the white handle.
    EXPECT_TRUE (closeColour (image.getPixelAt (145, 19), juce::Colours::white));
    EXPECT_FALSE (closeColour (image.getPixelAt (160, 19), juce::Colours::white, 40));
}

TEST_F (MorphStripTest, DestroyedMidDragClosesItsGesture)
{
    placeStrip();
    // Worked out in advance because the point is computed from the control, which no longer exists
    // when the button is released.
    const auto dragEnd = atShare (0.4f);
    mouse->press (atShare (0.2f));
    mouse->drag (dragEnd);
    ASSERT_TRUE (historyOpen());

    // Deleting the strip with the button down has to end its gesture; otherwise the history would
    // stay open and take later changes into the same step.
    control = nullptr;
    EXPECT_FALSE (historyOpen());
    mouse->release (dragEnd);
    EXPECT_EQ (window->undoAll(), 1);
}
