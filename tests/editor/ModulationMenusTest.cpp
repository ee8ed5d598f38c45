// The macro and morph menus and the macro-name field on the real board: items, ticks and
// counts, their actions, and how right presses, title clicks and keys reach them.

#include "BoardTestHarness.h"
#include "MenuText.h"

#include "editor/ZemblorContent.h"
#include "processor/Modulation.h"
#include "ui/controls/ValueEntry.h"

using namespace boardtest;
using namespace trov::ParamIndex;
using editortest::menuText;
using Lines = std::vector<std::string>;

namespace
{
class ModulationMenusTest : public BoardWindowTest
{
};
} // namespace

// Macros are numbered from 0 for the menu builder and the names, but from 1 as modulation sources,
// source 0 being the morph. Macro index 1 is therefore titled "Macro 2" and takes its depths from
// source 2.
TEST_F (ModulationMenusTest, TheMacroMenuNamesTheMacroAndCountsItsRanges)
{
    auto& p = processor();
    const Lines items { "Assign...", "Rename...", "Back to 0 %", "---" };
    // Only the header and the removal line vary between macro menus, so the four items between
    // them are held fixed in every comparison.
    const auto menuOf = [&] (const char* header, const char* removeAll)
    {
        Lines lines { header };
        lines.insert (lines.end(), items.begin(), items.end());
        lines.push_back (removeAll);
        return lines;
    };

    // 7 is the highest valid index. With no depth set, the removal line is present but greyed out,
    // which menuText writes as "(off)".
    EXPECT_EQ (menuText (content().buildMacroMenu (7)), menuOf ("# Macro 8", "Remove all for this macro (off)"));

    // Source 2 belongs to macro index 1. One target gives the singular "1 control".
    p.setDepth (2, input, 0.2f);
    EXPECT_EQ (menuText (content().buildMacroMenu (1)), menuOf ("# Macro 2", "Remove all for this macro (1 control)"));
    p.setDepth (2, output, 0.2f);
    // A negative depth counts like a positive one, so input, output and the slot's drive make
    // three.
    p.setDepth (2, slotParam (3, slotDrive), -0.4f);
    EXPECT_EQ (menuText (content().buildMacroMenu (1)), menuOf ("# Macro 2", "Remove all for this macro (3 controls)"));

    // The name uses the menu's index, not the source number. Source 3 has no depths, so the three
    // of source 2 must not show up in this menu's count.
    p.setMacroName (2, "Lead");
    EXPECT_EQ (menuText (content().buildMacroMenu (2)), menuOf ("# Macro 3: Lead", "Remove all for this macro (off)"));

    // Indexes outside 0 to 7 give an empty menu rather than one for a neighbouring macro.
    EXPECT_TRUE (menuText (content().buildMacroMenu (-1)).empty());
    EXPECT_TRUE (menuText (content().buildMacroMenu (8)).empty());
}

