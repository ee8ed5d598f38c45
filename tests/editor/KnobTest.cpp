/*
 * Places a single knob in a board window, drives it with simulated mouse and key input, and
 * compares the parameter's value and the number of undo steps with what the gesture should have
 * caused. The fixture holds the knob and the mouse driver, while its base holds the window with
 * the processor. Since both depend on the window, they are released before it wherever a window is
 * closed or replaced. Pauses between gestures keep separate presses from merging into a
 * double-click.
 */
#include "BoardTestHarness.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/controls/Knob.h"

#include <cmath>

namespace
{
using namespace boardtest;
using trov::ui::Knob;
namespace ParamIndex = trov::ParamIndex;

const juce::Rectangle<int> inputBounds { 40, 524, 60, 84 };
const juce::Rectangle<int> macroBounds { 492, 430, 60, 84 };
// Given relative to a slot and moved by the slot origin into the coordinates the other two already
// use.
const juce::Rectangle<int> driveBounds = juce::Rectangle<int> (4, 78, 60, 84) + BoardWindow::slotOrigin;

class KnobTest : public BoardWindowTest
{
protected:
    // The value in the parameter's own units, such as dB for Input. The parameter object's
    // getValue() gives the same setting as 0 to 1.
    float raw (int index) { return window->processor.rawValues[(size_t) index]->load(); }

    // Replaces the knob of an earlier call, so a reference returned before becomes invalid. The
    // refresh brings the knob up to date with the parameter at once, without waiting for a timer.
    Knob& placeKnob (int index, const juce::String& title, juce::Rectangle<int> bounds)
    {
        knob = std::make_unique<Knob> (window->processor, index, title);
        window->place (*knob, bounds);
        knob->refresh();
        return *knob;
    }

    // The middle of the slider's area: it is 60 wide and 56 high and starts at y = 14, so 30
    // across and 14 + 28 = 42 down.
    juce::Point<float> dialCentre() { return mouse->at (*knob, 30.0f, 42.0f); }

    // For each case of a table: a fresh window, and in it the Input knob with its value
    // entry opened by a click on its value line.
    Knob& inputWithItsEntryOpen()
    {
        // Goes from the dependent parts to the window they use, and the old window is gone before
        // a new one is built. The new processor starts with default values and an empty undo
        // history.
        knob = nullptr;
        mouse = nullptr;
        window = nullptr;
        window = std::make_unique<BoardWindow>();
        mouse = std::make_unique<MouseDriver> (*window);
        auto& input = placeKnob (ParamIndex::input, "Input", inputBounds);
        // Seven pixels above the lower edge, at y = 77, which is inside the value line.
        mouse->click (mouse->at (input, 30, 84 - 7));
        return input;
    }

    void SetUp() override
    {
        BoardWindowTest::SetUp();

        // A skip in the base SetUp returns from that function alone, so this one has to check for
        // itself before it uses the window.
        if (IsSkipped())
            return;

        mouse = std::make_unique<MouseDriver> (*window);
    }

    void TearDown() override
    {
        // The knob refers to the window's processor, so it has to go before the base class takes
        // the window down.
        knob = nullptr;
        mouse = nullptr;
        BoardWindowTest::TearDown();
    }

    std::unique_ptr<MouseDriver> mouse;
    std::unique_ptr<Knob> knob;
};
} // namespace

TEST_F (KnobTest, HasThePartsLayout)
{
    auto& input = placeKnob (ParamIndex::input, "Input", inputBounds);

    EXPECT_EQ (input.getBounds(), inputBounds);
    // Leaves 14 pixels above for the title and 84 - 14 - 56 = 14 below for the value line.
    EXPECT_EQ (input.slider.getBounds(), juce::Rectangle<int> (0, 14, 60, 56));
    EXPECT_EQ (input.slider.getTitle(), "Input");
    EXPECT_TRUE (input.slider.getTooltip().startsWith ("Input: the level going into the first slot"));
    EXPECT_TRUE (input.slider.getTooltip().endsWith (".  Double-click: back to where it starts. Click the value under it to type one"));

    const auto dial = input.dialGeometry();
    EXPECT_FLOAT_EQ (dial.centreX, 30.0f);
    EXPECT_FLOAT_EQ (dial.centreY, 42.0f);
    EXPECT_FLOAT_EQ (dial.radius, 22.0f);
    // The drawn dial has to use the slider's own angles, or the pointer would drift away from the
    // value being dragged.
    EXPECT_FLOAT_EQ (dial.startAngle, input.slider.getRotaryParameters().startAngleRadians);
    EXPECT_FLOAT_EQ (dial.endAngle, input.slider.getRotaryParameters().endAngleRadians);
}

