/*
 * Opens the plugin editor on the desktop and checks it from outside: its size and scale, key
 * handling, shared look, preferences, tooltips and teardown. Most tests go through a helper that
 * pairs a processor with its editor and closes the editor before the processor dies. The palette,
 * the default look, the tooltip switch and the preferences file are shared by all editors in the
 * process, so several tests open two editors or reopen one. Changes that travel by message or
 * timer show up after the message loop has been pumped, which is why pumping sits between an
 * action and its checks.
 */
#include "EditorTestSupport.h"

#include "editor/LookAndFeel.h"
#include "editor/ParentEditor.h"
#include "editor/ZemblorAudioProcessorEditor.h"
#include "processor/ZemblorAudioProcessor.h"

#include <atomic>
#include <thread>

namespace
{
using namespace trov::ui;

// One processor with its editor in a real window without a native frame, as a host embeds
// it. (JUCE applies a top-level component's size limits to its native frame, title bar and
// borders included, so a framed editor would come out smaller on Windows; hosts embed the
// editor in their own window, and JUCE's standalone window takes its frame off first.)
struct OpenEditor
{
    // The scale has to be in the processor before the editor is created, because the editor takes
    // its opening size from it. The pumping at the end lets the window appear and the first
    // messages run before a test looks at it.
    explicit OpenEditor (float scale)
    {
        processor.uiScale = scale;
        editor.reset (static_cast<ZemblorAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        editortest::pumpMessages (100);
    }

    ~OpenEditor() { close(); }

    void close()
    {
        // Makes a second call harmless: tests close early to check what remains, and the
        // destructor then calls close() again.
        if (editor != nullptr)
        {
            // The processor keeps a pointer to its active editor, so it has to be told while the
            // editor still exists. Destroying the editor first would leave that pointer dangling.
            processor.editorBeingDeleted (editor.get());
            editor = nullptr;
        }
    }

    // Declared before the editor so that it is built first and destroyed last; the editor refers
    // to it for its whole life.
    ZemblorAudioProcessor processor;
    std::unique_ptr<ZemblorAudioProcessorEditor> editor;
};

class EditorWindowTest : public editortest::WindowTest
{
protected:
    // The tooltip switch is a global, so a test that stops halfway with it off would otherwise
    // change the tests that run after it.
    void TearDown() override
    {
        trov::tooltipsEnabled = true;
        CleanPreferences::TearDown();
    }
};

using editortest::closeColour;
using editortest::writeScreenshot;
} // namespace

TEST_F (EditorWindowTest, OpensAtTheStoredScaleInARealWindow)
{
    struct Case
    {
        float uiScale;
        int width, height;
        // Null for the clamped cases, which would show the same picture as 60 % and 160 %.
        const char* screenshot;
    };

    // The size is set directly, not through the resize limits: 60 % asks for 767 x 372
    // and 160 % for 2045 x 992. Scales outside 0.6 .. 1.6 (the host state allows 0.5 .. 2)
    // are clamped.
    const Case cases[] {
        { 0.6f, 767, 372, "editor-060" },
        { 1.0f, 1278, 620, "editor-100" },
        { 1.6f, 2045, 992, "editor-160" },
        { 0.5f, 767, 372, nullptr },
        { 2.0f, 2045, 992, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.uiScale);
        OpenEditor open (c.uiScale);
        auto& editor = *open.editor;

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        // Stops the test here on failure, because the checks below dereference the peer.
        ASSERT_NE (editor.getPeer(), nullptr);
        EXPECT_TRUE (editor.isShowing());
        EXPECT_EQ (editor.getPeer()->getBounds().getWidth(), c.width);
        EXPECT_EQ (editor.getPeer()->getBounds().getHeight(), c.height);

        // The window writes back the scale it shows.
        EXPECT_FLOAT_EQ (open.processor.uiScale, (float) c.width / 1278.0f);

        // The board keeps its design coordinates and is shown through one transform.
        EXPECT_EQ (editor.content.getBounds(), juce::Rectangle<int> (0, 0, 1278, 620));
        // The transform uses the scale written back, not the one asked for. At 60 % the width
        // 766.8 is rounded to 767, so the scale becomes 767 / 1278 = 0.60016 and the board fills
        // the window's whole width.
        EXPECT_EQ (editor.content.getTransform(), juce::AffineTransform::scale (open.processor.uiScale));
        const auto shown = editor.getLocalArea (&editor.content, editor.content.getLocalBounds());
        // One pixel of slack, since the transformed area is converted back to whole pixels: 620 *
        // 0.60016 is 372.1, which may count as 373.
        EXPECT_NEAR (shown.getWidth(), c.width, 1);
        EXPECT_NEAR (shown.getHeight(), c.height, 1);

        auto* constrainer = editor.getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        // The limits cut the fraction off where the opening size rounds it: 766.8 gives 766 here
        // and 767 above, 2044.8 gives 2044 here and 2045 above. The largest opening width is thus
        // one pixel over the maximum, and passing it through the constrainer would shrink it.
        EXPECT_EQ (constrainer->getMinimumWidth(), 766);
        EXPECT_EQ (constrainer->getMinimumHeight(), 372);
        EXPECT_EQ (constrainer->getMaximumWidth(), 2044);
        EXPECT_EQ (constrainer->getMaximumHeight(), 992);
        EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1278.0 / 620.0);
        EXPECT_TRUE (editor.isResizable());

        // What the window shows: the header band on top, the background below it, the morph
        // panel's bare part.
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        // The sample points below are board coordinates multiplied by the shown scale, so one set
        // serves every case. At 60 % the header point (460, 25) is read at (276, 15).
        const float s = open.processor.uiScale;
        EXPECT_TRUE (closeColour (image.getPixelAt (juce::roundToInt (460 * s), juce::roundToInt (25 * s)), palette::headerFill));
        EXPECT_TRUE (closeColour (image.getPixelAt (juce::roundToInt (700 * s), juce::roundToInt (56 * s)), palette::background));
        EXPECT_TRUE (closeColour (image.getPixelAt (juce::roundToInt (440 * s), juce::roundToInt (440 * s)), palette::panelFill));

        if (c.screenshot != nullptr)
            writeScreenshot (editor, c.screenshot);
    }
}

