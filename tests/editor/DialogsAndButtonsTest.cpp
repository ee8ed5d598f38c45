/*
 * Drives the message dialog and two kinds of button in a real window with simulated mouse and key
 * events, then checks what is visible, focused, counted or drawn. Dismissing a dialog hides it at
 * once but only posts its deletion, so tests look at the hidden state first and run the pending
 * messages before they expect the dialog to be gone. Controls under test are declared after the
 * window they are placed in, so they are destroyed before it.
 */
#include "BoardTestHarness.h"

#include "editor/CustomMessageDialog.h"
#include "editor/MorphEndButton.h"
#include "editor/NoKeyTextButton.h"
#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/controls/ToggleText.h"

namespace
{
using namespace boardtest;
using trov::ui::MorphEndButton;
namespace ParamIndex = trov::ParamIndex;

class DialogTest : public BoardTest
{
protected:
    // Shows a dialog and finds it again among the editor's children. The caller does not own the
    // pointer: it is dead once the dialog was dismissed and the messages have run, or once the
    // editor has closed.
    static CustomMessageDialog* openDialog (BoardWindow& window, const juce::String& message = "The file could not be read")
    {
        showMessageDialog (*window.editor, "Preset not loaded", message);
        return findChild<CustomMessageDialog> (*window.editor);
    }

    static juce::Point<float> okButtonOf (MouseDriver& mouse, CustomMessageDialog& dialog)
    {
        return mouse.at (dialog.okButton, dialog.okButton.getLocalBounds().getCentre().toFloat());
    }
};

// Counts what happens to a component.
struct Lifecycle : juce::ComponentListener
{
    explicit Lifecycle (juce::Component& c) : watched (&c) { c.addComponentListener (this); }

    // The component may be gone before its listener. The safe pointer is then null and there is
    // nothing to unregister; otherwise the component would keep a pointer to a dead listener.
    ~Lifecycle() override
    {
        if (auto* c = watched.getComponent())
            c->removeComponentListener (this);
    }

    // JUCE calls this for showing as well as hiding, so only a change that leaves the component
    // invisible counts.
    void componentVisibilityChanged (juce::Component& c) override { hidden += c.isVisible() ? 0 : 1; }
    void componentBeingDeleted (juce::Component& c) override
    {
        ++deleted;
        c.removeComponentListener (this);
    }

    juce::Component::SafePointer<juce::Component> watched;
    int hidden = 0;
    int deleted = 0;
};
} // namespace

TEST_F (DialogTest, OkClickedTwiceHidesAndDeletesOnce)
{
    BoardWindow window;
    MouseDriver mouse (window);
    const int children = window.editor->getNumChildComponents();
    auto* dialog = openDialog (window);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (window.editor->getNumChildComponents(), children + 1);
    Lifecycle lifecycle (*dialog);
    // The point is taken while the dialog is still up, because the first click hides it.
    const auto ok = okButtonOf (mouse, *dialog);

    // Two clicks 20 ms apart, faster than the posted deletion.
    mouse.pumpAfterEachEvent = false;
    mouse.click (ok);
    mouse.click (ok);
    // The dialog still exists here, as no message has run since the clicks. A further dismiss()
    // must change nothing: one hide now, one deletion after the pump.
    dialog->dismiss();
    EXPECT_EQ (lifecycle.hidden, 1);

    pumpPending();
    EXPECT_EQ (lifecycle.deleted, 1);
    EXPECT_EQ (window.editor->getNumChildComponents(), children);
}

TEST_F (DialogTest, EachOkClosesOnlyItsOwnDialog)
{
    BoardWindow window;
    MouseDriver mouse (window);
    const int children = window.editor->getNumChildComponents();
    showMessageDialog (*window.editor, "First", "under");
    showMessageDialog (*window.editor, "Second", "on top");
    ASSERT_EQ (window.editor->getNumChildComponents(), children + 2);
    // Collects the dialogs afresh on each call, since a click removes one. JUCE keeps children
    // from back to front, so the last one found is on top.
    const auto dialogs = [&]
    {
        juce::Array<CustomMessageDialog*> found;
        for (auto* child : window.editor->getChildren())
            if (auto* dialog = dynamic_cast<CustomMessageDialog*> (child))
                found.add (dialog);
        return found;
    };
    ASSERT_EQ (dialogs().size(), 2);
    auto* first = dialogs()[0];
    auto* second = dialogs()[1];
    EXPECT_EQ (second->titleLabel.getText(), "Second");

    // Both OK buttons are at the same place: the click reaches the one on top.
    mouse.click (okButtonOf (mouse, *second));
    EXPECT_EQ (dialogs(), juce::Array<CustomMessageDialog*> (first));
    EXPECT_FALSE (first->dismissed);

    // Both buttons share one place, so the pause keeps this click from counting as the second half
    // of a double click.
    mouse.wait (1000);
    mouse.click (okButtonOf (mouse, *first));
    EXPECT_EQ (window.editor->getNumChildComponents(), children);
}

