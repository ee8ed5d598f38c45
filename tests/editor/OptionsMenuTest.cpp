// The editor's options menu in a real window: sizes, tooltips, colours and the maker's site.

#include "BoardTestHarness.h"
#include "MenuText.h"

#include "editor/ExternalOpener.h"
#include "editor/ZemblorContent.h"

using namespace boardtest;
using editortest::menuText;

namespace
{
// These tests change two process-wide things, the opener for external targets and the tooltip
// flag. The fixture restores both so that later tests do not inherit them.
class OptionsMenuTest : public BoardTest
{
protected:
    void TearDown() override
    {
        trov::ui::externalOpener() = savedOpener;
        juce::PopupMenu::dismissAllActiveMenus();
        // Lets the dismissed menus finish closing before the base class takes its own things down.
        pumpPending();
        trov::tooltipsEnabled = true;
        BoardTest::TearDown();
    }

    // The result points into the menu passed in and is valid only as long as that menu lives, so
    // callers keep the menu in a local variable. It is null if there is no "Size" item or it has
    // no submenu.
    static const juce::PopupMenu* sizeMenu (const juce::PopupMenu& menu)
    {
        const auto* size = editortest::findMenuItem (menu, "Size");
        return size != nullptr ? size->subMenu.get() : nullptr;
    }

    // Initialised when the fixture object is made, before a test body can install its own opener.
    std::function<void (const trov::ui::ExternalTarget&)> savedOpener = trov::ui::externalOpener();
};

// A failed ASSERT here leaves only this helper, not the test that called it.
void openOptions (BoardWindow& window, MouseDriver& mouse)
{
    auto& content = static_cast<ZemblorContent&> (window.board());
    mouse.click (mouse.at (content.optionsButton, 35, 14));
    ASSERT_TRUE (waitForMenus (window));
}
} // namespace

TEST_F (OptionsMenuTest, TheMenuNamesTheVersionAndTicksTheSizeWithinOnePercent)
{
    BoardWindow window;
    const auto website = ZemblorAudioProcessorEditor::companyWebsite();

    EXPECT_EQ (menuText (window.editor->buildOptionsMenu()),
               (std::vector<std::string> { "# Zemblor 1.0.0", "> Size", "Tooltips [x]", "Colours...", "---",
                                           juce::URL (website).getDomain().toStdString() }));
    EXPECT_FALSE (juce::URL (website).getDomain().isEmpty());

    struct Case { float scale; const char* ticked; };
    // 0.994 is 0.6 points from 100 % and still ticks it. 1.07 is 7 points from 100 % and 8 from
    // 115 %, so no line may end in "[x]".
    for (const auto& c : { Case { 0.994f, "100 % [x]" }, Case { 1.15f, "115 % [x]" }, Case { 1.07f, nullptr } })
    {
        SCOPED_TRACE (c.scale);
        window.processor.uiScale = c.scale;
        const auto menu = window.editor->buildOptionsMenu();
        ASSERT_NE (sizeMenu (menu), nullptr);
        const auto sizes = menuText (*sizeMenu (menu));
        EXPECT_EQ (sizes.size(), 6u);
        // Counting the ticks as well as finding the expected line rules out a second size being
        // ticked.
        const auto ticked = std::count_if (sizes.begin(), sizes.end(), [] (const auto& line) { return line.ends_with ("[x]"); });
        EXPECT_EQ (ticked, c.ticked != nullptr ? 1 : 0);
        if (c.ticked != nullptr)
            EXPECT_NE (std::find (sizes.begin(), sizes.end(), c.ticked), sizes.end());
    }
}

