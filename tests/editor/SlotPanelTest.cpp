/*
 * Drives slot panels inside a real board window and checks what they show and what they do to the
 * processor's parameters. Most tests set a pedal type, bring the panel up to date, then read its
 * widgets, a snapshot or its menu; others go through simulated mouse input and read the parameters
 * back. Parameters are addressed by plain index, twelve to a slot, so slot s, counted from 0,
 * keeps its pedal type at s * 12 and its mix at s * 12 + 6. Tests of undo clear the history after
 * their setup, so that a single undo covers just the action under test.
 */
#include "BoardViewTestSupport.h"

#include "catalogue/PedalInfo.h"
#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/panels/SlotControlTooltip.h"
#include "ui/panels/SlotPanel.h"

namespace
{
using namespace boardtest;
using trov::ui::SlotPanel;
namespace palette = trov::ui::palette;

class SlotPanelTest : public BoardTest
{
protected:
    // Slots count from 0 here, while titles and menu headers count from 1. The pointer is
    // dereferenced unchecked, so the slot must be one the board has built.
    static SlotPanel& panelOf (BoardWindow& window, int slot) { return *boardOf (window).slotPanels[slot]; }

    // Refreshes the panel by hand after the change, so a test can read its widgets on the next
    // line without running the message loop first.
    static void loadModel (BoardWindow& window, int slot, int type)
    {
        window.processor.setSlotTypeWithDefaults (slot, type);
        panelOf (window, slot).refresh();
    }
};

// One window goes through all the cases in order, so each also checks that nothing is left over
// from the model before it. The reduction bar, for example, is shown for Comp and must be hidden
// again for EQ.
TEST_F (SlotPanelTest, EachModelShowsItsNamesControlsTooltipsAndFace)
{
    // What the panel must show for one pedal type. The flag model is false both for the empty slot
    // and for a type this build has no pedal for; reduction marks a model that shows the gain
    // reduction bar.
    struct Case
    {
        int type;
        const char* name;
        const char* drive;
        const char* character;
        const char* level;
        bool model, reduction;
    };

    const Case cases[] {
        { 0, "Empty", "Drive", "Character", "Level", false, false },
        { 1, "Rodent", "Drive", "Slew", "Level", true, false },
        { 43, "Comp", "Amount", "Release", "Level", true, true },
        { 11, "EQ", "Low", "Mid", "High", true, false },
        // A model of a later version: an empty slot under a name that says so.
        { 5, "Pedal 5 (not in this version)", "Drive", "Character", "Level", false, false },
    };

    BoardWindow window;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Index 0 is the pedal type of slot 0. The type is written as a raw number, which is how
        // an unknown one such as 5 can get into the slot.
        automate (window.processor, 0, (float) c.type);
        auto& panel = panelOf (window, 0);
        panel.refresh();

        EXPECT_EQ (panel.nameButton.getButtonText(), c.name);
        EXPECT_EQ (panel.driveKnob.getLabel(), c.drive);
        EXPECT_EQ (panel.characterKnob.getLabel(), c.character);
        EXPECT_EQ (panel.levelKnob.getLabel(), c.level);

        // Without a model the three knobs are disabled and keep their default labels, whereas the
        // controls in the next loop are hidden.
        for (auto* knob : { &panel.driveKnob, &panel.characterKnob, &panel.levelKnob })
            EXPECT_EQ (knob->isEnabled(), c.model);

        for (auto* child : std::initializer_list<juce::Component*> { &panel.bandSlider, &panel.mixSlider, &panel.detailsButton,
                                                                     &panel.previousPedalPresetButton,
                                                                     &panel.nextPedalPresetButton, &panel.pedalPresetButton })
            EXPECT_EQ (child->isVisible(), c.model);

        EXPECT_EQ (panel.reductionBar.isVisible(), c.reduction);

        // These stay visible even in an empty slot, since the name button and the arrows are the
        // way to put a pedal into it.
        for (auto* child : std::initializer_list<juce::Component*> { &panel.nameButton, &panel.previousPedalButton,
                                                                     &panel.nextPedalButton, &panel.footswitch })
            EXPECT_TRUE (child->isVisible());

        // May be null, for a type without a registry entry, so the level tip and the face colour
        // below each have a fallback.
        const auto* info = findPedalInfo (c.type);
        // Compared by their start because the knob adds more to the model's text, ending with the
        // hint about typing a value that is checked further down.
        EXPECT_TRUE (panel.driveKnob.slider.getTooltip().startsWith (trov::ui::slotControlTooltip (2, c.type)));
        EXPECT_TRUE (panel.characterKnob.slider.getTooltip().startsWith (trov::ui::slotControlTooltip (3, c.type)));
        // A model replaces the level text only when it has both a level name and a level tooltip;
        // with either one missing the general text for control 4 applies.
        const auto levelTip = info != nullptr && info->levelName != nullptr && info->levelTooltip != nullptr
                                  ? juce::String (info->levelTooltip)
                                  : trov::ui::slotControlTooltip (4);
        EXPECT_TRUE (panel.levelKnob.slider.getTooltip().startsWith (levelTip));
        EXPECT_TRUE (panel.driveKnob.slider.getTooltip().endsWith ("Click the value under it to type one"));

        // Face: the loaded panel's bare part is tinted toward its colour; the empty one is
        // plain, with a dashed outline and its text.
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
        // This point lies left of the footswitch, which starts at x 60, and below the mix slider,
        // which ends at y 234, so no child covers the panel's own fill there.
        const auto fill = image.getPixelAt (20, 300);
        const auto colour = info != nullptr ? juce::Colour (info->colour) : palette::panelFill;
        // The tint goes 16 percent of the way from the plain fill to the model's colour: a channel
        // of 100 in the fill and 200 in the colour gives 116.
        EXPECT_TRUE (closeColour (fill, c.model ? palette::panelFill.interpolatedWith (colour, 0.16f) : palette::panelFill))
            << fill.toDisplayString (true);

        if (! c.model)
        {
            int outlinePixels = 0, gapPixels = 0;

            // Walks along the top edge, one pixel in, and counts each of the 140 pixels as either
            // gap or outline. Both limits are needed: a solid line would leave too few gaps, and a
            // missing line too few outline pixels.
            for (int x = 30; x < 170; ++x)
                (closeColour (image.getPixelAt (x, 1), palette::panelFill, 6) ? gapPixels : outlinePixels)++;

            EXPECT_GT (outlinePixels, 40);
            EXPECT_GT (gapPixels, 30);

            int textPixels = 0;

            // Counts the pixels that differ from the fill in a 168 by 40 area across the middle.
            // The band slider's place falls within it, but that slider is hidden without a model,
            // so the panel's own text shows there.
            for (int y = 158; y < 198; ++y)
                for (int x = 14; x < 182; ++x)
                    textPixels += closeColour (image.getPixelAt (x, y), palette::panelFill, 12) ? 0 : 1;

            EXPECT_GT (textPixels, 100);
        }
    }
}