TEST_F (KnobTest, DragsAreOneStepEach)
{
    placeKnob (ParamIndex::input, "Input", inputBounds);
    const auto centre = dialCentre();

    // Up the whole way: +24 dB, one step.
    mouse->dragAlong ({ centre, centre.translated (0, -100), centre.translated (0, -300) });
    // Starting from 0 dB in a range of -24 to +24, half the 250 px travel already reaches the top.
    // The 300 px drag runs past it and must stop at the limit.
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), 24.0f);
    // Releasing the button has to close the history's step; left open, it would swallow the
    // changes that follow.
    EXPECT_FALSE (window->processor.history->isOpen());
    // Both moves of the drag fall into one step, because they lie between one press and one
    // release.
    EXPECT_EQ (window->undoAll(), 1);
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), 0.0f);

    // Up and back down to where it started: nothing recorded.
    mouse->wait (1000);
    // The value does change on the way, so it is the comparison of start and end that keeps this
    // drag out of the history.
    mouse->dragAlong ({ centre, centre.translated (0, -40), centre });
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), 0.0f);
    EXPECT_FALSE (window->processor.undo());
}

TEST_F (KnobTest, DoubleClickAfterADragIsOneStepBackToTheDefault)
{
    placeKnob (ParamIndex::input, "Input", inputBounds);
    const auto centre = dialCentre();

    // A quarter of the 250 px travel up: +12 dB.
    mouse->dragAlong ({ centre, centre.translated (0, -62.5f) });
    // 62.5 of 250 px is a quarter of the 48 dB range, hence 12 dB. The value reached is kept,
    // because undo has to bring back exactly this and not the rounded expectation.
    const float dragged = raw (ParamIndex::input);
    ASSERT_NEAR (dragged, 12.0f, 0.2f);

    // Without the pause, the next press could count as the second click after the drag's press.
    mouse->wait (1000);
    mouse->doubleClick (centre);
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), 0.0f);

    // The first undo takes back the reset, the second the drag, and the third finds nothing. The
    // presses within the double-click must therefore add no steps of their own.
    ASSERT_TRUE (window->processor.undo());
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), dragged);
    ASSERT_TRUE (window->processor.undo());
    EXPECT_FALSE (window->processor.undo());
}

TEST_F (KnobTest, AltClickReturnsSlotDriveToItsDefault)
{
    // Gives the slot a type before its Drive is used. The set-up may leave steps in the history,
    // so the test counts from the number found after it and not from zero.
    window->processor.setSlotTypeWithDefaults (0, 1);
    window->processor.setParameterValue (ParamIndex::slotDrive, 0.8f);
    placeKnob (ParamIndex::slotDrive, "Drive", driveBounds);
    const int before = steps();

    mouse->click (dialCentre(), MouseDriver::Button::left, juce::ModifierKeys::altModifier);

    EXPECT_FLOAT_EQ (raw (ParamIndex::slotDrive), 0.5f);
    // The click itself moves nothing, so the jump from 0.8 to 0.5 is the one step it may add.
    EXPECT_EQ (steps(), before + 1);
    ASSERT_TRUE (window->processor.undo());
    EXPECT_FLOAT_EQ (raw (ParamIndex::slotDrive), 0.8f);
}

TEST_F (KnobTest, RightPressGoesToTheHookWhenThereIsOne)
{
    auto& macro = placeKnob (ParamIndex::macro1, "Macro 1", macroBounds);
    int dialHookCalls = 0;
    bool openedAnything = false;
    macro.slider.onRightClick = [&] { ++dialHookCalls; };
    const auto centre = dialCentre();
    const float start = raw (ParamIndex::macro1);

    mouse->press (centre, MouseDriver::Button::right);
    // Sampled during the gesture, because a step that opened on the press and closed on the
    // release would leave no trace in the checks afterwards.
    openedAnything |= window->processor.history->isOpen();
    mouse->drag (centre.translated (0, -80));
    openedAnything |= window->processor.history->isOpen();
    mouse->release (centre.translated (0, -80));

    // Once for the whole press, drag and release, so a hook that opens a menu opens it a single
    // time.
    EXPECT_EQ (dialHookCalls, 1);
    EXPECT_FLOAT_EQ (raw (ParamIndex::macro1), start);
    EXPECT_FALSE (openedAnything);
    EXPECT_FALSE (window->processor.history->isOpen());

    // A left drag afterwards works as ever.
    mouse->wait (1000);
    mouse->dragAlong ({ centre, centre.translated (0, -80) });
    EXPECT_GT (raw (ParamIndex::macro1), start);
    EXPECT_EQ (window->undoAll(), 1);
}

