// The assign overlay over real controls in a real window: ranges drawn by dragging, one
// undo step per drag and per double-click, the header, and targets that go away.

#include "BoardTestHarness.h"

#include "processor/Modulation.h"
#include "ui/controls/Knob.h"
#include "ui/controls/LineSlider.h"
#include "ui/controls/RangeSlider.h"
#include "ui/panels/AssignOverlay.h"

using namespace boardtest;
using namespace trov::ParamIndex;
using Overlay = trov::ui::AssignOverlay;
using Target = Overlay::Target;

namespace
{
// Sources are numbered from 0, the morph, so source 2 is Macro 2. Macro names count from 0
// instead, which is why the header case names this same macro with setMacroName (1, ...).
constexpr int macro2 = 2;

// Lays a knob, a line slider and a two-handled range slider on the board and puts the overlay over
// them. Mouse positions are worked out from the controls, while the events land on the overlay,
// which looks up the control below through its targets.
class AssignOverlayTest : public BoardWindowTest
{
protected:
    void SetUp() override
    {
        // The base SetUp can skip the case and then makes no window, so nothing below may touch
        // it.
        BoardWindowTest::SetUp();
        if (IsSkipped())
            return;

        auto& p = window->processor;
        knob = std::make_unique<trov::ui::Knob> (p, input, "Input");
        line = std::make_unique<trov::ui::LineSlider> (p, slotParam (0, slotMix), "MIX");
        band = std::make_unique<trov::ui::RangeSlider> (p, slotParam (0, slotHp), slotParam (0, slotLp));
        window->place (*knob, { 500, 200, 60, 84 });
        window->place (*line, { 300, 330, 227, 28 });
        window->place (*band, { 700, 330, 348, 30 });

        overlay = std::make_unique<trov::ui::AssignOverlay> (p);
        // Reads the members afresh at each call, so a knob deleted by a case drops out at the next
        // refresh. The range slider gives two targets on one component, one for each handle.
        overlay->collectTargets = [this] (std::vector<Target>& targets)
        {
            if (knob != nullptr)
                targets.push_back ({ input, knob.get(), Overlay::knob });
            targets.push_back ({ slotParam (0, slotMix), line.get(), Overlay::line });
            targets.push_back ({ slotParam (0, slotHp), band.get(), Overlay::low });
            targets.push_back ({ slotParam (0, slotLp), band.get(), Overlay::high });
        };
        // Placed after the controls, so it lies in front of them and gets the mouse first.
        window->place (*overlay, { 0, 0, 1278, 620 });
        refreshControls();
        overlay->showFor (macro2);
        // Drops whatever the setup recorded, so that an undo in a case can't reach back into it.
        p.history->undoManager.clearUndoHistory();
    }

    void TearDown() override
    {
        // The overlay goes first because its targets hold plain pointers to the controls. All four
        // go before the base class deletes the window, whose processor they were built on.
        overlay.reset();
        knob.reset();
        line.reset();
        band.reset();
        BoardWindowTest::TearDown();
    }

    void refreshControls()
    {
        // One case deletes the knob and goes on, so it may be null here; the line and the band
        // live until TearDown.
        if (knob != nullptr)
            knob->refresh();
        line->refresh();
        band->refresh();
    }

    void setNormalised (int param, float value)
    {
        // Takes the 0..1 position, not the parameter's own unit. The refresh afterwards makes the
        // controls show the new value before a case works out a mouse point from them.
        window->processor.paramObjects[(size_t) param]->setValueNotifyingHost (value);
        refreshControls();
    }

    float depth (int param, int source = macro2) const { return window->processor.getDepth (source, param); }

    // A board point on a track at position t (0..1).
    juce::Point<float> onTrack (MouseDriver& mouse, juce::Component& slider, float t) const
    {
        // The track starts 7 px in from each side. On the 227 px line it is 213 px long, so t =
        // 0.75 lands at 7 + 159.75 = 166.75 px.
        return mouse.at (slider, 7.0f + t * (float) (slider.getWidth() - 14), 8.0f);
    }

