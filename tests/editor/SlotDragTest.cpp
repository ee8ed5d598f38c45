/*
 * Tests dragging a pedal's panel to another slot with simulated mouse input. A press and a small
 * move lift the panel, further moves set the drop slot and make the other panels slide aside, and
 * the release reorders the processor's slots as one undo step. The tests check both sides: the
 * panels' bounds, layering and animations on the board, and the pedal order, names and depth in
 * the processor. A drag that is cancelled, or cut short by closing the editor, must leave the
 * order as it was.
 */
#include "BoardViewTestSupport.h"

#include "processor/ParamSpecs.h"

namespace
{
using namespace boardtest;

// The numbers must differ from each other: order() identifies a pedal by its model, and a
// duplicate would be reported as the first slot that has it.
constexpr int models[] { 1, 43, 11, 23, 54, 58 };

// Six different pedals with their preset names, and a range on the dragged slot's Drive.
class SlotDragTest : public BoardTest
{
protected:
    static void fillBoard (ZemblorAudioProcessor& processor)
    {
        for (int slot = 0; slot < 6; ++slot)
        {
            processor.setSlotTypeWithDefaults (slot, models[slot]);
            processor.slotPresetNames[(size_t) slot] = "Preset " + juce::String (slot);
        }
    }

    // Element i is the slot that the pedal now in slot i started from, so moving slot 0 to slot 2
    // gives { 1, 2, 0, 3, 4, 5 }. Parameters come 12 to a slot, the model first. A model that is
    // not in the list gives 6.
    static std::vector<int> order (const ZemblorAudioProcessor& processor)
    {
        std::vector<int> slots;

        for (int slot = 0; slot < 6; ++slot)
        {
            const int type = juce::roundToInt (raw (processor, slot * 12));
            slots.push_back ((int) (std::find (std::begin (models), std::end (models), type) - std::begin (models)));
        }

        return slots;
    }

    static bool animating (ZemblorContent& board)
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        return std::any_of (board.slotPanels.begin(), board.slotPanels.end(), [&] (auto* panel) { return animator.isAnimating (panel); });
    }

    static bool everyPanelHome (ZemblorContent& board)
    {
        for (int i = 0; i < 6; ++i)
            if (board.slotPanels[i]->getBounds() != ZemblorContent::slotBounds (i) || board.slotPanels[i]->isLifted())
                return false;

        return true;
    }
};

