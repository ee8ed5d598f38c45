// JUCE leaves X error handling to the host outside a standalone program, and Xlib's
// default handler ends the process. Tests running in parallel share one virtual display,
// and a window of another test process can vanish while JUCE walks the window tree
// (BadWindow): report X errors and carry on, as a host does. Installed before main.

#include <X11/Xlib.h>

#include <cstdio>

namespace
{
int reportAndContinue (Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d on request %d (ignored)\n", (int) event->error_code, (int) event->request_code);
    return 0;
}

const auto previousHandler = XSetErrorHandler (reportAndContinue);
} // namespace
