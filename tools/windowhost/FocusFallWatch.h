#pragma once

#include <atomic>
#include <thread>

struct _XDisplay;

// Counts the times the X input focus falls back to the root window: a window that held the focus
// went away (X reverts the focus to its parent, the root for a top-level window). A window manager
// then hands the focus to a window of its choosing, which for a plug-in's window inside a host is
// the host's frame. Watched on a connection and thread of its own, from construction on.
class FocusFallWatch
{
public:
    FocusFallWatch();
    ~FocusFallWatch();

    int falls() const { return count.load(); }

private:
    void run();

    _XDisplay* display = nullptr;
    std::atomic<bool> stop { false };
    std::atomic<int> count { 0 };
    std::thread thread;
};