TEST_F (SlotDragTest, DropPositionsOrdersAndUndoSteps)
{
    struct Case
    {
        int from;
        std::vector<int> moves; // counted from the move that crossed the threshold
        // The lifted panel's left edge after the last move, and the slot it would land in if
        // released there.
        int panelX, drop;
        std::vector<int> result;
    };

    // Slots are 210 px apart, from x 16 to x 1066, and the panel's left edge is held within that
    // range. The drop slot changes at half that distance: a move of 104 still drops at 0, 105
    // drops at 1. The last row goes out and comes back, so it has to end as if nothing had moved.
    const Case cases[] {
        { 0, { 104 }, 120, 0, { 0, 1, 2, 3, 4, 5 } },
        { 0, { 105 }, 121, 1, { 1, 0, 2, 3, 4, 5 } },
        { 0, { 420 }, 436, 2, { 1, 2, 0, 3, 4, 5 } },
        { 0, { -500 }, 16, 0, { 0, 1, 2, 3, 4, 5 } },
        { 5, { 500 }, 1066, 5, { 0, 1, 2, 3, 4, 5 } },
        { 3, { -420 }, 226, 1, { 0, 3, 1, 2, 4, 5 } },
        { 2, { 300, 0 }, 436, 2, { 0, 1, 2, 3, 4, 5 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("from " + juce::String (c.from) + " move " + juce::String (c.moves.back()));
        BoardWindow window;
        Mouse mouse (window);
        auto& board = boardOf (window);
        auto& processor = window.processor;
        fillBoard (processor);
        processor.setDepth (1, c.from * 12 + 2, 0.5f);
        board.timerCallback();
        // Filling the board may not count as history, or canUndo() below would say nothing about
        // the drag.
        clearHistory (processor);

        auto& dragged = *board.slotPanels[c.from];
        const auto press = mouse.at (dragged, 20.0f, 300.0f);
        // These 6 px only start the drag and do not shift the panel: a further 104 puts slot 0 at
        // 16 + 104 = 120.
        const auto crossed = press + juce::Point<float> (6.0f, 0.0f);
        mouse.press (press);
        mouse.drag (crossed);
        ASSERT_EQ (board.draggedSlot, c.from);

        for (const int move : c.moves)
            mouse.drag (crossed + juce::Point<float> ((float) move, 0.0f));

        // Mid-drag: the panel under the mouse, the drop place, the others making room.
        EXPECT_EQ (dragged.getBounds(), ZemblorContent::slotBounds (0).withX (c.panelX));
        EXPECT_EQ (board.dropSlot, c.drop);
        auto& animator = juce::Desktop::getInstance().getAnimator();
        std::vector<juce::Rectangle<int>> destinations;

        for (int i = 0; i < 6; ++i)
        {
            // Panels between the start and the drop slot shift by one towards the gap. From 0 to
            // 2, panels 1 and 2 go to places 0 and 1; from 3 to 1, panels 1 and 2 go to places 2
            // and 3. The dragged panel's own entry just keeps the indices aligned.
            const int place = i == c.from                                   ? i
                            : c.from < c.drop && c.from < i && i <= c.drop ? i - 1
                            : c.drop < c.from && c.drop <= i && i < c.from ? i + 1
                                                                           : i;
            destinations.push_back (ZemblorContent::slotBounds (place));

            if (i == c.from)
                continue;

            auto* panel = board.slotPanels[i];
            // A moving panel's bounds are somewhere on the way, so its target is compared; a panel
            // at rest has to be there already.
            const auto destination = animator.isAnimating (panel) ? animator.getComponentDestination (panel) : panel->getBounds();
            EXPECT_EQ (destination, destinations.back()) << i;
        }

        // They arrive there.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! animating (board); }));

        for (int i = 0; i < 6; ++i)
            if (i != c.from)
                EXPECT_EQ (board.slotPanels[i]->getBounds(), destinations[(size_t) i]) << i;

        mouse.release (crossed + juce::Point<float> ((float) c.moves.back(), 0.0f));

        EXPECT_EQ (order (processor), c.result);
        EXPECT_TRUE (everyPanelHome (board));
        EXPECT_FALSE (animating (board));
        EXPECT_EQ (board.draggedSlot, -1);
        EXPECT_EQ (board.dropSlot, -1);

        // For { 1, 2, 0, 3, 4, 5 } and slot 0 this is 2. The preset name and the depth must have
        // travelled there with the pedal.
        const int landed = (int) (std::find (c.result.begin(), c.result.end(), c.from) - c.result.begin());
        EXPECT_EQ (processor.slotPresetNames[(size_t) landed], "Preset " + juce::String (c.from));
        EXPECT_FLOAT_EQ (processor.getDepth (1, landed * 12 + 2), 0.5f);

        if (landed == c.from)
        {
            EXPECT_FALSE (processor.history->undoManager.canUndo());
        }
        else
        {
            EXPECT_TRUE (undoesInOneStep (processor));
            EXPECT_EQ (order (processor), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
        }
    }
}

// The lifted panel stays below every other child, so the layers stay in front of it, and
// goes back to its own place before the meters.
TEST_F (SlotDragTest, TheLiftedPanelStaysBehindEveryLayer)
{
    BoardWindow window;
    Mouse mouse (window);
    auto& board = boardOf (window);
    fillBoard (window.processor);
    board.showColourPanel();

    auto& dragged = *board.slotPanels[1];
    const auto press = mouse.at (dragged, 20.0f, 300.0f);
    mouse.press (press);
    mouse.drag (press + juce::Point<float> (20.0f, 0.0f));
    ASSERT_TRUE (dragged.isLifted());
    EXPECT_NEAR (dragged.getAlpha(), 0.88f, 0.005f);

    // A higher child index is further in front: the lifted panel sits just above the last meter
    // and just below the input knob.
    EXPECT_EQ (board.getIndexOfChildComponent (&dragged), board.getIndexOfChildComponent (board.slotMeters.getLast()) + 1);
    EXPECT_EQ (board.getIndexOfChildComponent (&board.inputKnob), board.getIndexOfChildComponent (&dragged) + 1);
    EXPECT_EQ (board.getChildComponent (board.getNumChildComponents() - 1), &board.colourPanel);
    EXPECT_GT (board.getIndexOfChildComponent (&board.overlay), board.getIndexOfChildComponent (&dragged));

    mouse.release (press + juce::Point<float> (20.0f, 0.0f));
    EXPECT_EQ (board.getIndexOfChildComponent (&dragged), 1);
    EXPECT_FLOAT_EQ (dragged.getAlpha(), 1.0f);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (board.getChildComponent (i), board.slotPanels[i]);
}

// Escape mid-drag puts everything home at once and moves nothing; the release that follows
// opens no menu.
TEST_F (SlotDragTest, EscapeCancelsTheDrag)
{
    BoardWindow window;
    Mouse mouse (window);
    KeyDriver keys (window);
    auto& board = boardOf (window);
    fillBoard (window.processor);
    clearHistory (window.processor);

    auto& name = board.slotPanels[0]->nameButton;
    const auto press = mouse.at (name, 40.0f, 12.0f);
    mouse.press (press);
    mouse.drag (press + juce::Point<float> (10.0f, 0.0f));
    // This is 390 px past the move that started the drag, more than one and a half slots of 210
    // px, so the drop slot is 2.
    mouse.drag (press + juce::Point<float> (400.0f, 0.0f));
    ASSERT_EQ (board.dropSlot, 2);

    EXPECT_TRUE (keys.escape());
    EXPECT_EQ (board.draggedSlot, -1);
    EXPECT_TRUE (everyPanelHome (board));
    EXPECT_FALSE (animating (board));

    // The button is still down after Escape, and moving on must not pick the panel up again. The
    // press was on the name button, so the release could otherwise pass for a click on it.
    mouse.drag (press + juce::Point<float> (300.0f, 0.0f));
    mouse.release (press + juce::Point<float> (300.0f, 0.0f));
    EXPECT_FALSE (closeMenus());
    EXPECT_TRUE (everyPanelHome (board));
    EXPECT_EQ (order (window.processor), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_FALSE (window.processor.history->undoManager.canUndo());
}

TEST_F (SlotDragTest, ClosingTheEditorMidDragMovesNothing)
{
    BoardWindow window;
    Mouse mouse (window);
    auto& board = boardOf (window);
    fillBoard (window.processor);

    const auto press = mouse.at (*board.slotPanels[0], 20.0f, 300.0f);
    mouse.press (press);
    mouse.drag (press + juce::Point<float> (10.0f, 0.0f));
    mouse.drag (press + juce::Point<float> (400.0f, 0.0f));
    // Makes sure that the editor is closed while panels are still sliding, which is the case under
    // test.
    ASSERT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating());

    window.close();
    // No release is ever sent here, so the global modifier state is reset by hand; a button left
    // down would carry over into later tests.
    juce::ModifierKeys::currentModifiers = {};
    pumpMessages (200);
    EXPECT_EQ (order (window.processor), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating());
}
} // namespace
