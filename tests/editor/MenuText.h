#pragma once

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
