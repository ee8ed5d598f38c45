// Xlib reads the events the server has sent while it waits for the reply to a request (JUCE
// asks where the pointer is and which window has the focus on many mouse events) and keeps
// them in its own queue. JUCE reads events when the connection's socket has data, so those
// already queued wait until the server sends something more: a window's first focus event
// could wait through the setup of a case and arrive in the middle of its first click, taking
// the keyboard focus from the pressed button or an open field. An event sent to ourselves
// wakes JUCE's reader, which then takes every queued event in order.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

#include <chrono>

namespace juce
{
extern ::Window juce_messageWindowHandle;
}

namespace boardtest
{
void dispatchQueuedXEvents()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr || juce::juce_messageWindowHandle == 0)
        return;

    const auto queued = [display]
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        return XEventsQueued (display, QueuedAlready) > 0;
    };

    if (! queued())
        return;

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XEvent wake {};
        wake.xclient.type = ClientMessage;
        wake.xclient.display = display;
        wake.xclient.window = juce::juce_messageWindowHandle;
        wake.xclient.message_type = XInternAtom (display, "ZEMBLOR_TEST_WAKE", False);
        wake.xclient.format = 32;
        XSendEvent (display, juce::juce_messageWindowHandle, False, NoEventMask, &wake);
        XFlush (display);
    }

    // The reader empties the queue once the wake-up event reaches the socket.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);

    while (queued() && std::chrono::steady_clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue (true);
}
} // namespace boardtest
