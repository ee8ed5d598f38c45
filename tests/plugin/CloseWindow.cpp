// Runs a program, waits for its viewable top-level window with the given title, asks it to
// close the way a window manager's close button does (a WM_DELETE_WINDOW message) and
// waits for the program to exit.
// Usage: zemblor_close_window <title> <timeout seconds> <program> [arguments...]
// Exit 0 when the program showed its window and then exited with status 0, 1 otherwise,
// 2 without a display.
//
// The connection to the display stays open for the whole run: a bare virtual display has
// no window-manager atoms until a client creates them, it forgets them whenever its last
// client leaves, and programs only announce the close protocol when the atoms exist.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Windows come and go while the tree is walked (the program makes and drops windows of its
// own as it starts); a request on one that has just gone fails with BadWindow, which Xlib's
// default handler answers by ending this tool and leaving the program running.
int ignoreVanishedWindows (Display*, XErrorEvent*)
{
    return 0;
}

std::string textProperty (Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string text;

    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining, &data) == Success
        && data != nullptr)
    {
        if (format == 8)
            text.assign (reinterpret_cast<const char*> (data), count);

        XFree (data);
    }

    return text;
}

std::string windowTitle (Display* display, Window window)
{
    const auto title = textProperty (display, window, XInternAtom (display, "_NET_WM_NAME", False));
    return title.empty() ? textProperty (display, window, XA_WM_NAME) : title;
}

bool isViewable (Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable
           && attributes.width > 1 && attributes.height > 1;
}

Window findWindow (Display* display, Window parent, const std::string& title, int depth)
{
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (! XQueryTree (display, parent, &root, &parentOut, &children, &count))
        return 0;

    Window found = 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
        if (windowTitle (display, children[i]) == title && isViewable (display, children[i]))
            found = children[i];

    for (unsigned int i = 0; i < count && found == 0 && depth < 3; ++i)
        found = findWindow (display, children[i], title, depth + 1);

    if (children != nullptr)
        XFree (children);

    return found;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: %s <title> <timeout seconds> <program> [arguments...]\n", argv[0]);
        return 2;
    }

    const std::string title = argv[1];
    const auto timeout = std::chrono::milliseconds ((long) (std::atof (argv[2]) * 1000.0));

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 2;
    }

    XSetErrorHandler (ignoreVanishedWindows);

    for (const char* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING" })
        XInternAtom (display, name, False);

    XSync (display, False);

    pid_t child = 0;

    if (posix_spawn (&child, argv[3], nullptr, nullptr, argv + 3, environ) != 0)
    {
        std::fprintf (stderr, "could not start %s\n", argv[3]);
        return 1;
    }

    auto stopChild = [&]
    {
        kill (child, SIGKILL);
        waitpid (child, nullptr, 0);
        XCloseDisplay (display);
        return 1;
    };

    auto deadline = std::chrono::steady_clock::now() + timeout;
    Window window = 0;

    while ((window = findWindow (display, DefaultRootWindow (display), title, 0)) == 0)
    {
        int status = 0;

        if (waitpid (child, &status, WNOHANG) == child)
        {
            std::fprintf (stderr, "the program ended before it showed a window \"%s\"\n", title.c_str());
            XCloseDisplay (display);
            return 1;
        }

        if (std::chrono::steady_clock::now() > deadline)
        {
            std::fprintf (stderr, "no viewable window \"%s\"\n", title.c_str());
            return stopChild();
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    // Let the program settle before asking it to quit.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    std::printf ("asked window 0x%lx to close\n", (unsigned long) window);

    deadline = std::chrono::steady_clock::now() + timeout;

    for (;;)
    {
        int status = 0;

        if (waitpid (child, &status, WNOHANG) == child)
        {
            XCloseDisplay (display);

            if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
                return 0;

            std::fprintf (stderr, "the program ended badly (status 0x%x)\n", (unsigned) status);
            return 1;
        }

        if (std::chrono::steady_clock::now() > deadline)
        {
            std::fprintf (stderr, "the program did not quit when its window was closed\n");
            return stopChild();
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
}
