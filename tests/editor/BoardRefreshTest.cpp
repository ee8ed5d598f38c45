/*
 * Checks what one tick of the board's timer carries from the processor and the shared palette to
 * the screen. Each case stops the timer, sets values on the processor as the audio side or a host
 * would, calls timerCallback() itself and reads the controls. Time is therefore counted in ticks:
 * how fast meters fall, and how long a colour change waits before it is saved. The palette and the
 * preferences file are shared by all editors, so one case runs two windows side by side.
 */
#include "BoardViewTestSupport.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"

namespace
{
using namespace boardtest;
namespace palette = trov::ui::palette;
namespace index = trov::ParamIndex;

// The board's timer is stopped, so each tick is one call and can be counted.
class BoardRefreshTest : public BoardTest
{
protected:
    // Stops the timer before pumping, so that messages already queued are done and no tick comes
    // between the counted ones.
    static ZemblorContent& stoppedBoard (BoardWindow& window)
    {
        auto& board = boardOf (window);
        board.stopTimer();
        pumpPending();
        return board;
    }
};

TEST_F (BoardRefreshTest, MetersShowThePeakOfEachTickAndFall)
{
    BoardWindow window;
    auto& board = stoppedBoard (window);
    auto& p = window.processor;
    p.setSlotTypeWithDefaults (1, 43);
    board.timerCallback();

    EXPECT_FLOAT_EQ (board.inputMeter.getShownLevel(), -120.0f);

    // An amplitude of 0.5 is 20 * log10 (0.5) = -6.02 dB, and 1.0 is 0 dB.
    p.inputPeak = 0.5f;
    p.slotPeak[0] = 1.0f;
    p.slotReduction[1] = 6.0f;
    board.timerCallback();

    EXPECT_NEAR (board.inputMeter.getShownLevel(), -6.02f, 0.01f);
    EXPECT_NEAR (board.slotMeters[0]->getShownLevel(), 0.0f, 0.001f);
    EXPECT_FLOAT_EQ (board.slotPanels[1]->reductionBar.getShownReduction(), 6.0f);
    // The tick takes each peak and leaves 0 behind. Without that, an old peak would be shown again
    // and the meter would never fall.
    EXPECT_EQ (p.inputPeak.load(), 0.0f);
    EXPECT_EQ (p.slotPeak[0].load(), 0.0f);
    EXPECT_EQ (p.slotReduction[1].load(), 0.0f);

    for (int tick = 1; tick <= 3; ++tick)
    {
        board.timerCallback();
        // With no new peak the level drops 1.5 dB a tick: -7.52, -9.02, -10.52.
        EXPECT_NEAR (board.inputMeter.getShownLevel(), -6.02f - 1.5f * (float) tick, 0.01f);
    }

    // The scale ends at -120 dB, which is an amplitude of 1.0e-6. Zero has no logarithm and is
    // held at the same floor; twice the floor's amplitude is 6.02 dB higher.
    EXPECT_FLOAT_EQ (ZemblorContent::meterLevel (1.0e-6f), -120.0f);
    EXPECT_FLOAT_EQ (ZemblorContent::meterLevel (0.0f), -120.0f);
    EXPECT_NEAR (ZemblorContent::meterLevel (2.0e-6f), -113.98f, 0.01f);
}

TEST_F (BoardRefreshTest, PresetLabelAndUndoStateFollowTheProcessor)
{
    BoardWindow window;
    auto& board = stoppedBoard (window);
    auto& p = window.processor;
    EXPECT_EQ (board.presetLabel.getText(), "No preset");

    juce::String message;
    ASSERT_TRUE (p.loadFactoryPreset (3, message)) << message;
    board.timerCallback();
    EXPECT_EQ (board.presetLabel.getText(), p.presetName);
    EXPECT_TRUE (board.presetLabel.getText().isNotEmpty());
    // Loading a preset can be undone, so the button comes on. It also gives the state load below a
    // history to clear.
    EXPECT_TRUE (board.undoButton.isEnabled());

    // A host state load starts a new history.
    juce::MemoryBlock state;
    p.getStateInformation (state);
    // The processor gets its own state back, so the emptied history comes from the load itself and
    // not from changed values.
    p.setStateInformation (state.getData(), (int) state.getSize());
    pumpPending();
    board.timerCallback();
    EXPECT_FALSE (board.undoButton.isEnabled());
    EXPECT_FALSE (board.redoButton.isEnabled());
}

TEST_F (BoardRefreshTest, LimiterAndGateIndicators)
{
    struct Case
    {
        bool limiterOn;
        float reduction;
        bool gateOpen;
        juce::Colour limiterColour, gateColour;
    };

    // A reduction of 0.05 still counts as idle and 3.0 as limiting. In the last row the limiter is
    // off, so the same 3.0 must not raise the alert colour.
    const Case cases[] {
        { true, 0.0f, true, palette::green, palette::accent },
        { true, 0.05f, false, palette::green, palette::faintText },
        { true, 3.0f, true, palette::alert, palette::accent },
        { false, 3.0f, false, palette::green, palette::faintText },
    };

    BoardWindow window;
    auto& board = stoppedBoard (window);
    auto& p = window.processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.limiterOn) + " " + juce::String (c.reduction));
        automate (p, index::limiter, c.limiterOn ? 1.0f : 0.0f);
        p.limiterReduction = c.reduction;
        p.gateOpen = c.gateOpen;
        board.timerCallback();

        EXPECT_EQ (board.limiterToggle.findColour (juce::TextButton::buttonOnColourId), c.limiterColour.withAlpha (0.85f));
        // The property holds the colour as a signed int, and an opaque colour has the top bit set.
        // Going through int back to unsigned gives the ARGB value to compare.
        EXPECT_EQ ((juce::uint32) (int) board.gateKnob.slider.getProperties()["colour"], c.gateColour.getARGB());
    }
}