TEST_F (KnobTest, RightDragWithoutAHookIsASliderDrag)
{
    placeKnob (ParamIndex::input, "Input", inputBounds);
    const auto centre = dialCentre();

    mouse->dragAlong ({ centre, centre.translated (0, -100) }, MouseDriver::Button::right);

    // The counterpart of the test above: the right button is kept from the slider when a hook is
    // set, and drags like the left one when none is.
    EXPECT_GT (raw (ParamIndex::input), 1.0f);
    EXPECT_EQ (window->undoAll(), 1);
}

TEST_F (KnobTest, TitleAndRightClicksOutsideTheDialGoToTheirHooks)
{
    auto& macro = placeKnob (ParamIndex::macro1, "Macro 1", macroBounds);
    int titleClicks = 0, rightClicks = 0;
    macro.onTitleClick = [&] { ++titleClicks; };
    // This is the knob's own hook, separate from the one on its slider, which covers the dial.
    macro.onRightClick = [&] { ++rightClicks; };

    // At y = 5 the click is in the title strip, above the slider that begins at 14.
    mouse->click (mouse->at (macro, 30, 5));
    EXPECT_EQ (titleClicks, 1);
    EXPECT_EQ (rightClicks, 0);

    mouse->wait (1000);
    // The button decides before the place does: a right click on the title goes to the right-click
    // hook and leaves the title hook alone.
    mouse->click (mouse->at (macro, 30, 5), MouseDriver::Button::right);
    EXPECT_EQ (titleClicks, 1);
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (macro.getValueEntry(), nullptr);
}

TEST_F (KnobTest, ValueLineOpensAnEntryWithTheValueSelected)
{
    auto& input = placeKnob (ParamIndex::input, "Input", inputBounds);
    window->processor.setParameterValue (ParamIndex::input, 3.5f);
    // The value was set from outside the knob, so the knob has to catch up before its text can
    // match the parameter's.
    input.refresh();
    const auto valueText = window->processor.paramObjects[ParamIndex::input]->getCurrentValueAsText();

    mouse->click (mouse->at (input, 30, 84 - 7));

    auto* entry = input.getValueEntry();
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getBounds(), juce::Rectangle<int> (0, 68, 60, 16));
    EXPECT_EQ (entry->getText(), valueText);
    // The false asks whether the entry itself has the focus, not one of its children.
    EXPECT_TRUE (entry->hasKeyboardFocus (false));
    // With the whole text selected, the first key typed replaces the old value instead of adding
    // to it.
    EXPECT_EQ (entry->getHighlightedRegion(), juce::Range<int> (0, valueText.length()));

    writeScreenshot (input, "value-entry-open", 3.0f);
}