TEST_F (EditorWindowTest, ResizingKeepsTheAspectRatioAndTheLimits)
{
    OpenEditor open (1.0f);
    auto& editor = *open.editor;

    // One request with the wrong shape, one below the minimum and one above the maximum. They go
    // to the same editor in turn, so each starts from the bounds the one before it left.
    for (const auto& asked : { juce::Rectangle<int> (0, 0, 1600, 600), juce::Rectangle<int> (0, 0, 300, 200),
                               juce::Rectangle<int> (0, 0, 4000, 3000) })
    {
        editor.setBoundsConstrained (asked);
        SCOPED_TRACE (editor.getBounds().toString());
        EXPECT_GE (editor.getWidth(), 766);
        EXPECT_LE (editor.getWidth(), 2044);
        EXPECT_GE (editor.getHeight(), 372);
        EXPECT_LE (editor.getHeight(), 992);
        // Whole pixels cannot hit the ratio of 2.0613 exactly: the smallest size, 766 x 372, gives
        // 2.0591. The tolerance covers that rounding but not a lost ratio.
        EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 1278.0 / 620.0, 0.01);
        // The scale follows the width alone, so a width of 766 stores 0.5994, slightly under the
        // nominal 0.6.
        EXPECT_FLOAT_EQ (open.processor.uiScale, (float) editor.getWidth() / 1278.0f);
        EXPECT_EQ (editor.content.getBounds(), juce::Rectangle<int> (0, 0, 1278, 620));
    }
}

