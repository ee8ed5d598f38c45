#include "DisplayWait.h"

#include <iostream>
#include <utility>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <dlfcn.h>
#endif

namespace trov
{
namespace
{
bool isPast (juce::uint32 deadline)
{
    return static_cast<juce::int32> (juce::Time::getMillisecondCounter() - deadline) >= 0;
}

#if JUCE_LINUX || JUCE_BSD
// JUCE connects to the X server once, when its desktop is first asked for, and when the
// server does not take the connection then (one started moments earlier, on a busy machine)
// it keeps no display for the rest of the run. So connect here first, retrying, until the
// server answers; JUCE's own connection then finds it ready.
juce::String waitForXServer (juce::uint32 deadline)
{
    // JUCE loads Xlib at run time too; the library stays loaded for it.
    auto* xlib = dlopen ("libX11.so.6", RTLD_LOCAL | RTLD_NOW);

    if (xlib == nullptr)
        xlib = dlopen ("libX11.so", RTLD_LOCAL | RTLD_NOW);

    if (xlib == nullptr)
        return "the X11 library (libX11.so.6) is not installed";

    const auto initThreads = reinterpret_cast<decltype (&XInitThreads)> (dlsym (xlib, "XInitThreads"));
    const auto openDisplay = reinterpret_cast<decltype (&XOpenDisplay)> (dlsym (xlib, "XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<decltype (&XCloseDisplay)> (dlsym (xlib, "XCloseDisplay"));

    if (initThreads == nullptr || openDisplay == nullptr || closeDisplay == nullptr)
        return "the X11 library (libX11.so.6) lacks XOpenDisplay";

    // Xlib wants this before any other of its calls in a program with threads.
    initThreads();

    // The display JUCE will connect to.
    auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

    if (name.isEmpty())
        name = ":0.0";

    for (auto waitingNoted = false;; )
    {
        if (auto* display = openDisplay (name.toRawUTF8()))
        {
            closeDisplay (display);
            return {};
        }

        if (isPast (deadline))
            return "could not connect to the X display \"" + name + "\"";

        if (! std::exchange (waitingNoted, true))
            std::cerr << "Zemblor: waiting for the X display \"" << name << "\"" << std::endl;

        juce::Thread::sleep (100);
    }
}
#endif
} // namespace

juce::String waitForPrimaryDisplay (juce::RelativeTime limit)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (limit.inMilliseconds());

   #if JUCE_LINUX || JUCE_BSD
    if (auto problem = waitForXServer (deadline); problem.isNotEmpty())
        return problem;
   #endif

    // The desktop hands its display list out read-only; the list itself is not const and
    // asks the system again on refresh().
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

    for (;;)
    {
        if (displays.getPrimaryDisplay() != nullptr)
            return {};

        if (isPast (deadline))
            return "the system reports no display";

        juce::Thread::sleep (100);
        displays.refresh();
    }
}
} // namespace trov
