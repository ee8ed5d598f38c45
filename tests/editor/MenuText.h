#pragma once

#include "BoardTestHarness.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace editortest
{
// A built menu as lines of text, so a test can compare it with a table: "# header",
// "---" for a separator, "> name" for a submenu, and items with " [x]" when ticked and
// " (off)" when disabled.
inline std::vector<std::string> menuText (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::String line;

        if (item.isSectionHeader)
            line = "# " + item.text;
        else if (item.isSeparator)
            line = "---";
        else
            line = (item.subMenu != nullptr ? "> " : "") + item.text;

        if (item.isTicked)
            line << " [x]";

        if (! item.isEnabled && ! item.isSeparator && ! item.isSectionHeader)
            line << " (off)";

        lines.push_back (line.toStdString());
    }

    return lines;
}

// The item or submenu of that text, or null.
inline const juce::PopupMenu::Item* findMenuItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();

    return nullptr;
}

// Runs the action of the item of that text; false when there is none.
inline bool runMenuItem (const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findMenuItem (menu, text);

    if (item == nullptr || item->action == nullptr)
        return false;

    item->action();
    return true;
}
} // namespace editortest

namespace editortest
{
// The open menu windows inside a component (menus shown with it as their parent), the
// first opened first.
inline juce::Array<juce::Component*> openMenuWindows (juce::Component& parent)
{
    juce::Array<juce::Component*> windows;

    for (auto* child : parent.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            windows.add (child);

    return windows;
}

// The item of an open menu whose accessible title is the text, or null.
inline juce::Component* openMenuItem (juce::Component& parent, const juce::String& text)
{
    for (auto* window : openMenuWindows (parent))
        for (auto* item : window->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                return item;

    return nullptr;
}
} // namespace editortest

namespace boardtest
{
// Waits until a menu has opened in the editor.
inline bool waitForMenus (BoardWindow& window, int count = 1)
{
    return pumpMessagesUntil ([&] { return editortest::openMenuWindows (*window.editor).size() >= count; });
}

// Clicks an open menu's item as a user does: points at it, waits until the menu has
// highlighted it and no longer ignores a release as the end of the click that opened it
// (JUCE ignores releases for 250 ms), then presses and releases. False when the menu has
// no such item.
inline bool clickMenuItem (BoardWindow& window, MouseDriver& mouse, const juce::String& text)
{
    auto* item = editortest::openMenuItem (*window.editor, text);

    if (item == nullptr)
        return false;

    const juce::Component::SafePointer<juce::Component> safeItem (item);
    const auto point = mouse.at (*item, item->getLocalBounds().getCentre().toFloat());
    const auto pointedAt = juce::Time::getMillisecondCounter();
    mouse.move (point);
    pumpMessagesUntil ([&]
                       {
                           auto* handler = safeItem != nullptr ? safeItem->getAccessibilityHandler() : nullptr;
                           return handler != nullptr && handler->hasFocus (false)
                                  && juce::Time::getMillisecondCounter() > pointedAt + 300;
                       });
    mouse.press (point);
    mouse.release (point);
    return true;
}
} // namespace boardtest