// Menus are built afresh for each action because the count is part of the item's text: finding "(2
// controls)" already checks the number before the action runs.
TEST_F (ModulationMenusTest, MacroMenuActionsOpenTheOverlayResetTheKnobAndClearOnlyThatMacro)
{
    auto& p = processor();
    auto& overlay = content().overlay;

    ASSERT_TRUE (editortest::runMenuItem (content().buildMacroMenu (1), "Assign..."));
    EXPECT_TRUE (overlay.isVisible());
    // Macro index 1 opens the overlay as source 2, while its button is still found at index 1.
    EXPECT_EQ (overlay.source, 2);
    EXPECT_TRUE (content().macroAssignButtons[1]->getToggleState());
    // Choosing the item again for the source already shown must leave the overlay open, so the
    // action cannot be a plain toggle.
    ASSERT_TRUE (editortest::runMenuItem (content().buildMacroMenu (1), "Assign..."));
    EXPECT_TRUE (overlay.isVisible()) << "Assign... only opens";
    // With the overlay open for source 2, the item of another macro switches it straight to source
    // 5 without closing it first.
    ASSERT_TRUE (editortest::runMenuItem (content().buildMacroMenu (4), "Assign..."));
    EXPECT_EQ (overlay.source, 5);
    content().closeAssignOverlay();

    p.setParameterValue (macro1 + 3, 0.7f);
    // The count is read after the knob has been set to 0.7, so the one step added below belongs to
    // the menu item alone.
    const int before = steps();
    ASSERT_TRUE (editortest::runMenuItem (content().buildMacroMenu (3), "Back to 0 %"));
    EXPECT_EQ (p.rawValues[(size_t) (macro1 + 3)]->load(), 0.0f);
    EXPECT_EQ (steps(), before + 1);
    // The reset has to be undoable by itself, back to the 0.7 it replaced.
    ASSERT_TRUE (p.undo());
    EXPECT_FLOAT_EQ (p.rawValues[(size_t) (macro1 + 3)]->load(), 0.7f);

    // Sources 4 and 5 both reach the input control. Clearing macro index 3 must drop both targets
    // of source 4 and leave the 0.1 that source 5 has on the same control.
    p.setDepth (4, input, 0.2f);
    p.setDepth (4, gate, 0.3f);
    p.setDepth (5, input, 0.1f);
    ASSERT_TRUE (editortest::runMenuItem (content().buildMacroMenu (3), "Remove all for this macro (2 controls)"));
    EXPECT_EQ (p.countModulatedTargets (4), 0);
    EXPECT_FLOAT_EQ (p.getDepth (5, input), 0.1f);
}

// The argument of buildMorphMenu picks the menu: 0 for end A, 1 for end B and -1 for the whole
// strip, which offers the items of both ends.
TEST_F (ModulationMenusTest, TheMorphMenusFollowTheEndTheModeAndWhatIsStored)
{
    auto& p = processor();
    const auto lines = [&] (int end) { return menuText (content().buildMorphMenu (end)); };
    const std::string setB = "Set B: the board as it sounds now";
    // The suffix tells the user that A will be taken from the knobs as well. In the rows below it
    // shows while A is not stored and there are no depths; either one removes it.
    const std::string suffix = " (A: as the knobs stand)";

    // One state of the morph and the lines expected in its three menus. An empty list means that
    // menu is not compared in this state, not that it should be empty.
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        Lines a, b, strip;
    };
    // Absolute mode ticks "Absolute" and greys out "Assign...". A stored A then enables the
    // removal item, without a count because there are no ranges to number, whereas in relative
    // mode a stored A alone leaves that item off.
    const Case cases[] = {
        { "relative, nothing stored", [] {},
          { "# Morph: end A", "Set A: the board as it sounds now", "---", "Go to A", "Assign...", "Absolute", "---", "Remove all for the morph (off)" },
          { "# Morph: end B", setB + suffix, "---", "Go to B", "Assign...", "Absolute", "---", "Remove all for the morph (off)" },
          { "# Morph", "Set A: the board as it sounds now", setB + suffix, "---", "Go to A", "Go to B", "Assign...", "Absolute", "---",
            "Remove all for the morph (off)" } },
        { "relative, two depths", [&] { p.setDepth (0, input, 0.2f); p.setDepth (0, output, 0.1f); },
          { "# Morph: end A", "Set A: the board as it sounds now", "---", "Go to A", "Assign...", "Absolute", "---", "Remove all for the morph (2 controls)" },
          { "# Morph: end B", setB, "---", "Go to B", "Assign...", "Absolute", "---", "Remove all for the morph (2 controls)" },
          {} },
        { "relative, A stored", [&] { content().storeMorphEnd (0); },
          {},
          { "# Morph: end B", setB, "---", "Go to B", "Assign...", "Absolute", "---", "Remove all for the morph (off)" },
          {} },
        { "absolute, nothing stored", [&] { p.setAbsoluteMorph (true); },
          { "# Morph: end A", "Set A: the board as it sounds now", "---", "Go to A", "Assign... (off)", "Absolute [x]", "---", "Remove all for the morph (off)" },
          { "# Morph: end B", setB + suffix, "---", "Go to B", "Assign... (off)", "Absolute [x]", "---", "Remove all for the morph (off)" },
          {} },
        { "absolute, A stored", [&] { p.setAbsoluteMorph (true); content().storeMorphEnd (0); },
          { "# Morph: end A", "Set A: the board as it sounds now", "---", "Go to A", "Assign... (off)", "Absolute [x]", "---", "Remove all for the morph" },
          {},
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row starts in relative mode with the morph cleared. Without this the two depths of
        // one row would be counted in the next, and the A stored in the third would take the
        // suffix away from the fourth, which expects nothing stored.
        p.setAbsoluteMorph (false);
        p.clearSource (0);
        c.prepare();
        if (! c.a.empty())
            EXPECT_EQ (lines (0), c.a);
        if (! c.b.empty())
            EXPECT_EQ (lines (1), c.b);
        if (! c.strip.empty())
            EXPECT_EQ (lines (-1), c.strip);
    }

    // The suffix comes back once B is stored too.
    p.setAbsoluteMorph (false);
    p.clearSource (0);
    content().storeMorphEnd (0);
    EXPECT_EQ (lines (1)[1], setB);
    content().storeMorphEnd (1);
    // The expectation follows the number of ranges that storing both ends produced: with none the
    // suffix is back, with any the plain text stays.
    EXPECT_EQ (lines (1)[1], setB + (p.countModulatedTargets (0) == 0 ? suffix : ""));
}