    juce::Point<float> dialCentre (MouseDriver& mouse) const
    {
        // The dial's own centre is used, since the component is taller (60 x 84) than the dial
        // alone needs.
        const auto dial = knob->dialGeometry();
        return mouse.at (*knob, dial.centreX, dial.centreY);
    }

    std::unique_ptr<trov::ui::Knob> knob;
    std::unique_ptr<trov::ui::LineSlider> line;
    std::unique_ptr<trov::ui::RangeSlider> band;
    std::unique_ptr<trov::ui::AssignOverlay> overlay;
};
} // namespace

TEST_F (AssignOverlayTest, KnobDragsSetTheRangeByTheDistanceRightAndUp)
{
    MouseDriver mouse (*window);
    setNormalised (input, 0.3f);
    const auto centre = dialCentre (mouse);

    // Right and up add together, and 140 px make a full range: 70 + 70 = 140 px asks for a depth
    // of 1.0. With the knob at 0.3 there is 0.7 left above it, so the depth stops there.
    mouse.dragAlong ({ centre, centre.translated (35, -35), centre.translated (70, -70) });
    EXPECT_NEAR (depth (input), 0.7f, 1.0e-4f);
    // The drag must change the depth alone; the parameter's own value stays at 0.3.
    EXPECT_NEAR (knob->slider.getValue(), window->processor.paramObjects[input]->convertFrom0to1 (0.3f), 1.0e-3)
        << "the knob itself moved";

    window->processor.setDepth (macro2, input, 0.0f);
    // Longer than the double-click time, so the next press starts a new drag instead of counting
    // as a second click, which would take the range away.
    mouse.wait (1000);
    // 200 px left and 200 px down ask for far more than a full range, so the depth stops at -0.3,
    // where the value would reach 0.
    mouse.dragAlong ({ centre, centre.translated (-100, 100), centre.translated (-200, 200) });
    EXPECT_NEAR (depth (input), -0.3f, 1.0e-4f);
    writeScreenshot (window->board(), "assign-knob-range");
}

TEST_F (AssignOverlayTest, AClickOnALineSetsTheEndThereAndTheBandSplitsBetweenItsHandles)
{
    MouseDriver mouse (*window);
    setNormalised (slotParam (0, slotMix), 0.25f);
    mouse.click (onTrack (mouse, *line, 0.75f));
    // The click puts the range's end at 0.75. The depth is the distance from the value: 0.75 -
    // 0.25 = 0.5.
    EXPECT_NEAR (depth (slotParam (0, slotMix)), 0.5f, 0.01f);

    // Handles at 0.2 and 0.8: either side of 0.5 picks the nearer end.
    window->processor.setParameterValue (slotParam (0, slotHp), 20.0f * std::pow (1000.0f, 0.2f));
    // Position t on the logarithmic 20 Hz to 20 kHz track is 20 * 1000^t, so 0.2 is about 80 Hz
    // and 0.8 about 5.02 kHz.
    window->processor.setParameterValue (slotParam (0, slotLp), 20.0f * std::pow (1000.0f, 0.8f));
    refreshControls();
    // The clicks below rely on the handles being where the formula puts them, so the case stops
    // here if they are not.
    ASSERT_NEAR (band->getLowPosition(), 0.2f, 0.01f);
    mouse.wait (1000);
    // 0.48 is 0.28 away from the low handle and 0.32 from the high one, so the low end takes the
    // click; at 0.52 the distances swap.
    mouse.click (onTrack (mouse, *band, 0.48f));
    EXPECT_NE (depth (slotParam (0, slotHp)), 0.0f);
    EXPECT_EQ (depth (slotParam (0, slotLp)), 0.0f);
    mouse.wait (1000);
    mouse.click (onTrack (mouse, *band, 0.52f));
    EXPECT_NE (depth (slotParam (0, slotLp)), 0.0f);

    // Touching handles still leave the low handle its side.
    window->processor.clearSource (macro2);
    window->processor.setParameterValue (slotParam (0, slotHp), 20.0f * std::pow (1000.0f, 0.5f));
    window->processor.setParameterValue (slotParam (0, slotLp), 20.0f * std::pow (1000.0f, 0.5f));
    refreshControls();
    mouse.wait (1000);
    // Both handles are at 0.5 and equally far from 0.45, so distance can't decide. The side does:
    // left of the pair belongs to the low handle.
    mouse.click (onTrack (mouse, *band, 0.45f));
    EXPECT_NE (depth (slotParam (0, slotHp)), 0.0f);
    EXPECT_EQ (depth (slotParam (0, slotLp)), 0.0f);
    writeScreenshot (window->board(), "assign-tracks");
}

