// Creates the window-manager atoms on the display and holds them until the process is
// told to stop (SIGTERM or SIGINT), so programs started meanwhile on a bare virtual display
// can announce their window protocols. Prints "ready" once the atoms exist.

#include "WindowManagerAtomNames.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main()
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 2;
    }

    for (const auto* name : windowManagerAtomNames)
        XInternAtom (display, name, False);

    XSync (display, False);
    std::printf ("ready\n");
    std::fflush (stdout);

    std::signal (SIGTERM, [] (int) { _exit (0); });
    std::signal (SIGINT, [] (int) { _exit (0); });

    for (;;)
        pause();
}