TEST_F (EditorWindowTest, TheColourPanelDrawsInTheLookAndEscapeClosesIt)
{
    OpenEditor open (1.0f);
    auto& editor = *open.editor;
    auto& panel = editor.content.colourPanel;

    EXPECT_FALSE (panel.isVisible());
    // Centred across the board: (1278 - 600) / 2 = 339.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (339, 70, 600, 380));
    // With the panel hidden there is nothing to close, so the key is reported as unused and can
    // travel on to the host.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

    panel.setVisible (true);
    // Raises the panel without giving it the keyboard focus.
    panel.toFront (false);
    editortest::pumpMessages (50);
    writeScreenshot (editor, "editor-100-colours");

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    // At scale 1 board and window coordinates agree, so the panel's origin plus an offset inside
    // it can be read straight from the snapshot.
    EXPECT_TRUE (closeColour (image.getPixelAt (339 + 100, 70 + 250), palette::controlFill)); // the panel's body

    // Escape with a modifier is not ours; plain Escape hides the panel, then passes on.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

    panel.setVisible (true);
    // Calls the button's handler directly, which tests the closing without a mouse click.
    panel.closeButton.onClick();
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (EditorWindowTest, CtrlZUndoesCtrlShiftZRedoesAndNeitherWhileAGestureIsOpen)
{
    OpenEditor open (1.0f);
    auto& editor = *open.editor;
    auto& processor = open.processor;
    // Index of the parameter under test in both rawValues and paramObjects.
    constexpr int output = 73;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto undoKey = juce::KeyPress ('z', ctrl, 'z');
    const auto redoKey = juce::KeyPress ('Z', juce::ModifierKeys (ctrl | shift), 'Z');

    // Setting the value this way records an undo step from 0 to -6, which the two keys then walk
    // back and forth.
    processor.setParameterValue (output, -6.0f);
    ASSERT_FLOAT_EQ (processor.rawValues[output]->load(), -6.0f);

    EXPECT_TRUE (editor.keyPressed (undoKey));
    EXPECT_FLOAT_EQ (processor.rawValues[output]->load(), 0.0f);
    EXPECT_TRUE (editor.keyPressed (redoKey));
    EXPECT_FLOAT_EQ (processor.rawValues[output]->load(), -6.0f);

    // A knob being dragged: the key is consumed, nothing is undone.
    processor.paramObjects[output]->beginChangeGesture();
    // The true result matters as much as the unchanged value: if the key were passed on during a
    // drag, the host could run its own undo in the middle of the gesture.
    EXPECT_TRUE (editor.keyPressed (undoKey));
    EXPECT_FLOAT_EQ (processor.rawValues[output]->load(), -6.0f);
    // Each begin needs its end; JUCE asserts in debug builds when a parameter is destroyed with a
    // gesture still open.
    processor.paramObjects[output]->endChangeGesture();
}

TEST_F (EditorWindowTest, UndoAndRedoKeysAreConsumedAndOtherKeysPassOn)
{
    OpenEditor open (1.0f);
    auto& editor = *open.editor;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto alt = juce::ModifierKeys::altModifier;

    // The processor is fresh and has nothing to undo or redo, so these results show that the keys
    // are consumed whether or not they have an effect.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('z', ctrl, 'z')));
    // A capital Z without Shift, as Caps Lock gives, counts as the editor's key too.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('Z', ctrl, 'Z')));
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('Z', juce::ModifierKeys (ctrl | shift), 'Z')));
    // An added Alt, a missing Ctrl or another letter each makes the key foreign, and it is passed
    // on.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('z', juce::ModifierKeys (ctrl | alt), 'z')));
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('z', {}, 'z')));
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('y', ctrl, 'y')));
}

TEST_F (EditorWindowTest, EditorsShareOneLookThatGoesWithTheLastOfThem)
{
    {
        OpenEditor first (1.0f);
        OpenEditor second (0.6f);

        // The two editors belong to different processors, yet hold the same look object. While it
        // lives it is also JUCE's default look, so components that have none of their own find it.
        EXPECT_EQ (first.editor->lookScope, second.editor->lookScope);
        auto* look = &first.editor->lookScope->look;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look);
        EXPECT_EQ (&first.editor->getLookAndFeel(), look);
        EXPECT_EQ (&second.editor->content.colourPanel.closeButton.getLookAndFeel(), look);

        // Menus of components inside an editor open inside that editor.
        auto& target = second.editor->content.colourPanel.closeButton;
        // The look climbs from the menu's target to the editor around it. With two editors open,
        // the answer has to be the target's own editor and not simply the first or the latest one.
        EXPECT_EQ (look->getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&target)),
                   second.editor.get());
        // A parent named in the options wins over the one found from the target, even when it lies
        // in another editor.
        EXPECT_EQ (look->getParentComponentForMenuOptions (
                       juce::PopupMenu::Options().withTargetComponent (&target).withParentComponent (&first.editor->content)),
                   &first.editor->content);
        juce::Component loose;
        // With no editor above the target, or no target at all, the answer is null, and JUCE then
        // opens the menu in a desktop window of its own.
        EXPECT_EQ (look->getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&loose)), nullptr);
        EXPECT_EQ (look->getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);
        EXPECT_EQ (findParentEditor (&target), second.editor.get());
        // The search starts above the given component, so an editor is not its own parent editor.
        EXPECT_EQ (findParentEditor (second.editor.get()), nullptr);
        EXPECT_EQ (findParentEditor (nullptr), nullptr);

        // Closing the first editor must not take the look away, because the second still holds it.
        first.close();
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second.editor->lookScope->look);
    }

    // Both editors have gone with the block above, so the default look must be JUCE's again. Left
    // in place, it would point to a destroyed object.
    EXPECT_EQ (dynamic_cast<LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // The next editor builds the look afresh, from the palette as it is now.
    recomputePalette (juce::Colour (0xff30343cu), juce::Colour (0xff3a3f48u));
    // Opening an editor loads the colours from the preferences, so the palette set above would be
    // replaced by the defaults unless the same two colours were stored as well.
    storePreference ("backgroundColour", "ff30343c");
    storePreference ("panelColour", "ff3a3f48");
    OpenEditor again (1.0f);
    EXPECT_EQ (again.editor->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId).getARGB(), 0xff30343cu);
}

