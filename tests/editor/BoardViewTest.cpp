/*
 * Drives the board in a window and checks it from layout down to pixels: child bounds and order,
 * clicks at several scales, undo, keys, morph storing, status texts, dialogs and screenshots. The
 * window tests open a BoardWindow, reach its board through boardOf, act on it with the simulated
 * mouse or keys, then compare the processor's raw parameters with what the components show. Slot
 * parameters lie 12 apart: slot * 12 is the pedal type and the next one its on switch, so slot 1
 * has 12 and 13. Tests that count undo steps clear the history after their setup, so that the
 * setup can't be undone in place of a click.
 */
#include "BoardViewTestSupport.h"

#include "editor/BoardStatusText.h"
#include "editor/CustomMessageDialog.h"
#include "editor/Palette.h"
#include "presets/FactoryPresets.h"
#include "processor/ParamSpecs.h"

namespace
{
using namespace boardtest;
namespace palette = trov::ui::palette;
namespace index = trov::ParamIndex;

class BoardViewTest : public BoardTest
{
protected:
    // Looks a preset up by name, so the tests don't depend on its position in the factory list;
    // with duplicates the first match wins.
    static int factoryPresetNamed (const juce::String& name)
    {
        const auto& presets = trov::factoryBoardPresets();

        for (size_t i = 0; i < presets.size(); ++i)
            if (name == presets[i].name)
                return (int) i;

        // No preset has that name; 0 could not say so, being a valid index.
        return -1;
    }

    static void loadScreamingLead (ZemblorAudioProcessor& processor)
    {
        juce::String message;
        // A failed ASSERT_TRUE returns from this helper alone and the calling test runs on, so a
        // caller that needs the preset has to check for it itself.
        ASSERT_TRUE (processor.loadFactoryPreset (factoryPresetNamed ("Screaming Lead"), message)) << message;
    }
};

TEST_F (BoardViewTest, EveryChildAtItsBoundsAndInTheChildOrder)
{
    BoardWindow window;
    auto& b = boardOf (window);
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (0, 0, 1278, 620));

    // Listed in child order, which in JUCE is also the paint order from back to front. Adding or
    // moving a child on the board means changing the same place here.
    std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> expected;

    for (int i = 0; i < 6; ++i)
        expected.push_back ({ b.slotPanels[i], { 16 + 210 * i, 62, 196, 354 } });

    // The five meters stand in the gaps between the six panels. Panel 0 ends at 16 + 196 = 212 and
    // panel 1 starts at 226, so the 6 pixel meter at 216 leaves 4 on either side.
    for (int k = 0; k < 5; ++k)
        expected.push_back ({ b.slotMeters[k], { 216 + 210 * k, 217, 6, 72 } });

    const std::pair<juce::Component*, juce::Rectangle<int>> fixed[] {
        { &b.inputKnob, { 40, 524, 60, 84 } },       { &b.lowKeepKnob, { 150, 524, 60, 84 } },
        { &b.gateKnob, { 226, 524, 60, 84 } },       { &b.mixKnob, { 609, 524, 60, 84 } },
        { &b.outputKnob, { 1178, 524, 60, 84 } },    { &b.limiterToggle, { 1046, 553, 78, 26 } },
        { &b.dcBlockToggle, { 960, 553, 78, 26 } },  { &b.inputMeter, { 110, 536, 8, 56 } },
        { &b.outputMeter, { 1160, 536, 8, 56 } },    { &b.optionsButton, { 1192, 11, 70, 28 } },
        { &b.undoButton, { 916, 11, 52, 28 } },      { &b.redoButton, { 972, 11, 52, 28 } },
        { &b.presetsButton, { 832, 11, 72, 28 } },   { &b.prevPresetButton, { 610, 11, 24, 28 } },
        { &b.nextPresetButton, { 804, 11, 24, 28 } }, { &b.presetLabel, { 634, 11, 170, 28 } },
        { &b.oversamplingBox, { 1120, 11, 64, 28 } }, { &b.oversamplingLabel, { 1036, 11, 84, 28 } },
        { &b.bypassToggle, { 528, 11, 66, 28 } },    { &b.morphStrip, { 62, 452, 290, 38 } },
        { &b.morphA, { 30, 452, 26, 38 } },          { &b.morphB, { 358, 452, 26, 38 } },
        { &b.assignButton, { 394, 445, 66, 22 } },   { &b.absoluteButton, { 394, 473, 66, 22 } },
    };
    expected.insert (expected.end(), std::begin (fixed), std::end (fixed));

