#pragma once

// Board components driven as a user drives them: one processor and its editor in a real
// top-level window, the component under test placed on the board at its board bounds, and
// mouse and key events sent through the window's peer, so that JUCE decides the component
// under the mouse, click counts, focus and the order of the callbacks, and the editor's
// scaling applies.

#include "EditorTestSupport.h"

#include "editor/ZemblorAudioProcessorEditor.h"
#include "processor/ZemblorAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace boardtest
{
#if JUCE_LINUX || JUCE_BSD
// Runs the X events Xlib has already read but JUCE has not seen (QueuedXEvents.cpp).
void dispatchQueuedXEvents();
#else
inline void dispatchQueuedXEvents() {}
#endif

// Lets every message that is already queued run (posted calls, repaints, focus changes),
// and those that they post in turn, without waiting for time to pass.
inline void pumpPending()
{
    for (int round = 0; round < 4; ++round)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
            ;

        dispatchQueuedXEvents();
    }
}

using editortest::pumpMessages;
using editortest::pumpMessagesUntil;

// One processor with its editor in a real top-level window at the given scale, as a host
// shows it: without a native frame, as hosts embed it (JUCE counts a native frame into a
// top-level component's size limits, so a framed editor comes out smaller on Windows).
// A fresh one per case, so that the successful undo() calls count the steps.
struct BoardWindow
{
    explicit BoardWindow (float scale = 1.0f)
    {
        processor.uiScale = scale;
        editor.reset (static_cast<ZemblorAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->toFront (true);
        pumpMessagesUntil ([this] { return editor->isShowing() && editor->getPeer() != nullptr; });

       #if JUCE_LINUX || JUCE_BSD
        // When the window's first focus event arrives, JUCE gives the keyboard focus to the
        // editor again, taking it from a field a case may have opened by then (which closes
        // it). So no component has the focus until that event has come: the editor then
        // takes it, and only then does the case begin.
        juce::Component::unfocusAllComponents();
        pumpMessagesUntil ([this] { dispatchQueuedXEvents(); return editor->hasKeyboardFocus (true); }, std::chrono::seconds (2));
       #else
        // Windows activates the window and sends its focus while toFront runs.
        pumpMessagesUntil ([this] { return peer().isFocused(); }, std::chrono::seconds (2));
       #endif
        editor->grabKeyboardFocus();

        // The mouse is shared by the whole process: a case that closed its window with a
        // button held leaves it pressed. A move without buttons lets it go.
        juce::ModifierKeys::currentModifiers = {};
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 1.0f, 1.0f }, {},
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::Time::currentTimeMillis());
        pumpPending();
    }

    ~BoardWindow() { close(); }

    BoardWindow (const BoardWindow&) = delete;
    BoardWindow& operator= (const BoardWindow&) = delete;

    // Closes the window as a host does (the editor is deleted; the processor stays).
    void close()
    {
        if (editor != nullptr)
        {
            processor.editorBeingDeleted (editor.get());
            editor = nullptr;
        }
    }

    juce::Component& board() { return editor->content; }
    juce::ComponentPeer& peer() { return *editor->getPeer(); }

    // Puts a component on the board at its board bounds (slot controls: their place on the
    // slot panel plus slot 1's origin, slotOrigin).
    template <typename ComponentType>
    ComponentType& place (ComponentType& component, juce::Rectangle<int> boardBounds)
    {
        board().addAndMakeVisible (component);
        component.setBounds (boardBounds);
        return component;
    }

    // Undoes every step there is and returns how many there were.
    int undoAll()
    {
        int steps = 0;

        while (processor.undo())
            ++steps;

        return steps;
    }

    static inline const juce::Point<int> slotOrigin { 16, 62 };

    ZemblorAudioProcessor processor;
    std::unique_ptr<ZemblorAudioProcessorEditor> editor;
};

// Mouse events through the window's peer, at board coordinates (or in a component's own
// coordinates), with explicit buttons and modifiers and an event clock that moves forward
// by a step per event. Key modifiers are set in ModifierKeys::currentModifiers, as the X11
// peer does, so components that read them see the same as for real input.
class MouseDriver
{
public:
    explicit MouseDriver (BoardWindow& windowToDrive) : window (windowToDrive) {}

    enum class Button
    {
        left,
        right,
        middle
    };

    // Moves the event clock on, as if the user paused (the double-click timeout is 400 ms).
    void wait (int milliseconds) { time += milliseconds; }

    void move (juce::Point<float> boardPoint, juce::ModifierKeys keys = {}) { send (boardPoint, keys); }

    void press (juce::Point<float> boardPoint, Button button = Button::left, juce::ModifierKeys keys = {})
    {
        held = flagOf (button);
        send (boardPoint, keys);
    }

    // Moves with the pressed button still held.
    void drag (juce::Point<float> boardPoint, juce::ModifierKeys keys = {}) { send (boardPoint, keys); }