TEST_F (ModulationMenusTest, AbsoluteSetsTheModeOppositeToTheTickItShowed)
{
    auto& p = processor();
    // The menu is built in relative mode and the mode is switched on behind it. An item that
    // merely toggled the current mode would now turn it off, so this shows that the action carries
    // the value decided when the menu was built.
    const auto menu = content().buildMorphMenu (-1);
    p.setAbsoluteMorph (true);

    // Shown unticked, so it turns absolute mode on, whatever happened since.
    ASSERT_TRUE (editortest::runMenuItem (menu, "Absolute"));
    EXPECT_TRUE (p.absoluteMorph.load());
    EXPECT_TRUE (content().absoluteButton.getToggleState());

    // A menu built now shows the tick, so the same item turns the mode off.
    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (-1), "Absolute"));
    EXPECT_FALSE (p.absoluteMorph.load());
}

TEST_F (ModulationMenusTest, AnAbsoluteMorphClosesTheMorphsOverlay)
{
    auto& p = processor();
    content().toggleAssignOverlay (0);
    ASSERT_TRUE (content().overlay.isVisible());

    // However absolute mode comes on (here an undo, the menu or the button), the overlay goes.
    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (-1), "Absolute"));
    EXPECT_FALSE (content().overlay.isVisible());
    EXPECT_FALSE (content().assignButton.getToggleState());

    // Relative mode has to come back first, since the morph's overlay does not open in absolute
    // mode, as the last check of this test shows.
    p.setAbsoluteMorph (false);
    content().toggleAssignOverlay (0);
    // Here the mode changes on the processor directly, without the board's own action, so the
    // board notices it only while messages are being handled.
    p.setAbsoluteMorph (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content().overlay.isVisible(); }));

    // A macro's overlay stays.
    content().toggleAssignOverlay (3);
    // Absolute mode is still on. Pumping for a while gives a mistaken late close the chance to
    // happen before the check.
    pumpMessages (100);
    EXPECT_TRUE (content().overlay.isVisible());
    // The refused request must also leave the macro's overlay alone, so the source stays 3 instead
    // of becoming 0.
    content().toggleAssignOverlay (0);
    EXPECT_EQ (content().overlay.source, 3) << "the morph's overlay opened in absolute mode";
}