    // Knob and assign button alternate, so they can't be added in two separate loops. Each button
    // starts 4 pixels right of its knob: for macro 0 the knob ends at 492 + 60 = 552 and the
    // button starts at 556.
    for (int i = 0; i < 8; ++i)
    {
        expected.push_back ({ b.macroKnobs[i], { 492 + 97 * i, 430, 60, 84 } });
        expected.push_back ({ b.macroAssignButtons[i], { 556 + 97 * i, 462, 18, 18 } });
    }

    // The layers come last so that they cover the controls when shown. The detail panel starts at
    // y 50 and leaves the header free; the colour panel is centred across, with 339 pixels on both
    // sides.
    expected.push_back ({ &b.detailPanel, { 0, 50, 1278, 570 } });
    expected.push_back ({ &b.overlay, { 0, 0, 1278, 620 } });
    expected.push_back ({ &b.colourPanel, { 339, 70, 600, 380 } });

    // Checked before the loop, which walks the expected list and would not notice an extra child
    // at the end.
    ASSERT_EQ (b.getNumChildComponents(), (int) expected.size());

    for (int i = 0; i < (int) expected.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (b.getChildComponent (i), expected[(size_t) i].first);
        EXPECT_EQ (expected[(size_t) i].first->getBounds(), expected[(size_t) i].second);
    }

    for (auto* layer : std::initializer_list<juce::Component*> { &b.detailPanel, &b.overlay, &b.colourPanel })
        EXPECT_FALSE (layer->isVisible());

    // Texts, titles and colours the board sets.
    EXPECT_EQ (b.morphA.getTitle(), "Morph A");
    EXPECT_EQ (b.morphB.getTitle(), "Morph B");
    EXPECT_EQ (b.macroAssignButtons[2]->getTitle(), "Assign macro 3");
    // The array counts macros from 0 but the colours are one ahead, so index 2, titled macro 3,
    // takes source colour 3.
    EXPECT_EQ (b.macroAssignButtons[2]->findColour (juce::TextButton::textColourOffId), trov::ui::sourceColours (3));
    EXPECT_EQ (b.macroKnobs[2]->getLabel(), "Macro 3");
    EXPECT_EQ (b.presetLabel.getText(), "No preset");
    EXPECT_EQ (b.oversamplingLabel.getText(), "Oversampling");
    EXPECT_EQ (b.bypassToggle.findColour (juce::TextButton::buttonOnColourId), palette::alert.withAlpha (0.9f));
    EXPECT_EQ (b.dcBlockToggle.findColour (juce::TextButton::buttonOnColourId), palette::green.withAlpha (0.85f));
    EXPECT_EQ (b.slotMeters[1]->getTooltip(), "The level leaving slot 2, into slot 3; red at 0 dB. An empty slot, or one that is "
                                              "off, shows what passes through");
    EXPECT_EQ (b.undoButton.getTooltip(), "Undo the last change (Cmd+Z)");
}

// The same clicks at each scale reach the same controls.
TEST_F (BoardViewTest, ClicksReachTheirControlsAtEveryScale)
{
    for (const float scale : { 0.6f, 1.0f, 1.6f })
    {
        SCOPED_TRACE (scale);
        BoardWindow window (scale);
        Mouse mouse (window);
        auto& b = boardOf (window);
        auto& p = window.processor;
        p.setSlotTypeWithDefaults (1, 1);
        // Cleared after the pedal is set, so the undo steps below come from the clicks.
        clearHistory (p);
        b.refreshFromProcessor();

        // The wait keeps two clicks on the same control, as on Undo below, from counting as a
        // double click.
        const auto clickOn = [&] (juce::Component& component) {
            mouse.click (mouse.centreOf (component));
            mouse.wait (500);
        };

        // Parameter 12 + 1 is the on switch of slot 1, which the click has to turn off.
        clickOn (b.slotPanels[1]->footswitch);
        EXPECT_EQ (raw (p, 12 + 1), 0.0f);

        for (const int toggle : { index::bypass, index::limiter, index::dcBlock })
        {
            // Compared with the value before the click, so the check holds whether the toggle
            // starts on or off.
            const float before = raw (p, toggle);
            // The cast gives the branches of the conditional one common type, as the toggles need
            // not share a class.
            clickOn (toggle == index::bypass ? static_cast<juce::Component&> (b.bypassToggle)
                                             : toggle == index::limiter ? b.limiterToggle : b.dcBlockToggle);
            EXPECT_EQ (raw (p, toggle), 1.0f - before) << toggle;
        }

        clickOn (b.morphB);
        EXPECT_EQ (raw (p, index::morph), 1.0f);
        clickOn (b.morphA);
        EXPECT_EQ (raw (p, index::morph), 0.0f);

        clickOn (b.absoluteButton);
        EXPECT_TRUE (p.absoluteMorph.load());
        EXPECT_TRUE (b.absoluteButton.getToggleState());
        clickOn (b.absoluteButton);
        EXPECT_FALSE (p.absoluteMorph.load());

        // Undo walks back through the clicks, Redo forward again.
        b.refreshFromProcessor();
        ASSERT_TRUE (b.undoButton.isEnabled());
        // The last two clicks turned absolute mode on and then off. The first undo brings it back
        // on, the second takes it off, and the redo turns it on again.
        clickOn (b.undoButton);
        clickOn (b.undoButton);
        EXPECT_TRUE (b.redoButton.isEnabled());
        clickOn (b.redoButton);
        EXPECT_TRUE (p.absoluteMorph.load());
    }
}

