/*
 * Checks the board's small controls one at a time: the footswitch, the text toggles, the
 * oversampling box, the tooltips and label styling, and the typed value entry. Controls are built
 * against the window's processor and placed in its editor, then worked by mouse or keys, and the
 * result is read from the raw parameter values and the undo count. Menus and the closing of an
 * entry go through the message loop, so those tests pump messages before they look. Some tests
 * also lay out snapshots in a row and write them as a screenshot for viewing by eye.
 */
#include "BoardTestHarness.h"

#include "editor/Palette.h"
#include "processor/ParamSpecs.h"
#include "ui/controls/BoardControlTooltip.h"
#include "ui/controls/ChoiceBox.h"
#include "ui/controls/ControlHelpers.h"
#include "ui/controls/Footswitch.h"
#include "ui/controls/ToggleText.h"
#include "ui/controls/ValueEntry.h"

namespace
{
using namespace boardtest;
namespace ParamIndex = trov::ParamIndex;
using trov::ui::ValueEntry;

// The footswitch's place inside a slot panel, moved by the slot's origin because the control is
// placed straight on the board here. The two rectangles below are already in board coordinates.
const juce::Rectangle<int> footswitchBounds = juce::Rectangle<int> (60, 242, 76, 96) + BoardWindow::slotOrigin;
const juce::Rectangle<int> limiterBounds { 1046, 553, 78, 26 };
const juce::Rectangle<int> choiceBounds { 1120, 11, 64, 28 };

class SwitchesTest : public BoardTest
{
protected:
    // Reads the value in the parameter's own units, not scaled to 0..1, so a choice reads as its
    // item index, for example 3 for the fourth item. The index must not be negative, as the cast
    // would turn it into a huge one.
    float raw (BoardWindow& window, int index) { return window.processor.rawValues[(size_t) index]->load(); }
};

// A component that owns an entry holder, as the knobs and panels do.
struct EntryOwner : juce::Component
{
    // Passed by reference to showValueEntry, which puts each new entry here. As a member it is
    // destroyed before the Component base, so the entry goes while its parent is still a valid
    // component.
    std::unique_ptr<ValueEntry> entry;
};

// Paints a row of snapshots, for one screenshot of several states.
struct Sheet : juce::Component
{
    // Works out the size afresh from all images, each followed by 8 px. Three 76 by 96 footswitch
    // snapshots, for example, give 3 * 84 = 252 by 96.
    void add (const juce::Image& image)
    {
        images.push_back (image);
        int width = 0, height = 0;

        for (auto& i : images)
        {
            width += i.getWidth() + 8;
            height = std::max (height, i.getHeight());
        }

        setSize (width, height);
    }

    // Advances by the same 8 px as add does; if the two differed, the last image would be cut off
    // or the sheet left with a blank end.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (trov::ui::palette::panelFill);
        int x = 0;

        for (auto& image : images)
        {
            g.drawImageAt (image, x, 0);
            x += image.getWidth() + 8;
        }
    }

    std::vector<juce::Image> images;
};
} // namespace

// Index 72 is the first one after the six slots of twelve, so lower ones belong to slots and get
// just the parameter's name. Indices out of range still give a name: -3 that of the first
// parameter and 500 that of the last macro, not the macros' long text.
TEST (BoardControlTooltip, BoardControlsHaveTheirTextsAndOthersTheirNames)
{
    const std::pair<int, const char*> cases[] = {
        { 6, "Slot 1 Mix" },
        { -3, "Slot 1 Pedal" },
        { 72, "Input: the level going into the first slot. Turn it up to drive the pedals harder" },
        { 73, "Output: the level leaving the board, after Mix" },
        { 78, "Oversampling for the whole board: higher means less aliasing from the distortion, more CPU and a little "
              "more latency (reported to the host). Not automatable" },
        { 81, "Morph: slides every control assigned to it from where its knob stands (A) to the other end of its range "
              "(B). Set A here and Set B here take the two ends from the board as it sounds; Assign shows and changes "
              "the ranges" },
        { 85, "A macro: one knob that moves every control assigned to it, each over its own range, on top of where that "
              "control's knob stands. The + beside it shows and changes the ranges; click the name to change it" },
        { 500, "Macro 8" },
    };

    for (const auto& [index, text] : cases)
        EXPECT_EQ (boardControlTooltip (index), juce::String (text)) << index;

    // Every board control has a text of its own, all different but the macros'.
    juce::StringArray texts;
    // A repeated text is not added, so eleven entries for the eleven indices 72 to 82 mean that
    // all differ. Index 82 is the first macro and stands for all of them here.
    for (int index = 72; index <= 82; ++index)
        texts.addIfNotAlreadyThere (boardControlTooltip (index));
    EXPECT_EQ (texts.size(), 11);
    // The other seven macros share the first one's text word for word.
    for (int index = 83; index <= 89; ++index)
        EXPECT_EQ (boardControlTooltip (index), boardControlTooltip (82));
}