// A colour chosen in one editor re-colours every open editor on its next tick; only the
// editor whose panel made the change saves, once, 15 ticks after the last change.
TEST_F (BoardRefreshTest, PaletteChangesReachEveryEditorAndAreSavedOnce)
{
    BoardWindow first, second (0.6f);
    auto& a = stoppedBoard (first);
    auto& b = stoppedBoard (second);
    const auto chosen = juce::Colour (0xff2a3a2au);

    a.showColourPanel();
    a.colourPanel.selectTarget (0);
    // The selector reports its change through the message loop, hence the wait for the palette to
    // take the colour.
    a.colourPanel.selector.setCurrentColour (chosen, juce::sendNotification);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return palette::background == chosen; }));

    a.timerCallback();
    b.timerCallback();

    for (auto* board : { &a, &b })
    {
        EXPECT_EQ (board->paletteCountSeen, trov::ui::paletteChangeCount.load());
        EXPECT_EQ (board->presetLabel.findColour (juce::Label::backgroundColourId), palette::controlFill);
    }

    // The tick above noticed the change and these are the 14 after it, so the next one is the
    // fifteenth.
    for (int tick = 1; tick < 15; ++tick)
    {
        a.timerCallback();
        b.timerCallback();
    }

    EXPECT_FALSE (editortest::preferencesFile().exists());
    // The second editor reaches its fifteenth tick first and must write nothing, since the change
    // wasn't made in its panel.
    b.timerCallback();
    EXPECT_FALSE (editortest::preferencesFile().exists());
    a.timerCallback();
    ASSERT_TRUE (editortest::preferencesFile().existsAsFile());
    EXPECT_EQ (storedPreference ("backgroundColour"), chosen.toString());

    // Once: more ticks write nothing again.
    ASSERT_TRUE (editortest::preferencesFile().deleteFile());

    // More than another 15 ticks, enough for a repeated save to show.
    for (int tick = 0; tick < 20; ++tick)
        a.timerCallback();

    EXPECT_FALSE (editortest::preferencesFile().exists());
    a.hideColourPanel();
}

// With the default palette the panel colour and the panel fill are one colour: a label set
// to it takes the panel colour, the first of the two in the search order.
TEST_F (BoardRefreshTest, ALabelInThePanelColourFollowsThePanelColour)
{
    BoardWindow window;
    auto& board = stoppedBoard (window);
    // The case rests on both colours being equal, as the label then can't tell which of them it
    // was given.
    ASSERT_EQ (palette::panel, palette::panelFill);

    juce::Label label;
    label.setColour (juce::Label::backgroundColourId, palette::panel);
    // It has to be a child of the board, as the re-colouring goes through the board's components.
    board.addAndMakeVisible (label);

    trov::ui::recomputePalette (palette::background, juce::Colour (0xff403020u));
    // The tick re-colours when this count differs from the one the board saw last, so changing the
    // palette alone would not reach the label.
    ++trov::ui::paletteChangeCount;
    board.timerCallback();

    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), palette::panel);
    board.removeChildComponent (&label);
}
} // namespace