TEST_F (EditorWindowTest, TheTooltipSwitchReachesEveryOpenEditorWithinATick)
{
    OpenEditor first (1.0f);
    OpenEditor second (1.0f);
    EXPECT_NE (first.editor->tooltipWindow, nullptr);
    EXPECT_NE (second.editor->tooltipWindow, nullptr);

    // A bare flag that notifies nobody: each editor compares it with its own state on its timer,
    // so the messages have to be pumped before anything changes.
    trov::tooltipsEnabled = false;
    editortest::pumpMessagesUntil ([&] { return first.editor->tooltipWindow == nullptr && second.editor->tooltipWindow == nullptr; });
    // Checked again after the wait, which may also end by running out of time. Switched off means
    // that the tooltip window is destroyed, not merely hidden.
    EXPECT_EQ (first.editor->tooltipWindow, nullptr);
    EXPECT_EQ (second.editor->tooltipWindow, nullptr);

    trov::tooltipsEnabled = true;
    editortest::pumpMessagesUntil ([&] { return first.editor->tooltipWindow != nullptr && second.editor->tooltipWindow != nullptr; });
    EXPECT_NE (first.editor->tooltipWindow, nullptr);
    EXPECT_NE (second.editor->tooltipWindow, nullptr);
}

TEST_F (EditorWindowTest, GarbagePreferencesOpenWithTheDefaultsAndStayUntilAColourChanges)
{
    const juce::String garbage = "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"backgroundColour\" val=\"purple!\"/>"
                                 "<VALUE name=\"panelColour\" val=\"\"/></PROPERTIES>";
    writePreferencesText (garbage);
    recomputePalette (juce::Colour (0xff445566u), juce::Colour (0xff665544u)); // left over from another window

    OpenEditor open (1.0f);
    // Stored text that cannot be read as a colour falls back to the default, and it also replaces
    // the colours the palette held before the editor opened.
    EXPECT_EQ (palette::background, palette::defaultBackground);
    EXPECT_EQ (palette::panel, palette::defaultPanel);

    auto& panel = open.editor->content.colourPanel;
    // Showing and hiding the panel without touching a colour must not count as a change, or a mere
    // look at the panel would overwrite the file.
    panel.setVisible (true);
    panel.setVisible (false);
    open.close();
    // Compares the whole text, so a rewrite with equivalent content would fail as well.
    EXPECT_EQ (editortest::preferencesFile().loadFileAsString(), garbage);

    OpenEditor reopened (1.0f);
    auto& panel2 = reopened.editor->content.colourPanel;
    panel2.setVisible (true);
    // The selector announces the change through an asynchronous message, so the pumping below has
    // to come before the panel is hidden and the file is read.
    panel2.selector.setCurrentColour (juce::Colour (0xff0e2a47u), juce::sendNotification);
    editortest::pumpMessages (50);
    panel2.setVisible (false);
    // One colour was changed but both are stored, so no unreadable value stays behind in the file.
    EXPECT_EQ (storedPreference ("backgroundColour"), "ff0e2a47");
    EXPECT_EQ (storedPreference ("panelColour"), "ff191d23");
}

TEST_F (EditorWindowTest, ClosingLeavesNoMenuOrLabelEditorBehind)
{
    juce::Label label ({}, "kept"); // outlives the editor that shows it
    OpenEditor open (1.0f);
    auto& editor = *open.editor;

    label.setEditable (true);
    label.setBounds (20, 60, 200, 24);
    editor.content.addAndMakeVisible (label);
    // Opens the label's text editor by hand. The text set below exists in that text editor alone
    // until it is committed.
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    label.getCurrentTextEditor()->setText ("typed");

    // The menu opens as a child of the editor, not as a window of its own.
    const int children = editor.getNumChildComponents();
    // The count was taken before the menu opens. The label does not disturb it, being a child of
    // the content and not of the editor itself.
    juce::PopupMenu menu;
    menu.addItem ("Item", [] {});
    // The target lies inside the editor, which is how the look finds the editor as the menu's
    // parent.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&editor.content.colourPanel.closeButton));
    editortest::pumpMessagesUntil ([&] { return editor.getNumChildComponents() == children + 1; });
    ASSERT_EQ (editor.getNumChildComponents(), children + 1);

    open.close();
    editortest::pumpMessages (50);

    // The call returns true if there was a menu to dismiss, so false proves that closing the
    // editor removed it.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()); // none left to dismiss
    EXPECT_FALSE (label.isBeingEdited());
    // Closing discards the typed text instead of committing it, so a half-finished entry changes
    // nothing.
    EXPECT_EQ (label.getText(), "kept");
}

