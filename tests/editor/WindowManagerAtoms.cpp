// A bare virtual display has no window-manager atoms until some client creates them (a
// window manager normally does), and JUCE only looks them up. Create them before main and
// keep this connection open for the whole run, since the display forgets its atoms when
// its last client leaves.

#include "tools/WindowManagerAtomNames.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
struct WindowManagerAtoms
{
    Display* display = nullptr;

    WindowManagerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr || (display = XOpenDisplay (nullptr)) == nullptr)
            return;

        for (const auto* name : windowManagerAtomNames)
            XInternAtom (display, name, False);

        XSync (display, False);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