TEST_F (DialogTest, EditorClosedWithADialogOpen)
{
    // Before OK the editor closes over a live dialog; after OK it closes over a hidden one whose
    // deletion is still queued. Either way the dialog must be deleted exactly once, by the time
    // close() returns.
    for (const bool afterOk : { false, true })
    {
        SCOPED_TRACE (afterOk ? "after OK" : "before OK");
        BoardWindow window;
        MouseDriver mouse (window);
        auto* dialog = openDialog (window);
        ASSERT_NE (dialog, nullptr);
        Lifecycle lifecycle (*dialog);

        if (afterOk)
        {
            // With pumping on, the posted deletion would run right after the click and there would
            // be nothing left for close() to meet.
            mouse.pumpAfterEachEvent = false;
            mouse.click (okButtonOf (mouse, *dialog));
        }

        window.close();
        EXPECT_EQ (lifecycle.deleted, 1);
        pumpPending(); // the posted deletion finds nothing
    }
}

TEST_F (DialogTest, CoversTheWholeEditorWithAFixedPanelAtEveryScale)
{
    for (const float scale : { 0.6f, 1.0f, 1.6f })
    {
        SCOPED_TRACE (scale);
        BoardWindow window (scale);
        auto& editor = *window.editor;
        const auto before = editor.createComponentSnapshot (editor.getLocalBounds());
        auto* dialog = openDialog (window);
        ASSERT_NE (dialog, nullptr);

        // Compares the editor with the dialog up against under, a snapshot of the same editor at
        // the same size without it. The panel reaches 200 pixels sideways and 100 up and down from
        // the centre at each scale, so the points lie 3 or 4 pixels to either side of its edges.
        const auto check = [&] (const juce::Image& under)
        {
            EXPECT_EQ (dialog->getBounds(), editor.getLocalBounds());
            const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
            const int cx = editor.getWidth() / 2, cy = editor.getHeight() / 2;
            // The shade is black at alpha 178 of 255, about 70 %: a channel of 100 underneath
            // shows as about 30.
            const auto dimmed = [&] (int x, int y) { return under.getPixelAt (x, y).overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 178)); };

            // Inside the panel's edges, and just outside them: 400 x 200 editor pixels, centred.
            for (const auto& inside : { juce::Point<int> (cx - 196, cy), juce::Point<int> (cx + 196, cy),
                                        juce::Point<int> (cx, cy - 97), juce::Point<int> (cx, cy + 97) })
                EXPECT_TRUE (closeColour (shot.getPixelAt (inside.x, inside.y), juce::Colour (0xff2a2a2a))) << inside.toString();

            for (const auto& outside : { juce::Point<int> (cx - 204, cy), juce::Point<int> (cx + 204, cy),
                                         juce::Point<int> (cx, cy - 104), juce::Point<int> (cx, cy + 104),
                                         juce::Point<int> (3, 3), juce::Point<int> (editor.getWidth() - 30, 3) })
                EXPECT_TRUE (closeColour (shot.getPixelAt (outside.x, outside.y), dimmed (outside.x, outside.y))) << outside.toString();

            return shot;
        };

        check (before);
        writeScreenshot (editor, "dialog-" + juce::String (juce::roundToInt (scale * 100)).paddedLeft ('0', 3));

        // The window resized with the dialog up.
        editor.setSize (editor.getWidth() + 100, juce::roundToInt ((float) (editor.getWidth() + 100) * 620.0f / 1278.0f));
        // The first snapshot no longer fits the new size, so the dialog is hidden for a moment to
        // take another. dismiss() would not do here, because it also posts the deletion.
        dialog->setVisible (false);
        const auto underResized = editor.createComponentSnapshot (editor.getLocalBounds());
        dialog->setVisible (true);
        check (underResized);
    }
}

