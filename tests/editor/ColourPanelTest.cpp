/*
 * Checks the colour panel on its own, without an editor window around it. A pick on the selector
 * travels as an asynchronous change message into the shared palette, and reaches the preferences
 * file when the panel is hidden, or at once on a reset. Palette, change counter and file outlive a
 * single panel, so the fixture restores palette and file around each test, and the counter is
 * compared only with a value read just before the action.
 */
#include "EditorTestSupport.h"

#include "editor/ColourPanel.h"

namespace
{
using namespace trov::ui;

class ColourPanelTest : public editortest::CleanPreferences
{
protected:
    void SetUp() override
    {
        // The palette is reset before the panel exists, so its selector starts from the default
        // colours.
        CleanPreferences::SetUp();
        panel = std::make_unique<ColourPanel>();
        panel->setSize (600, 380);
    }

    void TearDown() override
    {
        panel.reset();
        CleanPreferences::TearDown();
    }

    // As the user does it: the selector announces the change asynchronously.
    void pickColour (juce::Colour colour)
    {
        panel->selector.setCurrentColour (colour, juce::sendNotification);
        editortest::pumpMessages (20);
    }

    std::unique_ptr<ColourPanel> panel;
};
} // namespace

TEST_F (ColourPanelTest, LaysOutItsControlsAtTheBoardSize)
{
    // The right edges meet at 580, 20 in from the 600 wide panel: 500 + 80 here, 220 + 360 for the
    // selector. Reset ends at 372 + 120 = 492, 8 short of Close.
    EXPECT_EQ (panel->closeButton.getBounds(), juce::Rectangle<int> (500, 338, 80, 28));
    EXPECT_EQ (panel->resetButton.getBounds(), juce::Rectangle<int> (372, 338, 120, 28));
    ASSERT_EQ (panel->targetButtons.size(), 2);
    EXPECT_EQ (panel->targetButtons[0]->getBounds(), juce::Rectangle<int> (20, 44, 160, 30));
    EXPECT_EQ (panel->targetButtons[1]->getBounds(), juce::Rectangle<int> (20, 84, 160, 30));
    EXPECT_EQ (panel->selector.getBounds(), juce::Rectangle<int> (220, 44, 360, 286));

    EXPECT_EQ (panel->targetButtons[0]->getButtonText(), "Background");
    EXPECT_EQ (panel->targetButtons[1]->getButtonText(), "Panels");
    EXPECT_EQ (panel->resetButton.getButtonText(), "Reset colours");
    EXPECT_EQ (panel->closeButton.getButtonText(), "Close");
    EXPECT_EQ (panel->closeButton.getTooltip(), "Close (Esc)");
}

TEST_F (ColourPanelTest, TheSelectorEditsTheChosenTargetAndTheIndexIsClamped)
{
    EXPECT_EQ (panel->target, 0);
    EXPECT_TRUE (panel->targetButtons[0]->getToggleState());
    EXPECT_EQ (panel->selector.getCurrentColour(), palette::background);

    // There are two targets, so 7 is clamped to 1, and -3 below to 0.
    panel->selectTarget (7);
    EXPECT_EQ (panel->target, 1);
    EXPECT_TRUE (panel->targetButtons[1]->getToggleState());
    EXPECT_FALSE (panel->targetButtons[0]->getToggleState());
    EXPECT_EQ (panel->selector.getCurrentColour(), palette::panel);
    EXPECT_FALSE (panel->coloursChanged); // showing a colour is no change

    const int before = paletteChangeCount.load();
    pickColour (juce::Colour (0xffd8dce2u));
    EXPECT_EQ (palette::panel.getARGB(), 0xffd8dce2u);
    EXPECT_EQ (palette::background, palette::defaultBackground);
    // A light panel colour takes the header 1 % towards black. The dark default goes the other
    // way: ff191d23 gives ff1a1e25 in the reset test.
    EXPECT_EQ (palette::headerFill, juce::Colour (0xffd8dce2u).interpolatedWith (juce::Colours::black, 0.01f));
    EXPECT_EQ (paletteChangeCount.load(), before + 1);
    EXPECT_TRUE (panel->coloursChanged);

    panel->selectTarget (-3);
    EXPECT_EQ (panel->target, 0);
    pickColour (juce::Colour (0xff405060u));
    EXPECT_EQ (palette::background.getARGB(), 0xff405060u);
    EXPECT_EQ (palette::panel.getARGB(), 0xffd8dce2u);
}

TEST_F (ColourPanelTest, HidingAfterAChangeSavesOnceAndHidingAgainWritesNothing)
{
    // A component starts hidden and JUCE reports only real changes of visibility, so without this
    // the later hide would trigger no save.
    panel->setVisible (true);
    pickColour (juce::Colour (0xff2a2a40u));
    EXPECT_FALSE (editortest::preferencesFile().exists()); // not before the panel is hidden

    panel->setVisible (false);
    EXPECT_EQ (storedPreference ("backgroundColour"), "ff2a2a40");
    // Both colours are written, including the one that was not edited.
    EXPECT_EQ (storedPreference ("panelColour"), "ff191d23");
    EXPECT_FALSE (panel->coloursChanged);

    // With the file gone, any further write would show up as a new file.
    ASSERT_TRUE (editortest::preferencesFile().deleteFile());
    panel->setVisible (true);
    panel->setVisible (false);
    EXPECT_FALSE (editortest::preferencesFile().exists());
}

TEST_F (ColourPanelTest, ShowingThePanelPicksUpAPaletteChangedElsewhere)
{
    panel->setVisible (true);
    panel->setVisible (false);
    // Only the palette is changed here, so the selector can learn of it only from the next show.
    recomputePalette (juce::Colour (0xff101820u), palette::panel); // another window
    panel->setVisible (true);
    EXPECT_EQ (panel->selector.getCurrentColour().getARGB(), 0xff101820u);
}

TEST_F (ColourPanelTest, ResetWithPanelsSelectedRestoresBothAndWritesAtOnce)
{
    panel->setVisible (true);
    panel->selectTarget (1);
    pickColour (juce::Colour (0xffeeeeeeu));
    panel->selectTarget (0);
    pickColour (juce::Colour (0xff303030u));
    // Both colours differ from the defaults by now, so a reset of the selected target alone would
    // fail below.
    panel->selectTarget (1);

    const int before = paletteChangeCount.load();
    panel->resetButton.onClick();

    EXPECT_EQ (palette::background, palette::defaultBackground);
    EXPECT_EQ (palette::panel, palette::defaultPanel);
    EXPECT_EQ (palette::headerFill.getARGB(), 0xff1a1e25u);
    EXPECT_EQ (paletteChangeCount.load(), before + 1);
    // The panel is still visible, so these values come from the click itself and not from a save
    // on hiding.
    EXPECT_EQ (storedPreference ("backgroundColour"), "ff13161b");
    EXPECT_EQ (storedPreference ("panelColour"), "ff191d23");
    EXPECT_EQ (panel->target, 1);
    EXPECT_EQ (panel->selector.getCurrentColour(), palette::defaultPanel);
}

TEST_F (ColourPanelTest, CloseCallsItsOwner)
{
    panel->closeButton.onClick(); // no owner yet: nothing happens

    int closed = 0;
    panel->onClose = [&] { ++closed; };
    panel->closeButton.onClick();
    EXPECT_EQ (closed, 1);
}