TEST_F (BoardViewTest, UndoAndRedoFollowTheHistoryAndWaitForAnOpenGesture)
{
    BoardWindow window;
    Mouse mouse (window);
    auto& b = boardOf (window);
    auto& p = window.processor;
    clearHistory (p);
    b.refreshFromProcessor();
    EXPECT_FALSE (b.undoButton.isEnabled());
    EXPECT_FALSE (b.redoButton.isEnabled());

    p.setSlotTypeWithDefaults (0, 43);
    // No refresh is called here: the board has to notice the new history by itself while messages
    // run.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return b.undoButton.isEnabled(); }));

    // A gesture is open: nothing is undone, the buttons are refreshed.
    auto* drive = p.paramObjects[2];
    drive->beginChangeGesture();
    mouse.click (mouse.centreOf (b.undoButton));
    EXPECT_EQ (raw (p, 0), 43.0f);
    // The gesture must end before the next click, or that undo would be held back as well. Nothing
    // changed inside it, so setting the pedal is still the one step to undo.
    drive->endChangeGesture();

    mouse.wait (500);
    mouse.click (mouse.centreOf (b.undoButton));
    EXPECT_EQ (raw (p, 0), 0.0f);
    EXPECT_FALSE (b.undoButton.isEnabled());
    EXPECT_TRUE (b.redoButton.isEnabled());
}

// After a click on a knob the editor's keys still work: Ctrl+Z undoes, Esc closes a layer.
TEST_F (BoardViewTest, KeysReachTheEditorAfterAClickOnAKnob)
{
    BoardWindow window;
    Mouse mouse (window);
    KeyDriver keys (window);
    auto& b = boardOf (window);
    auto& p = window.processor;
    clearHistory (p);

    // All three knobs share one window, so each pass has to leave its change undone and no layer
    // open for the next.
    for (auto* knob : { &b.inputKnob, b.macroKnobs[4], &b.slotPanels[0]->driveKnob })
    {
        SCOPED_TRACE (knob->getParameterIndex());
        const int parameter = knob->getParameterIndex();
        const float before = raw (p, parameter);
        const auto centre = mouse.at (knob->slider, knob->slider.getLocalBounds().toFloat().getCentre());
        mouse.press (centre);
        mouse.drag (centre + juce::Point<float> (0.0f, -20.0f));
        mouse.release (centre + juce::Point<float> (0.0f, -20.0f));
        mouse.wait (500);

        if (knob == &b.slotPanels[0]->driveKnob)
            EXPECT_EQ (raw (p, parameter), before); // disabled on an empty slot
        else
            ASSERT_NE (raw (p, parameter), before);

        // On the empty slot there is no change to undo, yet the key must still be reported as
        // handled.
        EXPECT_TRUE (keys.press ('z', juce::ModifierKeys::ctrlModifier));
        EXPECT_EQ (raw (p, parameter), before);

        b.showColourPanel();
        EXPECT_TRUE (keys.escape());
        EXPECT_FALSE (b.colourPanel.isVisible());
        // With no layer left to close, Esc is not taken by the editor.
        EXPECT_FALSE (keys.escape());
    }
}