TEST_F (OptionsMenuTest, ChoosingASizeWithTheKeysResizesTheWindow)
{
    BoardWindow window;
    MouseDriver mouse (window);
    KeyDriver keys (window);
    openOptions (window, mouse);

    // Down to "Size", Right into it, then down to 130 %.
    keys.press (juce::KeyPress::downKey);
    keys.press (juce::KeyPress::rightKey);
    // Two menu windows have to be open, the menu and its submenu, before the next keys can go to
    // the sizes.
    ASSERT_TRUE (waitForMenus (window, 2));
    writeScreenshot (*window.editor, "options-menu-size");

    // Right has already selected the first size, so four presses of Down reach index 4, the line
    // checked as "130 % [x]" at the end.
    for (int i = 0; i < 4; ++i)
        keys.press (juce::KeyPress::downKey);
    keys.returnKey();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window.editor->getWidth() == 1661; }));
    EXPECT_EQ (window.editor->getHeight(), 806);

    const auto menu = window.editor->buildOptionsMenu();
    const auto sizes = menuText (*sizeMenu (menu));
    EXPECT_EQ (sizes[4], "130 % [x]");
}

TEST_F (OptionsMenuTest, TooltipsTwiceLeaveTheFlagAndTheFileAsTheyWereInEveryOpenEditor)
{
    // The three starting states are no stored value, off and on. A missing value counts as on.
    for (const auto* stored : { (const char*) nullptr, "0", "1" })
    {
        SCOPED_TRACE (stored == nullptr ? "absent" : stored);
        // The preference must be in place before the windows are made, because the flag is
        // expected to match it as soon as they are open.
        editortest::preferencesFile().deleteFile();
        if (stored != nullptr)
            storePreference ("tooltips", stored);

        BoardWindow first, second;
        const bool before = trov::tooltipsEnabled.load();
        EXPECT_EQ (before, stored == nullptr || juce::String (stored) == "1");
        // The item is chosen in the first editor but the tooltip window is looked for in the
        // second, so the change has to reach editors that did not make it.
        const auto hasTooltips = [&] { return second.editor->tooltipWindow != nullptr; };
        EXPECT_EQ (hasTooltips(), before);

        ASSERT_TRUE (editortest::runMenuItem (first.editor->buildOptionsMenu(), "Tooltips"));
        EXPECT_EQ (trov::tooltipsEnabled.load(), ! before);
        EXPECT_EQ (openPreferences()->getBoolValue ("tooltips", true), ! before);
        // The flag and the file change at once, while the other editor follows only as messages
        // are handled.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return hasTooltips() == ! before; }));

        ASSERT_TRUE (editortest::runMenuItem (first.editor->buildOptionsMenu(), "Tooltips"));
        EXPECT_EQ (trov::tooltipsEnabled.load(), before);
        EXPECT_EQ (openPreferences()->getBoolValue ("tooltips", true), before);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return hasTooltips() == before; }));
    }
}

TEST_F (OptionsMenuTest, ColoursShowsThePanelInFrontAndTheWebItemOpensTheSite)
{
    BoardWindow window;
    auto& content = static_cast<ZemblorContent&> (window.board());
    MouseDriver mouse (window);
    KeyDriver keys (window);

    openOptions (window, mouse);
    ASSERT_TRUE (clickMenuItem (window, mouse, "Colours..."));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content.colourPanel.isVisible(); }));
    // JUCE paints children in order, so the last child is the one in front.
    EXPECT_EQ (content.getChildren().getLast(), &content.colourPanel);
    EXPECT_TRUE (keys.escape());
    EXPECT_FALSE (content.colourPanel.isVisible());

    std::vector<trov::ui::ExternalTarget> opened;
    // Records the target instead of opening a browser. The lambda refers to the local vector, so
    // it must not outlive this test; TearDown puts the saved opener back.
    trov::ui::externalOpener() = [&opened] (const trov::ui::ExternalTarget& target) { opened.push_back (target); };
    const auto website = ZemblorAudioProcessorEditor::companyWebsite();
    openOptions (window, mouse);
    // The item shows only the domain, but the target opened must be the complete address.
    ASSERT_TRUE (clickMenuItem (window, mouse, juce::URL (website).getDomain()));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! opened.empty(); }));
    EXPECT_EQ (opened[0].kind, trov::ui::ExternalTarget::Kind::webPage);
    EXPECT_EQ (opened[0].location, website);
}
