// The details page and the assign overlay as layers of the real board: opening them from
// their buttons, the overlay over the page, targets that change under a drag, and Escape.

#include "BoardTestHarness.h"
#include "BoardViewTestSupport.h"

#include "editor/ZemblorContent.h"
#include "presets/ChainText.h"
#include "processor/Modulation.h"

using namespace boardtest;
using namespace trov::ParamIndex;
using Target = trov::ui::AssignOverlay::Target;

namespace
{
// Works on the board's own overlay, page and buttons, with the board's timer running. Changes made
// through the processor therefore show after nextTick().
class BoardLayersTest : public BoardWindowTest
{
protected:
    void putModel (int slot, const char* name)
    {
        // A failed ASSERT leaves this helper but not the case that called it, so the message names
        // the model.
        const auto* info = trov::findPedalByName (name);
        ASSERT_NE (info, nullptr) << name;
        processor().setSlotTypeWithDefaults (slot, info->id);
    }

    // Waits for the board's next tick to have run.
    void nextTick()
    {
        bool ticked = false;
        const auto saved = content().onTimerTick;
        // Runs the hook that was there as well, then puts it back below: this one refers to a
        // local variable and must not outlive the call. The last pump runs what the tick itself
        // posted.
        content().onTimerTick = [&] { ticked = true; if (saved) saved(); };
        pumpMessagesUntil ([&] { return ticked; });
        content().onTimerTick = saved;
        pumpPending();
    }

    std::vector<int> targetParams()
    {
        std::vector<int> params;
        // Refreshed here so that the list doesn't depend on when the last tick ran. Its order is
        // kept, since the cases compare it whole.
        content().overlay.refreshTargets();
        for (const auto& t : content().overlay.targets)
            params.push_back (t.param);
        return params;
    }
};
} // namespace

TEST_F (BoardLayersTest, TheOverlayCoversEveryAssignableControlOfTheBoard)
{
    putModel (0, "Rodent");
    putModel (3, "Room");
    processor().setDepth (2, slotParam (0, slotDrive), 0.3f);
    processor().setDepth (2, slotParam (3, slotHp), 0.4f);
    processor().setDepth (2, slotParam (3, slotMix), -0.5f);
    processor().setDepth (2, output, 0.2f);
    processor().setMacroName (1, "Wobble");
    nextTick();

    // Presses under the system pointer: a button that JUCE finds away from it on release
    // takes no click.
    Mouse mouse (*window);
    // Buttons count macros from 0 and sources have the morph first, so button 1 opens source 2.
    auto& plus = *content().macroAssignButtons[1];
    mouse.click (mouse.at (plus, 9, 9));
    ASSERT_TRUE (content().overlay.isVisible());
    EXPECT_EQ (content().overlay.source, 2);
    EXPECT_TRUE (plus.getToggleState());
    EXPECT_TRUE (content().overlay.dimBoard);

    // Just the two filled slots, 0 and 3, give targets, in slot order; the board's own knobs
    // follow.
    const std::vector<int> expected { slotParam (0, slotDrive), slotParam (0, slotChar), slotParam (0, slotLevel),
                                      slotParam (0, slotHp), slotParam (0, slotLp), slotParam (0, slotMix),
                                      slotParam (3, slotDrive), slotParam (3, slotChar), slotParam (3, slotLevel),
                                      slotParam (3, slotHp), slotParam (3, slotLp), slotParam (3, slotMix),
                                      input, lowKeep, gate, mix, output };
    EXPECT_EQ (targetParams(), expected);

    // Pointing at the output knob shows its range's label near the right edge.
    auto& outputDial = content().outputKnob.slider;
    mouse.move (mouse.at (outputDial, outputDial.getLocalBounds().getCentre().toFloat()));
    nextTick();
    writeScreenshot (*window->editor, "assign-board-macro2");

    // The same "+" closes it; another switches it; Assign is refused in absolute mode.
    mouse.wait (1000);
    mouse.click (mouse.at (plus, 9, 9));
    EXPECT_FALSE (content().overlay.isVisible());
    EXPECT_FALSE (plus.getToggleState());
    mouse.wait (1000);
    // Button 4 opens the overlay for another source, and "+" of macro 2 then switches the open
    // overlay instead of closing it.
    mouse.click (mouse.at (*content().macroAssignButtons[4], 9, 9));
    mouse.wait (1000);
    mouse.click (mouse.at (plus, 9, 9));
    EXPECT_EQ (content().overlay.source, 2);
    // Closed first, so that the toggle below is an attempt to open. With the overlay still up, a
    // hidden one would also fit a plain closing.
    content().closeAssignOverlay();
    processor().setAbsoluteMorph (true);
    content().toggleAssignOverlay (0);
    EXPECT_FALSE (content().overlay.isVisible());
}