TEST_F (AssignOverlayTest, ADragOfManyMovesIsOneStepThatCtrlZCannotUndoWhileTheMouseIsDown)
{
    MouseDriver mouse (*window);
    KeyDriver keys (*window);
    setNormalised (input, 0.5f);
    const auto centre = dialCentre (mouse);
    // Counted after the value is set, so that a step from the setup isn't taken for the drag's.
    const int before = steps();

    mouse.press (centre);
    for (int i = 1; i <= 50; ++i)
        mouse.drag (centre.translated ((float) i, 0.0f));

    // The key is reported as used although nothing is undone, because the step is still open.
    EXPECT_TRUE (keys.press ('z', juce::ModifierKeys::ctrlModifier));
    // Fifty moves of 1 px come to 50 / 140 = 0.357, measured from the press and not from the last
    // move.
    EXPECT_NEAR (depth (input), 50.0f / 140.0f, 1.0e-3f) << "undone while the mouse was down";
    mouse.release (centre.translated (50.0f, 0.0f));
    // The release leaves the step open for a while in case a second click follows, so the count is
    // read after it has closed.
    pumpMessagesUntil ([this] { return ! window->processor.history->isOpen(); });

    EXPECT_EQ (steps(), before + 1);
    ASSERT_TRUE (window->processor.undo());
    EXPECT_EQ (depth (input), 0.0f);
}