TEST (StyleLabel, SetsTheLookAndLetsClicksThrough)
{
    juce::Label label;
    juce::Component child;
    label.addChildComponent (child);

    // The colour is passed as an int holding ARGB; the cast is needed because a value with full
    // alpha does not fit in a signed int.
    styleLabel (label, 13.0f, (int) 0xff112233, juce::Justification::centredRight);

    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff112233));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredRight);

    // Both start as true, the opposite of what is expected, so the call has to write them for the
    // test to pass.
    bool takesClicks = true, childrenTake = true;
    label.getInterceptsMouseClicks (takesClicks, childrenTake);
    EXPECT_FALSE (takesClicks);
    EXPECT_FALSE (childrenTake);
}

TEST_F (SwitchesTest, ClicksToggleAsOneStepEach)
{
    // One kind of button with the parameter it toggles. A factory is used because the button needs
    // the processor of a window that does not exist until its case runs.
    struct Case
    {
        const char* name;
        int index;
        std::function<std::unique_ptr<juce::Button> (ZemblorAudioProcessor&)> make;
        juce::Rectangle<int> bounds;
    };

    const Case cases[] = {
        { "footswitch", ParamIndex::slotOn, [] (auto& p) { return std::make_unique<trov::ui::Footswitch> (p, ParamIndex::slotOn); }, footswitchBounds },
        { "limiter", ParamIndex::limiter, [] (auto& p) { return std::make_unique<trov::ui::ToggleText> (p, ParamIndex::limiter, "Limiter"); }, limiterBounds },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new window for each case, so the undo count at the end covers this button's clicks
        // alone. It is declared before the button and therefore outlives it, as the button works
        // on the window's processor.
        BoardWindow window;
        MouseDriver mouse (window);
        auto button = c.make (window.processor);
        window.place (*button, c.bounds);
        EXPECT_EQ (button->getTitle(), juce::String (trov::paramSpecAt (c.index).name));

        // The two parameters need not start in the same position, so the expectation is relative:
        // a start of 1 must become 0 and then 1 again.
        const float start = raw (window, c.index);
        mouse.click (mouse.at (*button, button->getLocalBounds().getCentre().toFloat()));
        EXPECT_EQ (raw (window, c.index), 1.0f - start);
        EXPECT_EQ (button->getToggleState(), raw (window, c.index) > 0.5f);

        // Long enough that the second click is not taken as the other half of a double click.
        mouse.wait (1000);
        mouse.click (mouse.at (*button, button->getLocalBounds().getCentre().toFloat()));
        EXPECT_EQ (raw (window, c.index), start);
        // Undoing everything takes two steps, one for each click, even though the second click
        // brought the value back to where it began.
        EXPECT_EQ (window.undoAll(), 2);
    }
}

TEST_F (SwitchesTest, FootswitchLedShowsThePedalColourOnlyWhenOnWithAPedal)
{
    BoardWindow window;
    trov::ui::Footswitch footswitch (window.processor, ParamIndex::slotOn);
    window.place (footswitch, footswitchBounds);
    const auto pedalColour = juce::Colour (0xff3399ff);
    // Takes a new snapshot at each call, so it sees the current state without waiting for a
    // repaint. The point is halfway across the 76 px width and close to the top, where the LED is.
    const auto ledAt = [&] { return footswitch.createComponentSnapshot (footswitch.getLocalBounds()).getPixelAt (38, 9); };

    Sheet sheet;

    window.processor.setParameterValue (ParamIndex::slotOn, 1.0f);
    // The second argument says whether the slot holds a pedal. The lit LED shows the colour
    // brightened by 0.3, not the colour as given.
    footswitch.setPedalColour ((int) pedalColour.getARGB(), true);
    EXPECT_TRUE (closeColour (ledAt(), pedalColour.brighter (0.3f))) << ledAt().toDisplayString (true);
    sheet.add (footswitch.createComponentSnapshot (footswitch.getLocalBounds()));

    window.processor.setParameterValue (ParamIndex::slotOn, 0.0f);
    // Switched off, the LED is dark although a pedal colour is still set, and the button follows
    // the parameter without any message being pumped.
    EXPECT_TRUE (closeColour (ledAt(), trov::ui::palette::trackFill)) << ledAt().toDisplayString (true);
    sheet.add (footswitch.createComponentSnapshot (footswitch.getLocalBounds()));

    // On without a pedal: the LED stays dark.
    window.processor.setParameterValue (ParamIndex::slotOn, 1.0f);
    footswitch.setPedalColour ((int) pedalColour.getARGB(), false);
    EXPECT_TRUE (closeColour (ledAt(), trov::ui::palette::trackFill));

    // Pressed, with a pedal: the cap shrinks.
    footswitch.setPedalColour ((int) pedalColour.getARGB(), true);
    // Sets the pressed look directly instead of by a mouse press, so no click results and the
    // parameter stays on for the third snapshot.
    footswitch.setState (juce::Button::buttonDown);
    sheet.add (footswitch.createComponentSnapshot (footswitch.getLocalBounds()));
    footswitch.setState (juce::Button::buttonNormal);

    writeScreenshot (sheet, "controls-footswitch", 2.0f);
}