TEST_F (KnobTest, TypedValuesAreReadInTheParametersUnits)
{
    struct Case
    {
        const char* typed;
        float expected;
        bool recordsAStep;
    };

    // Numbers outside the range are accepted and clamped, so +30 becomes 24 and -99 becomes -24.
    // Text that gives no usable number is refused, leaving 0 dB and no step. "nan" needs care of
    // its own, since a NaN compares false with either limit and can slip through a clamp.
    const Case cases[] = {
        { "3", 3.0f, true },      { "+30", 24.0f, true }, { "-99", -24.0f, true },
        { "loud", 0.0f, false },  { "nan", 0.0f, false }, { "", 0.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // A new window for each case, so the value is 0 and the history empty whatever the case
        // before did.
        auto& input = inputWithItsEntryOpen();
        ASSERT_NE (input.getValueEntry(), nullptr);
        KeyDriver keys (*window);
        // Typing an empty text sends no keys and would leave the old value standing, so that case
        // clears the selected text with Delete.
        keys.type (c.typed);
        if (juce::String (c.typed).isEmpty())
            keys.press (juce::KeyPress::deleteKey);

        keys.returnKey();
        // Return closes the entry for refused input as well, so the user is not held in it.
        EXPECT_EQ (input.getValueEntry(), nullptr);

        EXPECT_FLOAT_EQ (raw (ParamIndex::input), c.expected);
        EXPECT_EQ (window->undoAll(), c.recordsAStep ? 1 : 0);
    }
}

TEST_F (KnobTest, EscapeOrAClickElsewhereClosesTheEntryUnchanged)
{
    for (const bool clickElsewhere : { false, true })
    {
        SCOPED_TRACE (clickElsewhere ? "click elsewhere" : "Escape");
        auto& input = inputWithItsEntryOpen();
        ASSERT_NE (input.getValueEntry(), nullptr);
        KeyDriver keys (*window);
        // A 7 is within the range, so an entry that committed on closing would show up as 7 dB and
        // a step.
        keys.type ("7");

        if (clickElsewhere)
            mouse->click ({ 700.0f, 300.0f });
        else
            keys.escape();

        // Closing may take a message or two after the click or key, so the test waits for it
        // instead of checking at once.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return input.getValueEntry() == nullptr; }));
        EXPECT_FLOAT_EQ (raw (ParamIndex::input), 0.0f);
        EXPECT_FALSE (window->processor.undo());
    }
}

TEST_F (KnobTest, ModulationDotAndArcInTheFirstSourcesColour)
{
    // Macro 3 is source 3; Macro 1 is source 1.
    struct Case
    {
        const char* name;
        int macro3Depth, macro1Depth; // in thousandths
        // The source whose colour is expected. In the second case both macros act on the knob, and
        // the lower number, 1, wins over 3.
        int colourSource;             // -1: nothing drawn
        bool arc;
    };

    // Bit n of the mask stands for source n: 0b1000 is source 3 alone, 0b1010 is sources 3 and 1.
    // A depth of 4 thousandths moves the value too little for an arc, but the dot is still drawn.
    const Case cases[] = {
        { "mask 0b1000", 400, 0, 3, true },
        { "mask 0b1010", 400, 300, 1, true },
        { "dot alone", 4, 0, 3, false },
        { "mask 0", 0, 0, -1, false },
    };

    auto& input = placeKnob (ParamIndex::input, "Input", inputBounds);
    auto& processor = window->processor;
    processor.setParameterValue (ParamIndex::macro1, 1.0f);
    processor.setParameterValue (ParamIndex::macro1 + 2, 0.25f);

    // Kept in the order of the cases, since the sheet at the end picks them by index.
    juce::Image images[4];
    int index = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.setDepth (3, ParamIndex::input, (float) c.macro3Depth / 1000.0f);
        processor.setDepth (1, ParamIndex::input, (float) c.macro1Depth / 1000.0f);
        input.refresh();

        const auto image = input.createComponentSnapshot (input.getLocalBounds(), true, 1.0f);
        images[index++] = image;
        const auto dial = input.dialGeometry();
        const float travel = dial.endAngle - dial.startAngle;
        const float a = dial.startAngle + travel * processor.paramObjects[ParamIndex::input]->getValue();
        const float modulated = c.colourSource >= 0 ? processor.modulatedNormalisedValue (ParamIndex::input) : 0.5f;
        // Clamped because modulation may push the value past the ends of the range, while the dot
        // has to stay on the dial's arc.
        const float m = dial.startAngle + travel * juce::jlimit (0.0f, 1.0f, modulated);
        // Angles count clockwise from the top, hence sine for x and minus cosine for y. Angle 0
        // gives (30, 42 - 22) = (30, 20), the top of the circle.
        const auto onCircle = [&] (float angle)
        { return image.getPixelAt ((int) std::floor (dial.centreX + std::sin (angle) * dial.radius),
                                   (int) std::floor (dial.centreY - std::cos (angle) * dial.radius)); };

        if (c.colourSource < 0)
        {
            // Nothing over the dial: the same picture as a knob that never had a source.
            EXPECT_EQ (processor.modulationSourceMask (ParamIndex::input), 0);
            // Uses the same parameter and size, 100 pixels higher so the two do not overlap. A dot
            // or arc left over from an earlier case would show as differing pixels.
            Knob plain (processor, ParamIndex::input, "Input");
            window->place (plain, inputBounds.translated (0, -100));
            plain.refresh();
            const auto expected = plain.createComponentSnapshot (plain.getLocalBounds(), true, 1.0f);
            int differing = 0;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    differing += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

            EXPECT_EQ (differing, 0);
            continue;
        }

        const auto colour = trov::ui::sourceColours (c.colourSource);
        EXPECT_TRUE (closeColour (onCircle (m), colour, 12)) << onCircle (m).toDisplayString (true);
        // The arc is expected when the two angles are more than 0.01 radians apart. This checks
        // that the case's numbers really fall on the side the table claims.
        EXPECT_EQ (std::abs (m - a) > 0.01f, c.arc);

        // Halfway between the two angles, a point that the arc covers but the dot does not mark.
        if (c.arc)
            EXPECT_TRUE (closeColour (onCircle ((a + m) * 0.5f), colour, 30)) << onCircle ((a + m) * 0.5f).toDisplayString (true);
    }

    // The screenshot: enabled with mask 0b1000 and 0b1010, and disabled.
    juce::Image sheet (juce::Image::ARGB, 60 * 4, 84, true);
    {
        // In a block of its own, so that drawing has finished before the sheet is written to a
        // file.
        juce::Graphics g (sheet);
        g.fillAll (trov::ui::palette::panelFill);
        g.drawImageAt (images[3], 0, 0);
        g.drawImageAt (images[0], 60, 0);
        g.drawImageAt (images[1], 120, 0);
        // Disabled last: the three pictures above were taken while the knob was enabled, and this
        // one shows the dimmed state beside them.
        input.setEnabled (false);
        g.drawImageAt (input.createComponentSnapshot (input.getLocalBounds(), true, 1.0f), 180, 0);
    }

    writeScreenshot (sheet, "controls-knobs");
}