TEST_F (DialogTest, KeysPassToTheEditorAndClicksReachNothingBelow)
{
    BoardWindow window;
    MouseDriver mouse (window);
    KeyDriver keys (window);
    trov::ui::ToggleText limiter (window.processor, ParamIndex::limiter, "Limiter");
    window.place (limiter, { 1046, 553, 78, 26 });
    // Gives the undo below something to take back: Ctrl+Z must bring Input from 6 to 0 while the
    // dialog is up.
    window.processor.setParameterValue (ParamIndex::input, 6.0f);
    const float limiterBefore = window.processor.rawValues[ParamIndex::limiter]->load();

    auto* dialog = openDialog (window);
    ASSERT_NE (dialog, nullptr);
    Lifecycle lifecycle (*dialog);

    // Return and space would press a focused button; the dialog must stay open on both.
    keys.returnKey();
    keys.press (juce::KeyPress (' ', {}, ' '));
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (lifecycle.deleted, 0);

    // The middle of the limiter toggle, which lies under the dialog: the click must stop at the
    // dialog and leave the value as it was.
    mouse.click (mouse.at (limiter, 39, 13));
    EXPECT_EQ (window.processor.rawValues[ParamIndex::limiter]->load(), limiterBefore);

    EXPECT_TRUE (keys.press ('z', juce::ModifierKeys::ctrlModifier));
    EXPECT_FLOAT_EQ (window.processor.rawValues[ParamIndex::input]->load(), 0.0f);
    EXPECT_TRUE (dialog->isVisible());
}

TEST_F (DialogTest, MessagesKeepTheirLineBreaksAndLongLinesAreCut)
{
    // Lines of text in the message box: bands of rows holding light pixels.
    struct TextRows
    {
        int lines = 0;
        // Start values beyond either end, so the first light pixel replaces both; a box without
        // text keeps left greater than right.
        int left = 1000, right = -1;
    };

    const auto textRowsOf = [] (CustomMessageDialog& dialog)
    {
        const auto box = dialog.messageText.getBounds();
        const auto shot = dialog.createComponentSnapshot (box);
        TextRows rows;
        bool inLine = false;

        for (int y = 0; y < shot.getHeight(); ++y)
        {
            bool lit = false;

            for (int x = 0; x < shot.getWidth(); ++x)
                if (shot.getPixelAt (x, y).getBrightness() > 0.6f)
                {
                    lit = true;
                    rows.left = std::min (rows.left, x);
                    rows.right = std::max (rows.right, x);
                }

            // A line is counted where a lit row follows an unlit one: rows unlit, lit, lit, unlit,
            // lit make two lines. This needs at least one dark row between lines of text.
            rows.lines += lit && ! inLine ? 1 : 0;
            inLine = lit;
        }

        return rows;
    };

    BoardWindow window;
    auto* twoLines = openDialog (window, "The file could not be read:\nit is not a preset");
    ASSERT_NE (twoLines, nullptr);
    const auto shown = textRowsOf (*twoLines);
    EXPECT_EQ (shown.lines, 2);
    EXPECT_NEAR ((shown.left + shown.right) / 2, 180, 6) << "centred";
    twoLines->dismiss();
    // Lets the first dialog be deleted, so that the next openDialog() can find only the new one.
    pumpPending();

    // 12 times 22 characters, 264 in all: too long for the box, so the text has to fill one line
    // from edge to edge and not wrap onto a second.
    auto* longLine = openDialog (window, juce::String::repeatedString ("a very long file name ", 12));
    ASSERT_NE (longLine, nullptr);
    const auto cut = textRowsOf (*longLine);
    EXPECT_EQ (cut.lines, 1);
    EXPECT_LT (cut.left, 4);
    EXPECT_GT (cut.right, 355);
    writeScreenshot (*longLine, "dialog-long-message");
}

TEST_F (DialogTest, NoKeyButtonKeepsTheFocusOnTheEditor)
{
    BoardWindow window;
    MouseDriver mouse (window);
    KeyDriver keys (window);
    NoKeyTextButton button;
    button.setButtonText ("Undo");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    window.place (button, { 916, 11, 52, 28 });
    EXPECT_FALSE (button.getWantsKeyboardFocus());

    mouse.click (mouse.at (button, 26, 14));
    EXPECT_EQ (clicks, 1);
    // Passing true also accepts focus on a child of the editor, so the next check rules out the
    // button itself.
    EXPECT_TRUE (window.editor->hasKeyboardFocus (true));
    EXPECT_FALSE (button.hasKeyboardFocus (false));

    keys.returnKey();
    keys.press (juce::KeyPress (' ', {}, ' '));
    // Keys sent to the window need not reach a button without focus, so keyPressed() is also
    // called directly. False means the button leaves the key to its parents.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (' ', {}, ' ')));
    EXPECT_EQ (clicks, 1);
}