    void release (juce::Point<float> boardPoint, juce::ModifierKeys keys = {})
    {
        held = 0;
        send (boardPoint, keys);
    }

    void click (juce::Point<float> boardPoint, Button button = Button::left, juce::ModifierKeys keys = {})
    {
        press (boardPoint, button, keys);
        release (boardPoint, keys);
    }

    // Two clicks within the double-click time: JUCE then calls mouseDown, mouseUp,
    // mouseDown (two clicks), mouseUp and mouseDoubleClick.
    void doubleClick (juce::Point<float> boardPoint, juce::ModifierKeys keys = {})
    {
        click (boardPoint, Button::left, keys);
        click (boardPoint, Button::left, keys);
    }

    // A press, a drag through the points and a release at the last one.
    void dragAlong (std::initializer_list<juce::Point<float>> boardPoints, Button button = Button::left,
                    juce::ModifierKeys keys = {})
    {
        jassert (boardPoints.size() >= 2);
        auto point = boardPoints.begin();
        press (*point, button, keys);

        while (++point != boardPoints.end())
            drag (*point, keys);

        release (*(boardPoints.end() - 1), keys);
    }

    // A component's own point on the board.
    juce::Point<float> at (juce::Component& component, juce::Point<float> local) const
    {
        return window.board().getLocalPoint (&component, local);
    }

    juce::Point<float> at (juce::Component& component, float x, float y) const { return at (component, { x, y }); }

    // Milliseconds between events unless wait() says otherwise.
    int step = 10;
    // Off to send events faster than the message loop runs (posted calls wait).
    bool pumpAfterEachEvent = true;

private:
    static int flagOf (Button button)
    {
        switch (button)
        {
            case Button::right: return juce::ModifierKeys::rightButtonModifier;
            case Button::middle: return juce::ModifierKeys::middleButtonModifier;
            case Button::left: break;
        }

        return juce::ModifierKeys::leftButtonModifier;
    }

    void send (juce::Point<float> boardPoint, juce::ModifierKeys keys)
    {
        const auto mods = keys.withoutMouseButtons().withFlags (held);
        juce::ModifierKeys::currentModifiers = mods;

        time += step;
        const auto inPeer = window.editor->getLocalPoint (&window.board(), boardPoint);
        window.peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, time);

        if (pumpAfterEachEvent)
            pumpPending();
    }

    BoardWindow& window;
    int held = 0;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// Keys through the window's peer, so that they reach the focused component as typed keys do.
class KeyDriver
{
public:
    explicit KeyDriver (BoardWindow& windowToDrive) : window (windowToDrive) {}

    bool press (const juce::KeyPress& key)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons()
                                                   .withFlags (key.getModifiers().getRawFlags());
        const bool used = window.peer().handleKeyPress (key);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons();

        if (pumpAfterEachKey)
            pumpPending();

        return used;
    }

    bool press (int keyCode, juce::ModifierKeys mods = {}) { return press (juce::KeyPress (keyCode, mods, 0)); }

    // Types text one character at a time.
    void type (const juce::String& text)
    {
        for (auto character : text)
            press (juce::KeyPress ((int) character, {}, character));
    }

    bool returnKey() { return press (juce::KeyPress::returnKey); }
    bool escape() { return press (juce::KeyPress::escapeKey); }

    // Off to see the state right after a key, before the calls it posted have run.
    bool pumpAfterEachKey = true;

private:
    BoardWindow& window;
};

// What the host would see of one parameter: value changes and gestures.
struct ParameterWatch : juce::AudioProcessorParameter::Listener
{
    explicit ParameterWatch (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
    {
        parameter.addListener (this);
    }

    ~ParameterWatch() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++valueChanges; }

    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }

    juce::AudioProcessorParameter& parameter;
    int valueChanges = 0;
    int gestureBegins = 0;
    int gestureEnds = 0;
};

// The first child of the given class anywhere under parent, or null.
template <typename ComponentType>
ComponentType* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ComponentType*> (child))
            return found;

        if (auto* found = findChild<ComponentType> (*child))
            return found;
    }

    return nullptr;
}

// A snapshot of the component at its own size, written as name.png to the screenshot folder
// of the build, where a person looks at it.
using editortest::closeColour;
using editortest::writeScreenshot;

// The fixture of every board-component test: clean preferences and a display.
class BoardTest : public editortest::WindowTest
{
protected:
    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        pumpPending();
        CleanPreferences::TearDown();
    }
};

// A board test with a fresh window for each case. Fixtures that put components of their
// own on the board delete them before calling this TearDown.
class BoardWindowTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();

        if (! IsSkipped())
            window = std::make_unique<BoardWindow>();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        window = nullptr;
        BoardTest::TearDown();
    }

    ZemblorContent& content() { return window->editor->content; }
    ZemblorAudioProcessor& processor() { return window->processor; }
    int steps() const { return window->processor.history->recordedStepCount(); }

    std::unique_ptr<BoardWindow> window;
};
} // namespace boardtest