// The first argument is the control's offset within its slot, the second the pedal type. Type 0
// and the unknown type 99 get the general text with the same note that no pedal is here, while a
// known model brings its own text from the registry.
TEST_F (SlotPanelTest, TooltipsOfTheSlotControls)
{
    EXPECT_TRUE (trov::ui::slotControlTooltip (0).startsWith ("The pedal in this slot. Click to choose one."));
    EXPECT_TRUE (trov::ui::slotControlTooltip (1).startsWith ("Footswitch: this slot on or off"));
    EXPECT_EQ (trov::ui::slotControlTooltip (2, 0), "Drive: how hard the pedal in this slot is pushed (no pedal here yet)");
    EXPECT_EQ (trov::ui::slotControlTooltip (3, 99), "Character: each pedal's own second control (no pedal here yet)");
    // Models 1 and 43 must stay in the registry, as their entries are dereferenced without a
    // check.
    EXPECT_EQ (trov::ui::slotControlTooltip (2, 1), juce::String (findPedalInfo (1)->driveTooltip));
    EXPECT_EQ (trov::ui::slotControlTooltip (3, 43), juce::String (findPedalInfo (43)->characterTooltip));
    EXPECT_TRUE (trov::ui::slotControlTooltip (4).startsWith ("Level: the slot's output, into the next slot."));
    EXPECT_TRUE (trov::ui::slotControlTooltip (5).startsWith ("HP: a high-pass on this pedal's output, 12 dB per octave"));
    EXPECT_TRUE (trov::ui::slotControlTooltip (6).startsWith ("MIX: this pedal against what came into its slot."));
    EXPECT_EQ (trov::ui::slotControlTooltip (7), "");
    EXPECT_EQ (trov::ui::slotControlTooltip (-1), "");
}

