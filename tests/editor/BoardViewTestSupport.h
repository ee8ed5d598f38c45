#pragma once

// What the board view's tests share: the board of a window, parameters set as a host's
// automation sets them, the history cleared, and menus read as built or clicked as shown.

#include "BoardTestHarness.h"

#include "editor/ZemblorContent.h"
#include "processor/ZemblorAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace boardtest
{
inline ZemblorContent& boardOf (BoardWindow& window)
{
    return window.editor->content;
}

// Sets a parameter in real units as host automation does: no gesture, no undo step of its own.
inline void automate (ZemblorAudioProcessor& processor, int index, float value)
{
    auto* parameter = processor.paramObjects[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float raw (const ZemblorAudioProcessor& processor, int index)
{
    return processor.rawValues[(size_t) index]->load();
}

inline void clearHistory (ZemblorAudioProcessor& processor)
{
    processor.history->undoManager.clearUndoHistory();
}

// True when exactly one undo step was recorded: it undoes, and then nothing is left.
inline bool undoesInOneStep (ZemblorAudioProcessor& processor)
{
    return processor.undo() && ! processor.history->undoManager.canUndo();
}

// The items of a built menu at its top level, headers and separators included.
inline std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (it.getItem());

    return items;
}

inline std::optional<juce::PopupMenu::Item> itemNamed (const juce::PopupMenu& menu, const juce::String& text)
{
    for (auto& item : itemsOf (menu))
        if (item.text == text && ! item.isSectionHeader)
            return item;

    return std::nullopt;
}

// Runs the action of a built menu's item, as choosing it does.
inline bool choose (const juce::PopupMenu& menu, const juce::String& text)
{
    const auto item = itemNamed (menu, text);

    if (! item || ! item->action)
        return false;

    item->action();
    pumpPending();
    return true;
}

#if JUCE_WINDOWS
// Windows follows a window that moved under the pointer with mouse moves of its own, at the
// pointer, a little later (under Wine, as the X server's replies come in). Arriving during a
// drag, such a move would take the drag back to the pointer, so the tests let them come
// before a press: until no mouse event has come for a while.
inline void awaitNativeMovesOfAMovedWindow()
{
    struct EventClock : juce::MouseListener
    {
        void mouseMove (const juce::MouseEvent&) override { last = juce::Time::getMillisecondCounter(); }
        void mouseEnter (const juce::MouseEvent&) override { last = juce::Time::getMillisecondCounter(); }
        void mouseExit (const juce::MouseEvent&) override { last = juce::Time::getMillisecondCounter(); }
        juce::uint32 last = juce::Time::getMillisecondCounter();
    } clock;

    constexpr juce::uint32 quietMilliseconds = 150;
    juce::Desktop::getInstance().addGlobalMouseListener (&clock);
    pumpMessagesUntil ([&] { return juce::Time::getMillisecondCounter() > clock.last + quietMilliseconds; },
                       std::chrono::seconds (2));
    juce::Desktop::getInstance().removeGlobalMouseListener (&clock);
}
#else
// The X11 peer makes no mouse move of a window moving under a pointer at rest.
inline void awaitNativeMovesOfAMovedWindow() {}
#endif

// JUCE asks the system where the pointer is when it decides whether a held button is still
// under the mouse (on every drag, also on the moves JUCE makes up when a component under
// the mouse changes). The tests move their window, not the pointer (which the test
// processes on the one display share), so that the board point lies under the system
// pointer before a press.
inline bool placeUnderSystemPointer (BoardWindow& window, juce::Point<float> boardPoint)
{
    auto& editor = *window.editor;
    const auto pointer = juce::Desktop::getMousePosition();
    const auto point = [&] { return editor.localPointToGlobal (editor.getLocalPoint (&window.board(), boardPoint)).roundToInt(); };
    const bool moves = point() != pointer;

    if (moves)
        editor.setTopLeftPosition (editor.getScreenPosition() + (pointer - point()));

    const bool placed = pumpMessagesUntil (
        [&] { return point() == pointer && editor.getPeer()->getBounds().getPosition() == editor.getScreenPosition(); },
        std::chrono::seconds (2));
    pumpPending();

    if (moves)
        awaitNativeMovesOfAMovedWindow();

    return placed;
}

// The mouse driver, with each press made where the system pointer is.
class Mouse
{
public:
    explicit Mouse (BoardWindow& windowToDrive) : window (windowToDrive), driver (windowToDrive) {}

    using Button = MouseDriver::Button;

    void wait (int milliseconds) { driver.wait (milliseconds); }
    // Off to see the state right after an event, before timers or posted calls run.
    void pumpAfterEachEvent (bool pump) { driver.pumpAfterEachEvent = pump; }
    void move (juce::Point<float> p, juce::ModifierKeys keys = {}) { driver.move (p, keys); }
    void drag (juce::Point<float> p, juce::ModifierKeys keys = {}) { driver.drag (p, keys); }
    void release (juce::Point<float> p, juce::ModifierKeys keys = {}) { driver.release (p, keys); }

    void press (juce::Point<float> p, Button button = Button::left, juce::ModifierKeys keys = {})
    {
        EXPECT_TRUE (placeUnderSystemPointer (window, p));
        driver.move (p, keys);
        driver.press (p, button, keys);
    }

    void click (juce::Point<float> p, Button button = Button::left, juce::ModifierKeys keys = {})
    {
        press (p, button, keys);
        release (p, keys);
    }

    juce::Point<float> at (juce::Component& component, juce::Point<float> local) const { return driver.at (component, local); }
    juce::Point<float> at (juce::Component& component, float x, float y) const { return driver.at (component, x, y); }
    juce::Point<float> centreOf (juce::Component& component) const
    {
        return at (component, component.getLocalBounds().toFloat().getCentre());
    }

private:
    BoardWindow& window;
    MouseDriver driver;
};

// An item of a menu that is on screen, found by its text (through its accessibility title).
inline juce::Component* findShownMenuItem (juce::Component& root, const juce::String& text)
{
    for (auto* child : root.getChildren())
    {
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
            return child;

        if (auto* found = findShownMenuItem (*child, text))
            return found;
    }

    return nullptr;
}

inline juce::Component* findShownMenuItem (BoardWindow& window, const juce::String& text)
{
    if (auto* found = findShownMenuItem (*window.editor, text))
        return found;

    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* found = findShownMenuItem (*juce::Desktop::getInstance().getComponent (i), text))
            return found;

    return nullptr;
}

// Clicks an item of a shown menu as a user does: points at it, waits until the menu has
// highlighted it and no longer takes a release for the end of the click that opened it
// (JUCE: 250 ms), then presses and releases on it.
inline void clickShownMenuItem (Mouse& mouse, juce::Component& item)
{
    const juce::Component::SafePointer<juce::Component> safeItem (&item);
    const auto centre = mouse.centreOf (item);
    const auto pointedAt = juce::Time::getMillisecondCounter();
    mouse.move (centre);
    pumpMessagesUntil ([&] {
        auto* handler = safeItem != nullptr ? safeItem->getAccessibilityHandler() : nullptr;
        return handler != nullptr && handler->hasFocus (false) && juce::Time::getMillisecondCounter() > pointedAt + 300;
    });
    mouse.click (centre);
}

// Closes every open menu; true when one was open.
inline bool closeMenus()
{
    return juce::PopupMenu::dismissAllActiveMenus();
}
} // namespace boardtest