TEST_F (KnobTest, EditorClosedMidDragEndsOnlyTheKnobsOwnGesture)
{
    auto& processor = window->processor;
    auto* output = processor.paramObjects[ParamIndex::output];
    ParameterWatch inputWatch (*processor.paramObjects[ParamIndex::input]);

    // A gesture on another parameter, opened before the knob's and not owned by it. It keeps the
    // history open throughout the test.
    output->beginChangeGesture();
    output->setValueNotifyingHost (0.25f);

    placeKnob (ParamIndex::input, "Input", inputBounds);
    const auto centre = dialCentre();
    mouse->press (centre);
    mouse->drag (centre.translated (0, -60));
    const float dragged = raw (ParamIndex::input);
    ASSERT_GT (dragged, 1.0f);

    // The board view owns its knobs: they go with the editor.
    knob = nullptr;
    // The knob was destroyed in mid-drag just before this, so no mouse release will reach it. It
    // has to end its own gesture as it goes.
    window->close();

    // Exactly one begin and one end: a missing end would leave the host in touch mode, a second
    // one would be unbalanced.
    EXPECT_EQ (inputWatch.gestureBegins, 1);
    EXPECT_EQ (inputWatch.gestureEnds, 1);
    EXPECT_TRUE (processor.history->isOpen()) << "Output's gesture is still open";

    output->endChangeGesture();
    EXPECT_FALSE (processor.history->isOpen());
    // Input's drag lay wholly within Output's open gesture, so both changes share one step and a
    // single undo restores both.
    ASSERT_TRUE (processor.undo());
    EXPECT_FLOAT_EQ (raw (ParamIndex::input), 0.0f);
    EXPECT_FLOAT_EQ (raw (ParamIndex::output), 0.0f);
    EXPECT_FALSE (processor.undo());
}

TEST_F (KnobTest, ParentDisabledMidDragStillEndsTheGesture)
{
    placeKnob (ParamIndex::input, "Input", inputBounds);
    const auto centre = dialCentre();

    mouse->press (centre);
    mouse->drag (centre.translated (0, -60));
    // Disables the knob's parent while the button is down. The release then arrives at a disabled
    // component, and the gesture still has to end.
    window->board().setEnabled (false);
    mouse->release (centre.translated (0, -60));
    window->board().setEnabled (true);

    EXPECT_FALSE (window->processor.history->isOpen());
    EXPECT_EQ (window->undoAll(), 1);
}

// A knob of an index the processor has no parameter for is inert: no row of the table
// takes its drags, and it shows no value.
TEST_F (KnobTest, AKnobOfAnIndexOutsideTheTableDrivesNoParameter)
{
    auto& processor = window->processor;
    // The normalised values of all parameters, so that a drag landing on any row of the table is
    // noticed, not just one on a neighbour.
    std::vector<float> before;

    for (int i = 0; i < trov::paramCount; ++i)
        before.push_back (processor.paramObjects[(size_t) i]->getValue());

    // The nearest invalid index on either side, as valid ones run from 0 to paramCount - 1.
    for (const int index : { -1, trov::paramCount })
    {
        SCOPED_TRACE (index);
        auto& outside = placeKnob (index, "Outside", inputBounds);
        const auto centre = dialCentre();
        mouse->dragAlong ({ centre, centre.translated (0, -100), centre.translated (0, -200) });
        // Refreshing has to cope with a missing parameter too, not just dragging.
        outside.refresh();
        mouse->wait (1000);

        for (int i = 0; i < trov::paramCount; ++i)
            EXPECT_EQ (processor.paramObjects[(size_t) i]->getValue(), before[(size_t) i]) << i;

        // An inert knob must not open a step either, because no parameter would ever close it.
        EXPECT_FALSE (processor.history->isOpen());
        EXPECT_FALSE (processor.undo());
    }
}