TEST_F (ModulationMenusTest, MorphMenuActionsStoreGoAndClear)
{
    auto& p = processor();
    // One range on the morph makes the removal item below read "(1 control)".
    p.setDepth (0, input, 0.3f);
    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (1), "Go to B"));
    EXPECT_FLOAT_EQ (p.rawValues[(size_t) morph]->load(), 1.0f);
    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (0), "Go to A"));
    EXPECT_FLOAT_EQ (p.rawValues[(size_t) morph]->load(), 0.0f);

    // Storing A flashes its button and leaves the range in place, since the next item is still
    // looked up with "1 control" in its text.
    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (0), "Set A: the board as it sounds now"));
    EXPECT_GT (content().morphA.flash, 0.0f);
    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (-1), "Remove all for the morph (1 control)"));
    EXPECT_EQ (p.countModulatedTargets (0), 0);
    // Removing everything must also leave the processor not waiting for a B to follow the A just
    // stored.
    EXPECT_FALSE (p.awaitingMorphB);

    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (-1), "Assign..."));
    EXPECT_EQ (content().overlay.source, 0);
    // As with the macros, a second "Assign..." keeps the overlay open.
    ASSERT_TRUE (editortest::runMenuItem (content().buildMorphMenu (-1), "Assign..."));
    EXPECT_TRUE (content().overlay.isVisible());
}

TEST_F (ModulationMenusTest, RightPressesOpenTheMenusWithoutMovingAnything)
{
    MouseDriver mouse (*window);
    auto& macro = *content().macroKnobs[1];
    auto& value = *processor().rawValues[(size_t) (macro1 + 1)];
    // The watch counts gestures on the parameter itself, which catches a press that opens and
    // closes a gesture without changing the value or adding a step.
    ParameterWatch watch (*processor().paramObjects[(size_t) (macro1 + 1)]);
    const int before = steps();
    const auto dial = mouse.at (macro.slider, macro.slider.getLocalBounds().getCentre().toFloat());

    struct Case { const char* name; juce::Point<float> point; };
    // The first point lies on the slider and the second on the knob component below it, so both
    // have to lead to the same menu.
    for (const auto& c : { Case { "on the dial", dial }, Case { "beside it, on the value line", mouse.at (macro, 30, 78) } })
    {
        SCOPED_TRACE (c.name);
        // The pause keeps this press from being joined with the one before into a double-click.
        mouse.wait (1000);
        mouse.press (c.point, MouseDriver::Button::right);
        // The pointer moves up 40 pixels with the right button held. A slider that had accepted
        // the press would turn, so the value, the gesture count and the steps below would show it.
        mouse.drag (c.point.translated (0, -40));
        mouse.release (c.point.translated (0, -40));
        ASSERT_TRUE (waitForMenus (*window));
        EXPECT_TRUE (editortest::openMenuItem (*window->editor, "Back to 0 %") != nullptr);
        EXPECT_EQ (value.load(), 0.0f);
        EXPECT_EQ (watch.gestureBegins, 0);
        EXPECT_EQ (steps(), before);
        juce::PopupMenu::dismissAllActiveMenus();
        // Dismissed menus go away only while messages are handled. Waiting for that keeps the old
        // menu from satisfying the next round's waitForMenus.
        pumpMessagesUntil ([&] { return editortest::openMenuWindows (*window->editor).isEmpty(); });
    }

    // A left drag afterwards works as ever.
    mouse.wait (1000);
    // Proves that the right presses left no state behind that blocks the slider, and that a drag
    // over several points is still one step.
    mouse.dragAlong ({ dial, dial.translated (0, -20), dial.translated (0, -60) });
    EXPECT_GT (value.load(), 0.1f);
    EXPECT_EQ (steps(), before + 1);

    // The morph's ends: right, ctrl and shift clicks; the strip: a right click.
    struct EndCase { const char* name; juce::Component* component; MouseDriver::Button button; juce::ModifierKeys keys; const char* header; };
    const EndCase ends[] = {
        { "right on A", &content().morphA, MouseDriver::Button::right, {}, "Morph: end A" },
        { "ctrl on B", &content().morphB, MouseDriver::Button::left, juce::ModifierKeys::ctrlModifier, "Morph: end B" },
        { "shift on A", &content().morphA, MouseDriver::Button::left, juce::ModifierKeys::shiftModifier, "Morph: end A" },
        { "right on the strip", &content().morphStrip, MouseDriver::Button::right, {}, "Morph" },
    };
    // Read once before the loop and compared in every case, so small shifts adding up from case to
    // case would be seen too.
    const float morphBefore = processor().rawValues[(size_t) morph]->load();

    for (const auto& c : ends)
    {
        SCOPED_TRACE (c.name);
        mouse.wait (1000);
        // The centre of the strip stands for 50 %, so a right click handled as an ordinary press
        // would move Morph there.
        mouse.click (mouse.at (*c.component, c.component->getLocalBounds().getCentre().toFloat()), c.button, c.keys);
        ASSERT_TRUE (waitForMenus (*window));
        EXPECT_NE (editortest::openMenuItem (*window->editor, c.header), nullptr);
        EXPECT_EQ (processor().rawValues[(size_t) morph]->load(), morphBefore);
        writeScreenshot (*window->editor, "morph-menu-" + juce::String (c.name).replaceCharacter (' ', '-'));
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesUntil ([&] { return editortest::openMenuWindows (*window->editor).isEmpty(); });
    }
}