TEST_F (SlotPanelTest, LayoutAtItsBoardSize)
{
    BoardWindow window;
    auto& panel = panelOf (window, 2);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (436, 62, 196, 354));

    // Bounds are relative to the panel. The buttons of the two top rows stand 2 px apart: the name
    // button ends at 49 + 92 = 141 and the next arrow starts at 143. A change to one width
    // therefore moves its neighbours' entries too.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] {
        { &panel.previousPedalButton, { 30, 12, 17, 24 } },      { &panel.nameButton, { 49, 12, 92, 24 } },
        { &panel.nextPedalButton, { 143, 12, 17, 24 } },          { &panel.detailsButton, { 162, 12, 22, 24 } },
        { &panel.previousPedalPresetButton, { 30, 40, 17, 20 } }, { &panel.pedalPresetButton, { 49, 40, 116, 20 } },
        { &panel.nextPedalPresetButton, { 167, 40, 17, 20 } },    { &panel.reductionBar, { 51, 64, 112, 4 } },
        { &panel.driveKnob, { 4, 78, 60, 84 } },                  { &panel.characterKnob, { 68, 78, 60, 84 } },
        { &panel.levelKnob, { 132, 78, 60, 84 } },                { &panel.bandSlider, { 12, 172, 172, 30 } },
        { &panel.mixSlider, { 12, 206, 172, 28 } },               { &panel.footswitch, { 60, 242, 76, 96 } },
    };

    for (const auto& [child, bounds] : expected)
        EXPECT_EQ (child->getBounds(), bounds) << child->getTitle();

    // The fourteen children back to front.
    const juce::Component* order[] { &panel.nameButton,         &panel.driveKnob,       &panel.characterKnob,
                                     &panel.levelKnob,          &panel.bandSlider,      &panel.mixSlider,
                                     &panel.reductionBar,       &panel.detailsButton,   &panel.previousPedalButton,
                                     &panel.nextPedalButton,    &panel.previousPedalPresetButton,
                                     &panel.nextPedalPresetButton, &panel.pedalPresetButton, &panel.footswitch };
    // A child added to the panel has to be entered in the list above at its place in the z-order,
    // and this count raised with it.
    ASSERT_EQ (panel.getNumChildComponents(), 14);

    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (panel.getChildComponent (i), order[i]) << i;

    // The panel is slot 2 counted from 0, so its title says 3.
    EXPECT_EQ (panel.nameButton.getTitle(), "Slot 3 Pedal");
    EXPECT_EQ (panel.previousPedalButton.getTitle(), "Previous pedal");
    EXPECT_EQ (panel.pedalPresetButton.getTitle(), "Pedal preset");
    EXPECT_EQ (panel.detailsButton.getTitle(), "Details");
}

// A press on the name button or on a bare part of the panel, a move of 5 or 6 board px,
// each mouse button, at each scale: more than 5 px with the left or middle button starts
// a drag, and the release after it clicks nothing; a right-button drag never moves the
// panel; the name button below the threshold is a button.
TEST_F (SlotPanelTest, DragThresholdByPlaceButtonAndScale)
{
    for (const float scale : { 0.6f, 1.0f, 1.6f })
    {
        BoardWindow window (scale);
        Mouse mouse (window);
        auto& board = boardOf (window);
        auto& panel = panelOf (window, 1);
        // Gives slot 1 a known model, so that the check after the loops can tell that no press,
        // drag or menu has changed the slot's pedal.
        loadModel (window, 1, 1);

        for (const bool onName : { true, false })
            for (const int distance : { 5, 6 })
                for (const auto button : { Mouse::Button::left, Mouse::Button::middle, Mouse::Button::right })
                {
                    SCOPED_TRACE (juce::String (scale) + (onName ? " name" : " bare") + " move " + juce::String (distance)
                                  + " button " + juce::String ((int) button));

                    // Both points are in the component's own coordinates: one well inside the 92
                    // by 24 name button, the other on the bare strip left of the footswitch.
                    const auto start = onName ? mouse.at (panel.nameButton, 40.0f, 12.0f) : mouse.at (panel, 20.0f, 300.0f);
                    mouse.press (start, button);
                    mouse.drag (start + juce::Point<float> ((float) distance, 0.0f));

                    // The threshold itself is not enough: with the left button a move of 5 leaves
                    // draggedSlot at -1 and a move of 6 sets it to 1, while the right button
                    // leaves it at -1 for both.
                    const bool dragsPanel = distance > 5 && button != Mouse::Button::right;
                    EXPECT_EQ (board.draggedSlot, dragsPanel ? 1 : -1);
                    EXPECT_EQ (panel.isDragging(), dragsPanel);

                    mouse.release (start + juce::Point<float> ((float) distance, 0.0f));
                    EXPECT_EQ (board.draggedSlot, -1);
                    // A 6 px drag is too short to reach another slot, so the release must put the
                    // panel back exactly where its slot is.
                    EXPECT_EQ (panel.getBounds(), ZemblorContent::slotBounds (1));

                    // Records whether the release opened a menu and closes it in the same call, so
                    // the next combination starts with none open.
                    const bool menuOpened = closeMenus();
                    pumpPending();

                    // A drag must swallow the click, and the bare panel has none to give. A right
                    // or middle press on the name that stays a press matches neither branch, so
                    // nothing is expected of it here.
                    if (dragsPanel || ! onName)
                        EXPECT_FALSE (menuOpened);
                    else if (button == Mouse::Button::left)
                        EXPECT_TRUE (menuOpened);

                    // Spaces the presses out in time, since quick presses at one spot can count as
                    // a double click.
                    mouse.wait (500);
                }

        // Index 12 is the pedal type of slot 1.
        EXPECT_EQ ((int) raw (window.processor, 12), 1);
    }
}

