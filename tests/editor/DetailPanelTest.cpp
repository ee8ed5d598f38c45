// The details page of a slot in a real window: its layout for three to seven knobs, how it
// closes, and how it follows the slot's model.

#include "BoardTestHarness.h"

#include "catalogue/PedalInfo.h"
#include "presets/ChainText.h"
#include "ui/controls/Knob.h"
#include "ui/controls/LineSlider.h"
#include "ui/controls/RangeSlider.h"
#include "ui/controls/ReductionBar.h"
#include "ui/panels/DetailPanel.h"

#include <vector>

using namespace boardtest;
using namespace trov::ParamIndex;

namespace
{
// The fixture owns the panel and builds it anew for each test on the window's processor. Tests
// call refresh() themselves where the running page would wait for its next tick.
class DetailPanelTest : public BoardWindowTest
{
protected:
    void SetUp() override
    {
        BoardWindowTest::SetUp();
        // A skip in the base class returns only from the base's SetUp, so this one has to stop by
        // itself before it touches window.
        if (IsSkipped())
            return;
        panel = std::make_unique<trov::ui::DetailPanel> (window->processor);
        window->place (*panel, { 0, 50, 1278, 570 });
    }

    void TearDown() override
    {
        // The panel holds on to the window's processor, so it goes before the base class tears
        // down; left to the fixture's destructor it would outlive that step. After a skipped SetUp
        // it is still null and reset() does nothing.
        panel.reset();
        BoardWindowTest::TearDown();
    }

    // Changes the processor only: a page that is already open shows the new model after its next
    // refresh(). The name must be one the catalogue knows, because info is dereferenced right
    // after the check.
    const PedalInfo& putModel (int slot, const char* name)
    {
        const auto* info = trov::findPedalByName (name);
        EXPECT_NE (info, nullptr) << name;
        window->processor.setSlotTypeWithDefaults (slot, info->id);
        return *info;
    }

    juce::Rectangle<int> onBoard (juce::Component& component) const
    {
        // getBounds() is relative to the parent, so the conversion starts from the parent and not
        // from the component itself.
        return window->board().getLocalArea (component.getParentComponent(), component.getBounds());
    }

    std::unique_ptr<trov::ui::DetailPanel> panel;
};
} // namespace

