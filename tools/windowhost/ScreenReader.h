#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// What is on the X screen, read straight from the server (no window manager, no compositor
// under Xvfb: the root window shows exactly what every window drew). One reader per thread.
class ScreenReader
{
public:
    ScreenReader();
    ~ScreenReader();

    // The pixels of an area of the screen, as an RGB image; an empty image if it cannot be read.
    juce::Image capture (juce::Rectangle<int> screenArea);

    // The screen bounds of the mapped top-level windows, except those whose area contains `exclude`:
    // a plug-in's popup menu is a window of its own beside the host's window.
    juce::Array<juce::Rectangle<int>> otherTopLevelWindows (juce::Rectangle<int> exclude);

    // Where the X input focus is, seen from a host window: "plugin" on a window inside it (the
    // plug-in's own, embedded window), "host" on the host window itself, else "elsewhere".
    juce::String inputFocusFrom (unsigned long hostWindow);

    // Whether the window is viewable with its top-left corner at that point of the screen: a
    // window manager maps a window into its frame and may move it after it first shows.
    bool isViewableAt (unsigned long window, juce::Point<int> screenPosition);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