TEST_F (SlotPanelTest, PedalMenuListsEveryModelByCategoryAndTheMoves)
{
    BoardWindow window;
    // Gathers the categories in the order in which the registry first mentions them. The menu must
    // list its submenus in that same order, as they are compared by position below.
    std::vector<juce::String> categories;

    for (const auto* info : pedalRegistry())
        if (std::find (categories.begin(), categories.end(), juce::String (info->category)) == categories.end())
            categories.push_back (info->category);

    // The first and the last slot, where Move left and Move right respectively have nowhere to go
    // and must be disabled.
    for (const int slot : { 0, 5 })
        for (const int type : { 0, 43 })
        {
            SCOPED_TRACE ("slot " + juce::String (slot) + " type " + juce::String (type));
            loadModel (window, slot, type);
            const auto items = itemsOf (panelOf (window, slot).buildPedalMenu());

            // The fixed entries around the categories are the slot header and Empty before them,
            // then a separator and the two moves after them. An assertion, because the indexing
            // below relies on this size.
            ASSERT_EQ (items.size(), 2 + categories.size() + 3);
            EXPECT_TRUE (items[0].isSectionHeader);
            EXPECT_EQ (items[0].text, "Slot " + juce::String (slot + 1));
            EXPECT_EQ (items[1].text, "Empty");
            EXPECT_EQ (items[1].isTicked, type == 0);

            int modelsListed = 0;

            for (size_t i = 0; i < categories.size(); ++i)
            {
                const auto& item = items[2 + i];
                EXPECT_EQ (item.text, categories[i]);
                ASSERT_NE (item.subMenu, nullptr);

                bool holdsCurrent = false;
                std::vector<int> ids;

                for (const auto& model : itemsOf (*item.subMenu))
                {
                    ++modelsListed;
                    holdsCurrent = holdsCurrent || model.isTicked;
                    EXPECT_EQ (model.isTicked, type == 43 && model.text == "Comp") << model.text;
                }

                // The tick on a category lets the current model be found without opening each
                // submenu, so it must agree with the ticks inside. With type 0 no category is
                // ticked and Empty carries the tick instead.
                EXPECT_EQ (item.isTicked, holdsCurrent);
                EXPECT_EQ (holdsCurrent, type == 43 && categories[i] == findPedalInfo (43)->category);
            }

            // The submenus together hold as many entries as the registry, so a model whose
            // category gets no submenu would show up here.
            EXPECT_EQ (modelsListed, (int) pedalRegistry().size());
            EXPECT_TRUE (items[2 + categories.size()].isSeparator);
            EXPECT_EQ (items[3 + categories.size()].text, "Move left");
            EXPECT_EQ (items[3 + categories.size()].isEnabled, slot > 0);
            EXPECT_EQ (items[4 + categories.size()].text, "Move right");
            EXPECT_EQ (items[4 + categories.size()].isEnabled, slot < 5);
        }
}