TEST_F (ModulationMenusTest, AMacroIsRenamedInItsFieldByTheKeys)
{
    MouseDriver mouse (*window);
    KeyDriver keys (*window);
    auto& p = processor();
    // The name is set by zero-based index, so this is the macro titled "Macro 4" when it has no
    // name.
    p.setMacroName (3, "Wide");

    // A click on the title opens the field over the knob, its text selected.
    mouse.click (mouse.at (*content().macroKnobs[3], 30, 6));
    ASSERT_NE (content().macroNameEntry, nullptr);
    auto& entry = *content().macroNameEntry;
    // Knobs are 97 pixels apart, so the field for index 3 starts at 476 + 291 = 767. The
    // conversion to the content's coordinates makes the check independent of which component is
    // the field's parent.
    EXPECT_EQ (content().getLocalArea (entry.getParentComponent(), entry.getBounds()),
               juce::Rectangle<int> (476 + 97 * 3, 429, 92, 16));
    EXPECT_EQ (entry.getText(), "Wide");
    // The whole name must be selected, because the typing below is meant to replace "Wide" and not
    // to be added to it.
    EXPECT_EQ (entry.getHighlightedText(), "Wide");
    writeScreenshot (*window->editor, "macro-rename");

    // The 20 characters typed are cut to 14, "Twenty charact", even in the middle of a word. The
    // stored name, the knob's label and the menu header must all show the same cut text.
    keys.type ("Twenty characters ab");
    keys.returnKey();
    EXPECT_EQ (p.getMacroName (3), "Twenty charact");
    EXPECT_EQ (content().macroKnobs[3]->getLabel(), "Twenty charact");
    EXPECT_EQ (menuText (content().buildMacroMenu (3))[0], "# Macro 4: Twenty charact");
    mouse.wait (1000);
    // This point is on the value line, away from the title, since a click on the title opens the
    // name field.
    mouse.click (mouse.at (*content().macroKnobs[3], 30, 78), MouseDriver::Button::right);
    ASSERT_TRUE (waitForMenus (*window));
    EXPECT_NE (editortest::openMenuItem (*window->editor, "Macro 4: Twenty charact"), nullptr);
    writeScreenshot (*window->editor, "macro-menu-named");
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessagesUntil ([&] { return editortest::openMenuWindows (*window->editor).isEmpty(); });

    // "Rename...": the default name, blanks round it, stores no name.
    ASSERT_TRUE (editortest::runMenuItem (content().buildMacroMenu (4), "Rename..."));
    ASSERT_NE (content().macroNameEntry, nullptr);
    EXPECT_EQ (content().getLocalArea (content().macroNameEntry->getParentComponent(), content().macroNameEntry->getBounds()),
               juce::Rectangle<int> (476 + 97 * 4, 429, 92, 16));
    // The blanks are trimmed before the comparison with the default name. The stored entry stays
    // empty and getMacroName falls back to "Macro 5", so the two checks below differ on purpose.
    keys.type ("  Macro 5  ");
    keys.returnKey();
    EXPECT_EQ (p.getMacroName (4), "Macro 5");
    EXPECT_TRUE (p.macroNames[4].isEmpty());

    // Escape and a click elsewhere change nothing.
    content().beginMacroRename (3);
    keys.type ("Other");
    keys.escape();
    EXPECT_EQ (p.getMacroName (3), "Twenty charact");
    content().beginMacroRename (3);
    pumpPending();
    keys.type ("Other");
    // The click lands outside the field and has to discard the text as Escape does. Pending
    // messages are handled before the check, so a late store would be noticed.
    mouse.click ({ 640.0f, 600.0f });
    pumpPending();
    EXPECT_EQ (p.getMacroName (3), "Twenty charact");

    // The name goes with the state.
    juce::MemoryBlock state;
    p.getStateInformation (state);
    // A second processor that never saw the name gets only the saved bytes, so the name can have
    // come from nowhere but the state.
    ZemblorAudioProcessor other;
    other.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (other.getMacroName (3), "Twenty charact");

    // Indexes just past both ends of 0 to 7 must be ignored; the test only requires that the calls
    // return.
    content().beginMacroRename (8);
    content().beginMacroRename (-1);
}

