#include "tools/windowhost/FocusFallWatch.h"

#include <X11/Xlib.h>

#include <poll.h>

FocusFallWatch::FocusFallWatch() : thread ([this] { run(); })
{
    // the watch counts from the moment the root window's focus events are selected
    while (! watching.load() && ! stop.load())
        std::this_thread::yield();
}

FocusFallWatch::~FocusFallWatch()
{
    stop = true;
    thread.join();
}

void FocusFallWatch::run()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        stop = true;
        return;
    }

    XSelectInput (display, DefaultRootWindow (display), FocusChangeMask);
    XSync (display, False);
    watching = true;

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
    XCloseDisplay (display);
}