TEST_F (DialogTest, MorphEndButtonSendsEachKindOfClickToItsHook)
{
    using Mods = juce::ModifierKeys;

    struct Case
    {
        const char* name;
        MouseDriver::Button button;
        int keys;
        bool enabled;
        // How often each hook must run for one click. A click goes to one hook at most: Ctrl and
        // Shift count as a right click, right wins over Alt, and a disabled button calls none.
        int clicks, altClicks, rightClicks;
    };

    const Case cases[] = {
        { "plain", MouseDriver::Button::left, 0, true, 1, 0, 0 },
        { "alt", MouseDriver::Button::left, Mods::altModifier, true, 0, 1, 0 },
        { "right", MouseDriver::Button::right, 0, true, 0, 0, 1 },
        { "ctrl", MouseDriver::Button::left, Mods::ctrlModifier, true, 0, 0, 1 },
        { "shift", MouseDriver::Button::left, Mods::shiftModifier, true, 0, 0, 1 },
        { "alt + right", MouseDriver::Button::right, Mods::altModifier, true, 0, 0, 1 },
        { "disabled, right", MouseDriver::Button::right, 0, false, 0, 0, 0 },
        { "disabled, plain", MouseDriver::Button::left, 0, false, 0, 0, 0 },
    };

    BoardWindow window;
    MouseDriver mouse (window);
    MorphEndButton b ("B");
    window.place (b, { 358, 452, 26, 38 });
    int clicks = 0, altClicks = 0, rightClicks = 0;
    b.onClick = [&] { ++clicks; };
    b.onAltClick = [&] { ++altClicks; };
    b.onRightClick = [&] { ++rightClicks; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        clicks = altClicks = rightClicks = 0;
        b.setEnabled (c.enabled);
        mouse.wait (1000);
        mouse.click (mouse.at (b, 13, 19), c.button, Mods (c.keys));

        EXPECT_EQ (clicks, c.clicks);
        EXPECT_EQ (altClicks, c.altClicks);
        EXPECT_EQ (rightClicks, c.rightClicks);
        // The flag must be down again after each click, even on a disabled button, so that nothing
        // of one click carries over into the next.
        EXPECT_FALSE (b.specialClick);
    }
}

TEST_F (DialogTest, MorphEndFlashFadesOverSeventeenTicks)
{
    BoardWindow window;
    MorphEndButton a ("A");
    window.place (a, { 30, 452, 26, 38 });
    const auto plain = a.createComponentSnapshot (a.getLocalBounds());

    // No messages run between here and the snapshot, so the timer cannot fade the flash before it
    // is drawn at full strength.
    a.flash = 1.0f;
    a.startTimer (25);
    const auto first = a.createComponentSnapshot (a.getLocalBounds());
    // White at alpha 191 of 255, about 75 %, over the plain button: a channel of 60 becomes about
    // 60 + 195 * 0.75 = 206.
    const auto expected = plain.getPixelAt (4, 6).overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) 191));
    EXPECT_TRUE (closeColour (first.getPixelAt (4, 6), expected)) << first.getPixelAt (4, 6).toDisplayString (true);

    juce::Image sheet (juce::Image::ARGB, 26 * 2 + 8, 38, true);
    {
        // The block ends g before the image is read, so that all drawing into it is finished.
        juce::Graphics g (sheet);
        g.fillAll (trov::ui::palette::panelFill);
        g.drawImageAt (plain, 0, 0);
        g.drawImageAt (first, 34, 0);
    }
    writeScreenshot (sheet, "morph-end-flash", 3.0f);

    // The ticks as the timer delivers them: running after 16, stopped at the 17th.
    a.stopTimer();
    // The timer has to be running for the checks on it to mean anything, but it cannot fire inside
    // the loop because no messages run there. The calls by hand are the only ticks.
    a.startTimer (25);
    for (int tick = 1; tick <= 16; ++tick)
        a.timerCallback();
    EXPECT_TRUE (a.isTimerRunning());
    EXPECT_GT (a.flash, 0.0f);
    a.timerCallback();
    EXPECT_FALSE (a.isTimerRunning());
    // Compared exactly: the last tick must land on zero and not go below it.
    EXPECT_EQ (a.flash, 0.0f);

    // And on its own, from the real timer.
    a.flash = 1.0f;
    a.startTimer (25);
    // Seventeen ticks of 25 ms take about 425 ms, so the messages have to be run until the timer
    // stops itself.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! a.isTimerRunning(); }));
    EXPECT_EQ (a.flash, 0.0f);
}