TEST_F (SwitchesTest, ChoiceBoxPopupStepsOversamplingAndOpensInsideTheEditor)
{
    for (const float scale : { 0.6f, 1.6f })
    {
        SCOPED_TRACE (scale);
        BoardWindow window (scale);
        KeyDriver keys (window);
        MouseDriver mouse (window);
        trov::ui::ChoiceBox box (window.processor);
        window.place (box, choiceBounds);

        EXPECT_EQ (box.getTitle(), "Oversampling");
        EXPECT_EQ (box.getNumItems(), 4);
        EXPECT_EQ (box.getItemText (3), "8x");
        EXPECT_EQ (box.getTooltip(), boardControlTooltip (ParamIndex::oversampling));
        // The raw value is the item index: 2 is the third of four items. Asserted because the Down
        // key below is expected to go from here to 3, the last item.
        ASSERT_EQ (raw (window, ParamIndex::oversampling), 2.0f); // 4x

        // The menu becomes a child of the editor when it opens, so one child more than this count
        // is the sign that it is showing.
        const int children = window.editor->getNumChildComponents();
        mouse.click (mouse.at (box, 30, 14));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return window.editor->getNumChildComponents() == children + 1; }));

        // The menu is a child of the editor, inside it.
        auto* menu = window.editor->getChildComponent (window.editor->getNumChildComponents() - 1);
        EXPECT_TRUE (window.editor->getLocalBounds().contains (menu->getBoundsInParent()));

        // Typed keys reach the open menu.
        keys.press (juce::KeyPress::downKey);
        keys.returnKey();
        // Down moves from the current item 2 to item 3 and Return takes it. The menu reports its
        // result through the message loop, hence the wait.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return raw (window, ParamIndex::oversampling) == 3.0f; }));
        EXPECT_EQ (window.undoAll(), 1);
        // Clears away any menu still open before the box and the window are destroyed at the end
        // of this pass.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpPending();
    }
}

TEST_F (SwitchesTest, TogglesAndChoiceScreenshot)
{
    BoardWindow window;
    trov::ui::ToggleText limiter (window.processor, ParamIndex::limiter, "Limiter");
    trov::ui::ToggleText dcBlock (window.processor, ParamIndex::dcBlock, "DC Block");
    trov::ui::ChoiceBox box (window.processor);
    window.place (dcBlock, { 960, 553, 78, 26 });
    window.place (limiter, limiterBounds);
    window.place (box, choiceBounds);

    // Both toggles get the same colours for their on state, a green at 217 / 255, about 85 percent
    // opacity, so the screenshot differs between them by state and not by styling.
    for (auto* toggle : { &limiter, &dcBlock })
    {
        toggle->setColour (juce::TextButton::buttonOnColourId, trov::ui::palette::green.withAlpha ((juce::uint8) 217));
        toggle->setColour (juce::TextButton::textColourOnId, trov::ui::palette::textOnAccent);
    }

    // One off and one on, so the sheet shows both looks. The toggle states are read right after
    // this with no pumping, so the controls must follow a parameter change at once.
    window.processor.setParameterValue (ParamIndex::dcBlock, 0.0f);
    window.processor.setParameterValue (ParamIndex::limiter, 1.0f);
    EXPECT_FALSE (dcBlock.getToggleState());
    EXPECT_TRUE (limiter.getToggleState());
    EXPECT_EQ (box.getText(), "4x");

    Sheet sheet;
    sheet.add (dcBlock.createComponentSnapshot (dcBlock.getLocalBounds()));
    sheet.add (limiter.createComponentSnapshot (limiter.getLocalBounds()));
    sheet.add (box.createComponentSnapshot (box.getLocalBounds()));
    writeScreenshot (sheet, "controls-toggles-choice", 2.0f);
}