TEST_F (ModulationMenusTest, MenusFieldsAndLayersOpenWhereTheyBelongAtEveryScale)
{
    for (const float scale : { 0.6f, 1.6f })
    {
        SCOPED_TRACE (scale);
        // The fixture's window is replaced by one at this scale. The mouse driver is bound to a
        // window, so it has to be made after the replacement and anew in each round.
        window = std::make_unique<BoardWindow> (scale);
        MouseDriver mouse (*window);

        mouse.click (mouse.at (*content().macroKnobs[2], 30, 6));
        ASSERT_NE (content().macroNameEntry, nullptr);
        // The bounds are in the board's own units and so are the same at 0.6 and 1.6: 476 + 194 =
        // 670 for index 2. Only the mapping of the mouse points depends on the scale.
        EXPECT_EQ (content().macroNameEntry->getBounds(), juce::Rectangle<int> (476 + 97 * 2, 429, 92, 16));
        // Escape closes the name field, so the following clicks start without an edit in progress.
        KeyDriver (*window).escape();

        mouse.wait (1000);
        // Button index 2 opens source 3, the same shift by one as in the menus.
        mouse.click (mouse.at (*content().macroAssignButtons[2], 9, 9));
        EXPECT_EQ (content().overlay.source, 3);
        mouse.wait (1000);
        mouse.click (mouse.at (content().overlay.doneButton, 37, 13));
        EXPECT_FALSE (content().overlay.isVisible());

        mouse.wait (1000);
        mouse.click (mouse.at (content().morphStrip, 100, 19), MouseDriver::Button::right);
        ASSERT_TRUE (waitForMenus (*window));
        EXPECT_NE (editortest::openMenuItem (*window->editor, "Go to B"), nullptr);
        juce::PopupMenu::dismissAllActiveMenus();
        // The menu must be gone before the next round replaces the window it belongs to.
        pumpMessagesUntil ([&] { return editortest::openMenuWindows (*window->editor).isEmpty(); });
    }
}