// Needs no window or processor: the function works on a plain component tree.
TEST (LabelEditors, HidingDropsTheTypedTextInTheWholeTree)
{
    juce::Component root, branch;
    juce::Label outer ({}, "outer"), inner ({}, "inner");
    root.setSize (300, 100);
    root.addAndMakeVisible (outer);
    root.addAndMakeVisible (branch);
    branch.addAndMakeVisible (inner);
    branch.setBounds (0, 50, 300, 50);

    for (auto* label : { &outer, &inner })
    {
        label->setSize (200, 24);
        label->setEditable (true);
        label->showEditor();
        label->getCurrentTextEditor()->setText ("typed");
    }

    // Called on the root alone. The inner label sits one level further down, so it is reached by
    // descending through the branch.
    trov::ui::hideOpenLabelEditors (root);
    EXPECT_FALSE (outer.isBeingEdited());
    EXPECT_FALSE (inner.isBeingEdited());
    EXPECT_EQ (outer.getText(), "outer");
    EXPECT_EQ (inner.getText(), "inner");
}

TEST_F (EditorWindowTest, ClosingTheEditorWhileTheAudioThreadRendersIsSafe)
{
    ZemblorAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    // Renders without waiting between blocks, so that opening and closing an editor falls within
    // running audio as often as possible.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        float phase = 0.0f;

        while (running)
        {
            // The phase lives outside the loop, so the sine runs on across blocks. A step of
            // 0.0576 radians at 48000 samples per second is a tone of about 440 Hz.
            for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.0576f)
                buffer.setSample (0, i, 0.5f * std::sin (phase)), buffer.setSample (1, i, 0.5f * std::sin (phase));

            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    for (int round = 0; round < 6; ++round)
    {
        // Returns the active editor if there is one and builds a new one otherwise. Each round
        // therefore depends on the last having reported its editor as deleted.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        editor->addToDesktop (0);
        editor->setVisible (true);
        editortest::pumpMessages (40);
        processor.editorBeingDeleted (editor.get());
        editor = nullptr;
    }

    // The thread uses the processor and both atomics, so it has to be joined before they go out of
    // scope. Destroying a thread that was not joined would end the program.
    running = false;
    audio.join();
    // Shows that audio really ran, without which the rounds would prove nothing.
    EXPECT_GT (blocks.load(), 0);
}

TEST_F (EditorWindowTest, TwoInstancesShowTheirEditorsAtOnce)
{
    OpenEditor first (1.0f);
    OpenEditor second (0.6f);

    EXPECT_TRUE (first.editor->isShowing());
    EXPECT_TRUE (second.editor->isShowing());
    EXPECT_NE (first.editor->getPeer(), second.editor->getPeer());
    EXPECT_EQ (first.editor->getWidth(), 1278);
    EXPECT_EQ (second.editor->getWidth(), 767);

    // A colour change in one window reaches the other on its next tick.
    first.editor->content.colourPanel.setVisible (true);
    first.editor->content.colourPanel.selector.setCurrentColour (juce::Colour (0xff202838u), juce::sendNotification);
    // Reads the same bare background point as the opening test, (700, 56) on the board, which is
    // (420, 34) in the second window at 60 %.
    const auto secondShows = [&] (juce::Colour colour)
    {
        const auto image = second.editor->createComponentSnapshot (second.editor->getLocalBounds(), true, 1.0f);
        return closeColour (image.getPixelAt (juce::roundToInt (700 * 0.6f), juce::roundToInt (56 * 0.6f)), colour);
    };
    editortest::pumpMessagesUntil ([&] { return secondShows (juce::Colour (0xff202838u)); });
    EXPECT_TRUE (secondShows (juce::Colour (0xff202838u)));

    // Either may close first.
    first.close();
    editortest::pumpMessages (40);
    EXPECT_TRUE (second.editor->isShowing());
    // Forces a redraw after the first editor has gone, so that the second has to paint with what
    // the two shared.
    second.editor->repaint();
    editortest::pumpMessages (40);
}