TEST_F (SwitchesTest, MenusOpenedWithTheHelperAreChildrenOfTheEditor)
{
    BoardWindow window (0.6f);
    juce::TextButton target ("target");
    window.place (target, { 1192, 11, 70, 28 });

    // The helper finds the editor from the target's parents, so the target has to be placed in the
    // window before the options are made.
    const auto options = popupMenuOptionsFor (target);
    EXPECT_EQ (options.getTargetComponent(), &target);
    EXPECT_EQ (options.getParentComponent(), window.editor.get());

    const int children = window.editor->getNumChildComponents();
    juce::PopupMenu menu;
    menu.addItem ("One", [] {});
    menu.addItem ("Two", [] {});
    menu.showMenuAsync (options);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window.editor->getNumChildComponents() == children + 1; }));
    // Even at scale 0.6 the menu must fit within the editor, since a child component is clipped at
    // its parent's edge.
    auto* shown = window.editor->getChildComponent (window.editor->getNumChildComponents() - 1);
    EXPECT_TRUE (window.editor->getLocalBounds().contains (shown->getBoundsInParent()));
    juce::PopupMenu::dismissAllActiveMenus();
    pumpPending();

    // Outside any editor there is no parent.
    juce::TextButton loose;
    // With no parent component JUCE opens the menu as a window on the desktop instead.
    EXPECT_EQ (popupMenuOptionsFor (loose).getParentComponent(), nullptr);
}

TEST_F (SwitchesTest, ValueEntryCloseDeletesOnlyItsOwnEntry)
{
    BoardWindow window;
    KeyDriver keys (window);
    EntryOwner owner;
    window.place (owner, { 100, 100, 200, 60 });
    juce::StringArray committed;
    const auto commit = [&] (const juce::String& text) { committed.add (text); };

    // A second entry on the same holder deletes the first at once.
    showValueEntry (owner.entry, owner, { 0, 0, 80, 16 }, "first", commit);
    // A SafePointer turns null when its component is deleted, so the test can ask about the old
    // entry without touching freed memory.
    juce::Component::SafePointer<ValueEntry> first (owner.entry.get());
    showValueEntry (owner.entry, owner, { 0, 20, 80, 16 }, "second", commit);
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (owner.getNumChildComponents(), 1);
    EXPECT_EQ (owner.entry->getText(), "second");
    // The argument false leaves out child components: the entry itself must hold the focus, ready
    // for typing.
    EXPECT_TRUE (owner.entry->hasKeyboardFocus (false));

    // Return, then at once a new entry, before the posted close runs: the new one stays.
    // TextEditor runs onReturnKey from a posted message, and the message loop of this
    // platform runs every queued message in one go, so the callback is called here as
    // that message does.
    owner.entry->onReturnKey();
    EXPECT_EQ (committed, juce::StringArray ("second"));
    EXPECT_NE (owner.entry, nullptr) << "deleted from the posted close, not inside Return";
    showValueEntry (owner.entry, owner, { 0, 40, 80, 16 }, "third", commit);
    juce::Component::SafePointer<ValueEntry> third (owner.entry.get());
    // Now the close posted for the second entry runs. It must notice that its entry is gone and
    // leave the holder alone; closing whatever the holder has would delete the third entry while
    // the user types in it.
    pumpPending();
    EXPECT_NE (third.getComponent(), nullptr);
    EXPECT_EQ (owner.entry.get(), third.getComponent());

    // Escape closes without a commit.
    keys.escape();
    pumpPending();
    EXPECT_EQ (owner.entry, nullptr);
    // Just "second" was committed: being replaced, as the first entry was, and Escape, as with the
    // third, both drop the text.
    EXPECT_EQ (committed.size(), 1);
}

// The owner is held by a pointer so that it can be destroyed between Return and the posted close,
// as happens when a panel goes away with an entry open.
TEST_F (SwitchesTest, ValueEntryOwnerGoneBeforeThePostedClose)
{
    BoardWindow window;
    auto owner = std::make_unique<EntryOwner>();
    window.place (*owner, { 100, 100, 200, 60 });
    int commits = 0;

    showValueEntry (owner->entry, *owner, { 0, 0, 80, 16 }, "text", [&] (const juce::String&) { ++commits; });
    owner->entry->onReturnKey(); // as the entry's posted Return message does
    EXPECT_EQ (commits, 1);

    owner = nullptr; // deletes the entry with its holder; the posted close finds nothing
    // The close must not reach for the holder, which was freed with its owner, and the count of 1
    // shows that it does not commit a second time.
    pumpPending();
    EXPECT_EQ (commits, 1);
}