TEST_F (BoardViewTest, AltClickStoresAnEndAndFlashesAbsoluteDisablesAssign)
{
    BoardWindow window;
    Mouse mouse (window);
    auto& b = boardOf (window);
    auto& p = window.processor;

    // The flash is read before the message loop runs again: a tick of its 25 ms timer
    // there would have faded it already.
    mouse.pumpAfterEachEvent (false);
    mouse.click (mouse.centreOf (b.morphA), Mouse::Button::left, juce::ModifierKeys::altModifier);
    mouse.pumpAfterEachEvent (true);
    EXPECT_TRUE (p.morphSnapshotSet[0].load());
    EXPECT_FALSE (p.morphSnapshotSet[1].load());
    EXPECT_FLOAT_EQ (b.morphA.flash, 1.0f);
    EXPECT_TRUE (b.morphA.isTimerRunning());
    EXPECT_EQ (raw (p, index::morph), 0.0f);
    // The flash has to reach exactly 0 and stop its timer, not just fade.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return b.morphA.flash == 0.0f && ! b.morphA.isTimerRunning(); }));

    mouse.wait (500);
    mouse.click (mouse.centreOf (b.absoluteButton));
    EXPECT_FALSE (b.assignButton.isEnabled());
    EXPECT_FALSE (b.assignButton.getToggleState());
    mouse.wait (500);
    // Assign is disabled in absolute mode, so this click must neither toggle it nor bring up the
    // overlay.
    mouse.click (mouse.centreOf (b.assignButton));
    EXPECT_FALSE (b.assignButton.getToggleState());
    EXPECT_FALSE (b.overlay.isVisible());
}

TEST_F (BoardViewTest, MorphStatusText)
{
    using trov::ui::MorphStatus;

    // Fields are count, awaitingB and absolute. Outside absolute mode awaitingB matters only while
    // the count is 0. In absolute mode the count acts as a mask of stored ends: 1 is A, 2 is B
    // alone, so A is still asked for, and 3 is both.
    const std::pair<MorphStatus, const char*> cases[] {
        { { 0, false, false }, "Alt-click A to store it (right-click: menu)" },
        { { 0, true, false }, "A is set: change the board, then store B" },
        { { 1, false, false }, "1 control" },
        { { 1, true, false }, "1 control" },
        { { 2, false, false }, "2 controls" },
        { { 0, false, true }, "Absolute: Alt-click A to store it" },
        { { 2, false, true }, "Absolute: Alt-click A to store it" },
        { { 1, true, true }, "Absolute: A is set: change the board, then store B" },
        { { 3, false, true }, "Absolute: everything goes to A or B" },
    };

    // A failure prints the three fields run together, so { 2, false, true } shows as 201.
    for (const auto& [status, text] : cases)
        EXPECT_EQ (trov::ui::morphStatusText (status), text) << status.count << status.awaitingB << status.absolute;

    // What the processor gives: depths counted (a NaN counts), ends in absolute mode.
    ZemblorAudioProcessor processor;
    processor.modDepths[0][3] = 0.5f;
    processor.modDepths[0][7] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (trov::ui::morphStatusText (trov::ui::readMorphStatus (processor)), "2 controls");
    processor.absoluteMorph = true;
    processor.morphSnapshotSet[0] = true;
    // The two depths set above no longer count in absolute mode; the 1 comes from the stored A
    // end.
    EXPECT_EQ (trov::ui::readMorphStatus (processor).count, 1);
}

TEST_F (BoardViewTest, LatencyText)
{
    EXPECT_EQ (trov::ui::latencyText (0, 44100.0), "Latency 0.0 ms");
    // A rate of 0 must not divide: it gives the same text as 48000, where 64 samples are 1.33 ms.
    // At 44100 they would read 1.5.
    EXPECT_EQ (trov::ui::latencyText (64, 0.0), "Latency 1.3 ms");
    EXPECT_EQ (trov::ui::latencyText (64, 48000.0), "Latency 1.3 ms");
    EXPECT_EQ (trov::ui::latencyText (49, 96000.0), "Latency 0.5 ms");
}

TEST_F (BoardViewTest, APanelsMessageOpensADialogOverTheWholeEditor)
{
    for (const float scale : { 0.6f, 1.6f })
    {
        BoardWindow window (scale);
        boardOf (window).slotPanels[2]->onMessage ("Preset not loaded", "Something is wrong");
        auto* dialog = findChild<CustomMessageDialog> (*window.editor);
        ASSERT_NE (dialog, nullptr);
        // The parent is the editor and not the board, so the dialog fills the editor's own bounds
        // at either scale.
        EXPECT_EQ (dialog->getParentComponent(), window.editor.get());
        EXPECT_EQ (dialog->getBounds(), window.editor->getLocalBounds());
        EXPECT_EQ (dialog->titleLabel.getText(), "Preset not loaded");
    }
}