TEST_F (DetailPanelTest, ThePageLaysOutThreeToSevenKnobsAroundTheSeparator)
{
    struct Case
    {
        const char* model;
        // Left edges of the 60 pixel wide knobs, in board pixels. Neighbours are 84 apart, but 110
        // between the third and the fourth, where the separator stands. Each row is centred on the
        // page's middle, x = 309 + 660 / 2 = 639: for Bell, (470 + 748 + 60) / 2 = 639.
        std::vector<int> knobX;
        // The number in the title counts from one, so slot index 1 reads "2".
        const char* title;
        bool reductionBar;
    };
    const Case cases[] = {
        { "Rodent", { 525, 609, 693 }, "2   Rodent   DISTORTIONS", false },
        { "Bell", { 470, 554, 638, 748 }, "2   Bell   RESONATOR", false },
        { "Room", { 386, 470, 554, 664, 748, 832 }, "2   Room   REVERB", false },
        { "Comp", { 344, 428, 512, 622, 706, 790, 874 }, "2   Comp   COMPRESSOR", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        const auto& info = putModel (1, c.model);
        panel->openForSlot (1);
        ASSERT_TRUE (panel->isVisible());

        EXPECT_EQ (panel->pageBounds(), juce::Rectangle<int> (309, 139, 660, 292));
        EXPECT_EQ (onBoard (panel->closeButton), juce::Rectangle<int> (891, 203, 62, 24));
        // Bell's category is taken from the catalogue in place of the word RESONATOR; the other
        // titles do not hold that word and stay as written.
        EXPECT_EQ (panel->title, juce::String (c.title).replace ("RESONATOR", juce::String (info.category).toUpperCase()));

        ASSERT_EQ (panel->knobs.size(), (int) c.knobX.size());
        for (int k = 0; k < panel->knobs.size(); ++k)
            EXPECT_EQ (onBoard (*panel->knobs[k]), juce::Rectangle<int> (c.knobX[(size_t) k], 273, 60, 84)) << "knob " << k;

        ASSERT_NE (panel->band, nullptr);
        EXPECT_EQ (onBoard (*panel->band), juce::Rectangle<int> (337, 385, 348, 30));
        ASSERT_NE (panel->mix, nullptr);
        EXPECT_EQ (onBoard (*panel->mix), juce::Rectangle<int> (713, 385, 227, 28));
        EXPECT_EQ (panel->reductionBar != nullptr, c.reductionBar);
        if (panel->reductionBar != nullptr)
            EXPECT_EQ (onBoard (*panel->reductionBar), juce::Rectangle<int> (337, 435, 604, 18));

        // The separator sits halfway between the third and the fourth knob.
        const auto shot = writeScreenshot (window->board(), juce::String ("details-") + c.model);
        if (c.knobX.size() > 3)
        {
            // Halfway between the third knob's right edge and the fourth's left edge: for Bell,
            // (638 + 60 + 748) / 2 = 723. Comparing with the pixel 3 to the left finds a line
            // there without fixing its colour.
            const int separatorX = (c.knobX[2] + 60 + c.knobX[3]) / 2;
            EXPECT_FALSE (closeColour (shot.getPixelAt (separatorX, 310), shot.getPixelAt (separatorX - 3, 310), 2))
                << "no separator at " << separatorX;
        }
        panel->close();
    }
}

TEST_F (DetailPanelTest, TheLevelKnobTakesTheModelsOwnNameAndHelpOnlyWhenItHasBoth)
{
    const auto& eq = putModel (0, "EQ");
    panel->openForSlot (0);
    ASSERT_GE (panel->knobs.size(), 3);
    EXPECT_EQ (panel->knobs[2]->getLabel(), "High");
    ASSERT_NE (eq.levelTooltip, nullptr);
    // Only the start is compared, so the tooltip may go on after the model's help text.
    EXPECT_TRUE (panel->knobs[2]->slider.getTooltip().startsWith (eq.levelTooltip));
    EXPECT_EQ (std::vector<int> (panel->knobControls.begin(), panel->knobControls.begin() + 3), (std::vector<int> { 2, 3, 4 }));
    writeScreenshot (window->board(), "details-EQ");

    putModel (0, "Rodent");
    panel->refresh();
    EXPECT_EQ (panel->knobs[2]->getLabel(), "Level");
    EXPECT_TRUE (panel->knobs[2]->slider.getTooltip().startsWith ("Level: the slot's output, into the next slot."));
}

TEST_F (DetailPanelTest, CloseAPressBesideThePageAndAnEmptySlotCloseIt)
{
    MouseDriver mouse (*window);
    putModel (2, "Rodent");

    panel->openForSlot (2);
    mouse.click (mouse.at (panel->closeButton, 30, 12));
    EXPECT_FALSE (panel->isVisible());
    // Closing also drops the page's controls, so pointers to knobs taken earlier must not be used
    // after it.
    EXPECT_TRUE (panel->knobs.isEmpty());
    EXPECT_EQ (panel->band, nullptr);

    // Inside the page nothing happens; beside it the page closes.
    panel->openForSlot (2);
    // The page spans x 309 to 969 and y 139 to 431, so this point is just inside its lower left
    // corner and clear of the band slider; the next one, at x = 200, is left of the page but still
    // on the panel.
    mouse.click ({ 320.0f, 420.0f });
    EXPECT_TRUE (panel->isVisible());
    mouse.click ({ 200.0f, 300.0f });
    EXPECT_FALSE (panel->isVisible());

    // The next tick after the slot was emptied.
    panel->openForSlot (2);
    window->processor.setSlotType (2, 0);
    panel->refresh();
    EXPECT_FALSE (panel->isVisible());
}

TEST_F (DetailPanelTest, AModelChangeRebuildsThePageOnTheNextTick)
{
    putModel (4, "Rodent");
    panel->openForSlot (4);
    ASSERT_EQ (panel->knobs.size(), 3);

    putModel (4, "Comp");
    // The old page stays whole until refresh() sees the new model.
    EXPECT_EQ (panel->knobs.size(), 3) << "rebuilt before the tick";
    panel->refresh();
    EXPECT_EQ (panel->knobs.size(), 7);
    EXPECT_NE (panel->reductionBar, nullptr);
    EXPECT_TRUE (panel->title.contains ("Comp"));
    EXPECT_EQ (panel->knobs[3]->getParameterIndex(), slotParam (4, slotExtra1));

    // Slot numbers outside 0..5 are clamped.
    panel->openForSlot (9);
    EXPECT_EQ (panel->slot, 5);
}

TEST_F (DetailPanelTest, AnExtraKnobReturnsToTheExtrasDefault)
{
    const auto& room = putModel (0, "Room");
    panel->openForSlot (0);
    ASSERT_EQ (panel->knobs.size(), 6);
    auto& extra = *panel->knobs[3];
    const float extraDefault = room.extras[0].defaultValue;
    // A reference to the live parameter value, so each load() below sees what the last gesture
    // did.
    auto& value = *window->processor.rawValues[(size_t) slotParam (0, slotExtra1)];
    MouseDriver mouse (*window);
    const auto dial = mouse.at (extra.slider, extra.slider.getLocalBounds().getCentre().toFloat());

    struct Case { const char* name; bool alt; };
    for (const auto& c : { Case { "double-click", false }, Case { "alt-click", true } })
    {
        SCOPED_TRACE (c.name);
        // The pauses keep the gestures apart, since JUCE counts presses that follow closely at one
        // place as a multiple click.
        mouse.wait (1000);
        mouse.dragAlong ({ dial, dial.translated (0, -30), dial.translated (0, -60) });
        // Without a real move away from the default, the check after the click would pass even if
        // the click did nothing.
        ASSERT_GT (std::abs (value.load() - extraDefault), 0.05f);
        mouse.wait (1000);

        if (c.alt)
            mouse.click (dial, MouseDriver::Button::left, juce::ModifierKeys::altModifier);
        else
            mouse.doubleClick (dial);

        EXPECT_NEAR (value.load(), extraDefault, 1.0e-4f);
    }
}