TEST_F (SlotPanelTest, AModelChosenInTheShownMenuTakesItsDefaultMixInOneStep)
{
    BoardWindow window;
    Mouse mouse (window);
    auto& panel = panelOf (window, 2);
    // Sets the mix of slot 2, index 30, to a value unlike Room's default of 0.3, so that the
    // choice has something to replace and the undo something to bring back.
    automate (window.processor, 2 * 12 + 6, 0.8f);
    clearHistory (window.processor);

    mouse.click (mouse.at (panel.nameButton, 40.0f, 12.0f));
    auto* reverbs = findShownMenuItem (window, "Reverb");
    ASSERT_NE (reverbs, nullptr);
    // Opens the submenu through its accessibility action, so the test depends on no hover delay;
    // the pending messages then have to run before its items can be looked up.
    reverbs->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::showMenu);
    pumpPending();

    auto* room = findShownMenuItem (window, "Room");
    ASSERT_NE (room, nullptr);
    clickShownMenuItem (mouse, *room);
    // The choice takes effect through the message loop, so the test waits for type 54 to arrive at
    // index 24, slot 2's type.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return juce::roundToInt (raw (window.processor, 24)) == 54; }));

    EXPECT_FLOAT_EQ (raw (window.processor, 24 + 6), findPedalInfo (54)->defaultMix);
    EXPECT_FLOAT_EQ (findPedalInfo (54)->defaultMix, 0.3f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel.nameButton.getButtonText() == "Room"; }));

    // Type and mix must come back together: two separate steps would leave the slot empty with
    // Room's mix, or the reverse.
    EXPECT_TRUE (undoesInOneStep (window.processor));
    EXPECT_EQ (raw (window.processor, 24), 0.0f);
    EXPECT_FLOAT_EQ (raw (window.processor, 24 + 6), 0.8f);
}

TEST_F (SlotPanelTest, MoveRightSwapsTheSlotsWithTheirNamesAndRangesInOneStep)
{
    BoardWindow window;
    auto& processor = window.processor;
    loadModel (window, 0, 1);
    loadModel (window, 1, 43);
    processor.slotPresetNames[0] = "First";
    processor.slotPresetNames[1] = "Second";
    // Ties a depth to parameter 2, the drive of slot 0. When the pedal moves right, the depth has
    // to follow it to 12 + 2 = 14 and leave 0 behind, or it would act on the pedal that took its
    // place.
    processor.setDepth (1, 2, 0.4f);
    clearHistory (processor);

    // Picks the entry by its text from a menu that is built but not shown, so the results can be
    // read straight away.
    ASSERT_TRUE (choose (panelOf (window, 0).buildPedalMenu(), "Move right"));

    EXPECT_EQ (raw (processor, 0), 43.0f);
    EXPECT_EQ (raw (processor, 12), 1.0f);
    EXPECT_EQ (processor.slotPresetNames[0], "Second");
    EXPECT_EQ (processor.slotPresetNames[1], "First");
    EXPECT_FLOAT_EQ (processor.getDepth (1, 12 + 2), 0.4f);
    EXPECT_FLOAT_EQ (processor.getDepth (1, 2), 0.0f);

    EXPECT_TRUE (undoesInOneStep (processor));
    EXPECT_EQ (raw (processor, 0), 1.0f);
    EXPECT_FLOAT_EQ (processor.getDepth (1, 2), 0.4f);
}

TEST_F (SlotPanelTest, PedalArrowsStepThroughTheListAndWrap)
{
    BoardWindow window;
    Mouse mouse (window);
    auto& panel = panelOf (window, 3);
    // Index 36 is 3 * 12, the pedal type of slot 3.
    const auto type = [&] { return juce::roundToInt (raw (window.processor, 36)); };
    const auto clickOn = [&] (juce::Component& button) {
        mouse.click (mouse.at (button, button.getLocalBounds().getCentre().toFloat()));
        mouse.wait (500);
    };

    // The slot starts empty, and stepping forward from there goes to the first model in the list.
    clickOn (panel.nextPedalButton);
    EXPECT_EQ (type(), 1);
    EXPECT_EQ (panel.nameButton.getButtonText(), "Rodent");

    clickOn (panel.previousPedalButton);
    // The arrows follow the list's own order, not the type numbers: before the first model comes
    // the last, which is type 10 although higher types exist. Empty is not a stop on the way
    // round.
    EXPECT_EQ (type(), 10);
    EXPECT_EQ (panel.nameButton.getButtonText(), "Filter");

    automate (window.processor, 36, 0.0f);
    panel.refresh();
    // Stepping back from an empty slot also goes to the last model, the same place as stepping
    // back from the first.
    clickOn (panel.previousPedalButton);
    EXPECT_EQ (type(), 10);

    // The wrap in the other direction, from the last model straight to the first.
    clickOn (panel.nextPedalButton);
    EXPECT_EQ (type(), 1);
}
} // namespace