// The whole board as the user sees it, at three sizes, with a factory preset of four
// pedals and two empty slots; probes computed from the drawing rules.
TEST_F (BoardViewTest, ScreenshotsOfTheWholeBoard)
{
    for (const auto& [scale, name] : { std::pair { 0.6f, "board-060" }, std::pair { 1.0f, "board-100" }, std::pair { 1.6f, "board-160" } })
    {
        SCOPED_TRACE (name);
        BoardWindow window (scale);
        auto& b = boardOf (window);
        loadScreamingLead (window.processor);
        // Called directly, so the label shows the preset without waiting for the timer.
        b.timerCallback();
        ASSERT_EQ (b.presetLabel.getText(), "Screaming Lead");

        int loaded = -1, empty = -1;

        // The conditional picks which variable is assigned, so each ends as the last slot of its
        // kind, or stays -1 if there is none.
        for (int slot = 0; slot < 6; ++slot)
            (findPedalInfo (juce::roundToInt (raw (window.processor, slot * 12))) != nullptr ? loaded : empty) = slot;

        ASSERT_GE (loaded, 0);
        ASSERT_GE (empty, 0);
        pumpPending();

        const auto image = writeScreenshot (*window.editor, name);
        const float s = window.processor.uiScale;
        // Takes board coordinates and scales them to image pixels: (460, 25) is read at (276, 15)
        // at scale 0.6.
        const auto probe = [&] (float x, float y) { return image.getPixelAt (juce::roundToInt (x * s), juce::roundToInt (y * s)); };

        // This point is left of the bypass toggle, which starts at x 528, so the plain header fill
        // shows.
        EXPECT_TRUE (closeColour (probe (460, 25), palette::headerFill));
        const auto colour = juce::Colour (findPedalInfo (juce::roundToInt (raw (window.processor, loaded * 12)))->colour);
        const bool on = raw (window.processor, loaded * 12 + 1) > 0.5f;
        // A bare spot of a panel, between MIX and the footswitch (at y 238 the band's track
        // is drawn).
        EXPECT_TRUE (closeColour (probe (84 + 210 * loaded, 300), palette::panelFill.interpolatedWith (colour, on ? 0.16f : 0.05f)));
        // An empty slot has no pedal colour, so its panel keeps the untinted fill.
        EXPECT_TRUE (closeColour (probe (84 + 210 * empty, 300), palette::panelFill));
        window.processor.slotPeak[0] = 0.0f;
        // The middle of the first meter, which spans x 216 to 222 and y 217 to 289.
        EXPECT_TRUE (closeColour (probe (219, 250), palette::trackFill));
    }
}

TEST_F (BoardViewTest, ScreenshotsMidDragAndWithThePedalMenuOpen)
{
    BoardWindow window;
    Mouse mouse (window);
    auto& b = boardOf (window);
    loadScreamingLead (window.processor);
    b.timerCallback();

    const auto grab = mouse.at (*b.slotPanels[0], 20.0f, 300.0f);
    mouse.press (grab);
    mouse.drag (grab + juce::Point<float> (10.0f, 0.0f));
    mouse.drag (grab + juce::Point<float> (300.0f, 0.0f));
    // The grab is at board x 16 + 20 = 36, so the pointer is now at 336, inside slot 1, which runs
    // from 226 to 422.
    ASSERT_EQ (b.dropSlot, 1);
    // Panel 1 may still be sliding; waiting until it rests keeps the picture the same from run to
    // run.
    pumpMessagesUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (b.slotPanels[1]); });
    writeScreenshot (*window.editor, "board-mid-drag");
    mouse.release (grab + juce::Point<float> (300.0f, 0.0f));
    mouse.wait (500);

    mouse.click (mouse.at (b.slotPanels[2]->nameButton, 40.0f, 12.0f));
    auto* category = findShownMenuItem (window, "Distortions");
    ASSERT_NE (category, nullptr);
    // Opens the submenu through its accessibility action, so the picture doesn't depend on hover
    // timing.
    category->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::showMenu);
    pumpPending();
    writeScreenshot (*window.editor, "board-pedal-menu");
    // Leaves no menu open for the next test, and fails if none was open for the picture.
    EXPECT_TRUE (closeMenus());
}
} // namespace