TEST_F (BoardLayersTest, OverTheDetailsPageTheOverlayTakesThePagesControls)
{
    putModel (2, "Comp");
    nextTick();
    MouseDriver mouse (*window);

    // Opened before the page on purpose: the page comes up in front, and the overlay has to be
    // moved before it again.
    content().toggleAssignOverlay (1);
    auto& details = content().slotPanels[2]->detailsButton;
    // The click goes to a button under the open overlay, so the overlay must let clicks on it
    // through.
    mouse.click (mouse.at (details, details.getLocalBounds().getCentre().toFloat()));
    ASSERT_TRUE (content().detailPanel.isVisible());
    // Later children are drawn in front, so one index higher means directly over the page.
    EXPECT_EQ (content().getChildren().indexOf (&content().overlay), content().getChildren().indexOf (&content().detailPanel) + 1)
        << "the overlay came back in front";
    nextTick();
    EXPECT_FALSE (content().overlay.dimBoard);
    std::vector<int> expected;
    // The page's seven knobs come first, then the two band handles and the mix. Nothing of the
    // board behind the page may be in the list.
    for (const int control : { 2, 3, 4, 8, 9, 10, 11 })
        expected.push_back (slotParam (2, control));
    expected.insert (expected.end(), { slotParam (2, slotHp), slotParam (2, slotLp), slotParam (2, slotMix) });
    EXPECT_EQ (targetParams(), expected);

    processor().setDepth (1, slotParam (2, slotExtra1), 0.3f);
    nextTick();
    writeScreenshot (*window->editor, "assign-over-details");
}

TEST_F (BoardLayersTest, APageRebuiltUnderARangeDragEndsTheDragAndKeepsItsDepths)
{
    putModel (1, "Rodent");
    nextTick();
    content().openSlotDetails (1);
    content().toggleAssignOverlay (3);
    nextTick();

    Mouse mouse (*window);
    auto& drive = content().detailPanel.knobs[0]->slider;
    // A plain point, worked out once. The slider it came from is deleted when the page rebuilds,
    // but the point can still be used for the later mouse events.
    const auto centre = mouse.at (drive, drive.getLocalBounds().getCentre().toFloat());
    mouse.press (centre);
    mouse.drag (centre.translated (21.0f, 0.0f));
    ASSERT_TRUE (processor().history->isOpen());
    const float depth = processor().getDepth (3, slotParam (1, slotDrive));
    // 21 of 140 px is 0.15.
    EXPECT_NEAR (depth, 0.15f, 1.0e-3f);

    // Another model arrives (from the host, say): the page rebuilds on the next tick.
    putModel (1, "Comp");
    nextTick();
    // The seven knobs of the new model show that the rebuild has happened, so the closed step
    // below is its result.
    EXPECT_EQ (content().detailPanel.knobs.size(), 7);
    EXPECT_FALSE (processor().history->isOpen());
    // The button is still down from the drag that ended. These events must not start a new drag on
    // the new page's knobs.
    mouse.drag (centre.translated (60.0f, 0.0f));
    mouse.release (centre.translated (60.0f, 0.0f));
    pumpMessagesUntil ([&] { return ! processor().history->isOpen(); });

    KeyDriver keys (*window);
    const int stepsBefore = processor().history->recordedStepCount();
    EXPECT_TRUE (keys.press ('z', juce::ModifierKeys::ctrlModifier));
    // A redo is there only if the key really undid something. An empty step left by the drag would
    // have used up the key press.
    EXPECT_TRUE (processor().history->undoManager.canRedo()) << "the next Ctrl+Z did nothing";
    // Undoing doesn't lower the count of recorded steps, so an equal count means that the key
    // press recorded nothing new.
    EXPECT_EQ (processor().history->recordedStepCount(), stepsBefore);

    // An emptied slot's targets go within a tick.
    content().detailPanel.close();
    nextTick();
    putModel (4, "Rodent");
    nextTick();
    auto params = targetParams();
    // Proves that the target was listed before, without which its absence below would mean
    // nothing.
    ASSERT_NE (std::find (params.begin(), params.end(), slotParam (4, slotDrive)), params.end());
    processor().setSlotType (4, 0);
    nextTick();
    params = targetParams();
    EXPECT_EQ (std::find (params.begin(), params.end(), slotParam (4, slotDrive)), params.end());
}

TEST_F (BoardLayersTest, EscapeClosesTheColourPanelThePageAndTheOverlayInTurn)
{
    putModel (0, "Rodent");
    content().toggleAssignOverlay (2);
    // The overlay is in front of the page, yet Escape closes the page first: the order is fixed
    // and doesn't follow what lies on top.
    content().openSlotDetails (0);
    content().showColourPanel();
    KeyDriver keys (*window);

    EXPECT_TRUE (keys.escape());
    EXPECT_FALSE (content().colourPanel.isVisible());
    EXPECT_TRUE (content().detailPanel.isVisible());
    EXPECT_TRUE (keys.escape());
    EXPECT_FALSE (content().detailPanel.isVisible());
    EXPECT_TRUE (content().overlay.isVisible());
    EXPECT_TRUE (keys.escape());
    EXPECT_FALSE (content().overlay.isVisible());
    // With nothing left to close, the key is reported as unused.
    EXPECT_FALSE (keys.escape());
}

TEST_F (BoardLayersTest, ClosingTheWindowDuringAnOverlayDragLeavesNoStepOpen)
{
    content().toggleAssignOverlay (2);
    MouseDriver mouse (*window);
    auto& dial = content().inputKnob.slider;
    const auto centre = mouse.at (dial, dial.getLocalBounds().getCentre().toFloat());
    mouse.press (centre);
    mouse.drag (centre.translated (30.0f, 0.0f));
    ASSERT_TRUE (processor().history->isOpen());

    // Deletes the editor with the button still down, and the processor lives on. The mouse driver
    // can't be used after this, as it sends through the editor's window.
    window->close();
    // No release can be sent any more, so the held button is cleared by hand.
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_FALSE (window->processor.history->isOpen());

    const int before = window->processor.history->recordedStepCount();
    window->processor.setParameterValue (output, -4.0f);
    // An ordinary edit gets a step of its own; had the drag's step stayed open, the edit could
    // have joined it.
    EXPECT_EQ (window->processor.history->recordedStepCount(), before + 1);
}
