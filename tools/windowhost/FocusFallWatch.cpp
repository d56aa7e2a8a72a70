#include "tools/windowhost/FocusFallWatch.h"

#include <X11/Xlib.h>

#include <poll.h>

FocusFallWatch::FocusFallWatch() : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    // the count starts once the server has taken the selection; from then on only the thread
    // uses the connection
    XSelectInput (display, DefaultRootWindow (display), FocusChangeMask);
    XSync (display, False);
    thread = std::thread ([this] { run(); });
}

FocusFallWatch::~FocusFallWatch()
{
    stop = true;
    if (thread.joinable())
        thread.join();
    if (display != nullptr)
        XCloseDisplay (display);
}

void FocusFallWatch::run()
{
    pollfd fd { ConnectionNumber (display), POLLIN, 0 };
    while (! stop.load())
    {
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            // the focus came to the root window itself from a window below it
            if (event.type == FocusIn && event.xfocus.window == DefaultRootWindow (display)
                && event.xfocus.detail == NotifyInferior)
                ++count;
        }
        poll (&fd, 1, 50);
    }
}