TEST_F (AssignOverlayTest, ADoubleClickTakesTheRangeAwayInOneStepThatRestoresItExactly)
{
    MouseDriver mouse (*window);
    setNormalised (input, 0.4f);
    setNormalised (slotParam (0, slotMix), 0.5f);
    // The events come at once; only a stalled machine could part them by the double-click time.
    overlay->holdMilliseconds = 10000;

    struct Case
    {
        const char* name;
        int param;
        float depthBefore;
        // A function, so that the point is worked out after the controls have been refreshed for
        // the row.
        std::function<juce::Point<float>()> point;
        float movement;
    };
    const Case cases[] = {
        { "line target without a range", slotParam (0, slotMix), 0.0f, [&] { return onTrack (mouse, *line, 0.8f); }, 0.0f },
        { "low handle with a range", slotParam (0, slotHp), 0.3f, [&] { return onTrack (mouse, *band, 0.1f); }, 0.0f },
        { "knob moved 2 px between press and release", input, 0.25f, [&] { return dialCentre (mouse); }, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before the steps are counted, so this edit's own step stays out of the comparison.
        window->processor.setDepth (macro2, c.param, c.depthBefore);
        refreshControls();
        // Keeps the first press from pairing with the last click of the row before.
        mouse.wait (2000);
        const int before = steps();
        const auto point = c.point();

        // Press, move and release make the first click, and the click after them the second. In
        // the line's row the first one alone would set a depth of 0.8 - 0.5 = 0.3, which the
        // double-click has to take back.
        mouse.press (point);
        mouse.drag (point.translated (c.movement, 0.0f));
        mouse.release (point.translated (c.movement, 0.0f));
        mouse.click (point.translated (c.movement, 0.0f));
        EXPECT_FALSE (window->processor.history->isOpen()) << "the double-click left its step open";

        EXPECT_EQ (depth (c.param), 0.0f);
        // A row that starts without a range ends as it began, so it must leave no step behind; the
        // others leave one.
        EXPECT_EQ (steps(), before + (c.depthBefore != 0.0f ? 1 : 0));

        if (c.depthBefore != 0.0f)
        {
            ASSERT_TRUE (window->processor.undo());
            // The knob's 2 px movement would shift the depth by about 0.014. Undo must return to
            // the depth before the first press, not to that in-between value.
            EXPECT_FLOAT_EQ (depth (c.param), c.depthBefore);
        }
    }
}

TEST_F (AssignOverlayTest, ASingleClickHoldsItsStepForASecondClickUntilTheNextPress)
{
    MouseDriver mouse (*window);
    setNormalised (slotParam (0, slotMix), 0.2f);
    // Longer than a stalled machine could take between the click and the checks.
    overlay->holdMilliseconds = 10000;
    const int before = steps();
    mouse.click (onTrack (mouse, *line, 0.6f));
    EXPECT_TRUE (window->processor.history->isOpen()) << "held for a second click";
    // While a step is open undo refuses, so a held click can't be undone halfway.
    EXPECT_FALSE (window->processor.undo());

    // A press on another target closes the held step at once.
    mouse.wait (1000);
    // wait() moves the event clock and not real time, so the hold of 10 seconds is still running.
    // It is the press that closes the step, which is why the count is checked before the release.
    mouse.press (dialCentre (mouse));
    EXPECT_EQ (steps(), before + 1);
    mouse.release (dialCentre (mouse));
}

TEST_F (AssignOverlayTest, ASingleClickClosesItsStepOnceTheHoldTimeHasPassed)
{
    MouseDriver mouse (*window);
    setNormalised (slotParam (0, slotMix), 0.2f);
    overlay->holdMilliseconds = 1;
    const int before = steps();
    mouse.click (onTrack (mouse, *line, 0.6f));

    // The hold runs in real time, so messages have to be pumped for it to end. An undo tried
    // earlier would be refused.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! window->processor.history->isOpen(); }));
    EXPECT_EQ (steps(), before + 1);
    ASSERT_TRUE (window->processor.undo());
    EXPECT_EQ (depth (slotParam (0, slotMix)), 0.0f);
}

TEST_F (AssignOverlayTest, ClearAllTakesOnlyTheCurrentSourcesRanges)
{
    auto& p = window->processor;
    p.setDepth (macro2, input, 0.2f);
    p.setDepth (macro2, slotParam (0, slotMix), -0.1f);
    // The input has ranges from two sources, so clearing by target instead of by source would show
    // up here.
    p.setDepth (3, input, 0.4f);
    p.setDepth (trov::morphSource, output, 0.3f);

    MouseDriver mouse (*window);
    mouse.click (mouse.at (overlay->clearAllButton, 30, 12));
    EXPECT_EQ (p.countModulatedTargets (macro2), 0);
    EXPECT_FLOAT_EQ (p.getDepth (3, input), 0.4f);
    EXPECT_FLOAT_EQ (p.getDepth (trov::morphSource, output), 0.3f);
}

TEST_F (AssignOverlayTest, TheHeaderNamesTheSourceAndCountsItsRanges)
{
    auto& p = window->processor;
    const juce::String help = "Drag on a control to set how far it moves; point at it to read the range.  "
                              "Double-click it to take the range away.  ";
    // The bar parts the title from the help text and the count. The count's wording changes too:
    // "0 controls" but "1 control".
    EXPECT_EQ (overlay->headerText(), "Macro 2|" + help + "0 controls");

    p.setMacroName (1, "Wobble");
    p.setDepth (macro2, input, 0.2f);
    // A range of another source, which the count must leave out.
    p.setDepth (3, output, 0.2f);
    EXPECT_EQ (overlay->headerText(), "Macro 2  Wobble|" + help + "1 control");

    overlay->showFor (0);
    EXPECT_EQ (overlay->headerText(), "Morph|" + help + "0 controls");
    // Source numbers past the end are held at the last one, 8.
    overlay->showFor (12);
    EXPECT_EQ (overlay->source, 8);

    overlay->showFor (macro2);
    // On the 1278 px wide overlay Done ends at 1262, 16 px from the edge, and Clear all ends at
    // 1180, 8 px before Done.
    EXPECT_EQ (overlay->doneButton.getBounds(), juce::Rectangle<int> (1188, 12, 74, 26));
    EXPECT_EQ (overlay->clearAllButton.getBounds(), juce::Rectangle<int> (1104, 12, 76, 26));
    writeScreenshot (window->board(), "assign-header-macro2");
}

TEST_F (AssignOverlayTest, ARangeLabelAtTheRightEdgeStaysInside)
{
    const auto box = overlay->rangeLabelBox ("20.0 kHz  >  20.0 kHz", 1276.0f, 100.0f);
    // The label is kept 4 px inside the overlay on either side: an anchor at 1276 gives a right
    // edge of 1274, and one at 2 gives a left edge of 4.
    EXPECT_FLOAT_EQ (box.getRight(), 1278.0f - 4.0f);
    EXPECT_FLOAT_EQ (overlay->rangeLabelBox ("0 %  >  50 %", 2.0f, 100.0f).getX(), 4.0f);

    // The real thing: a line at the right edge with a range, pointed at.
    line->setBounds (1278 - 120, 330, 120, 28);
    window->processor.setDepth (macro2, slotParam (0, slotMix), 0.3f);
    refreshControls();
    MouseDriver mouse (*window);
    // With the 120 px line starting at 1158, t = 0.9 is at about x = 1260. The label is judged
    // from the picture; no check follows.
    mouse.move (onTrack (mouse, *line, 0.9f));
    writeScreenshot (window->board(), "assign-label-right-edge");
}

TEST_F (AssignOverlayTest, ADraggedControlThatGoesAwayEndsItsDragAndKeepsItsRanges)
{
    MouseDriver mouse (*window);
    setNormalised (input, 0.2f);
    const auto centre = dialCentre (mouse);
    mouse.press (centre);
    mouse.drag (centre.translated (14.0f, 0.0f));
    ASSERT_TRUE (window->processor.history->isOpen());

    // Deleted in mid-drag, as a rebuilt page would do it. The refresh then finds no target for the
    // drag and has to end it without using the old pointer.
    knob.reset();
    overlay->refreshTargets();
    EXPECT_FALSE (window->processor.history->isOpen());
    EXPECT_FALSE (overlay->isDragging());
    // 14 of 140 px is 0.1: the depth reached so far is kept, not rolled back.
    EXPECT_NEAR (depth (input), 0.1f, 1.0e-3f);
    // A late release for a drag that has already ended; it must not open a step again.
    mouse.release (centre.translated (14.0f, 0.0f));

    // The next edit is a step of its own.
    const int before = steps();
    window->processor.setDepth (macro2, output, 0.5f);
    EXPECT_EQ (steps(), before + 1);
}

TEST_F (AssignOverlayTest, DestroyingTheOverlayDuringADragClosesItsStep)
{
    MouseDriver mouse (*window);
    setNormalised (input, 0.2f);
    const auto centre = dialCentre (mouse);
    mouse.press (centre);
    mouse.drag (centre.translated (28.0f, 0.0f));

    // The overlay goes while the button is down, so its destructor is the last chance to close the
    // step. Left open, it would make the undo below fail.
    overlay.reset();
    EXPECT_FALSE (window->processor.history->isOpen());
    mouse.release (centre.translated (28.0f, 0.0f));
    EXPECT_TRUE (window->processor.undo());
    EXPECT_EQ (depth (input), 0.0f);
}
