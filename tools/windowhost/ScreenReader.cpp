/*
 * Reads the X server directly: each reader opens its own display connection in the constructor and
 * closes it in the destructor. Every query calls XSync first, so the server has handled all
 * requests sent on this connection before the answer is read. When the display could not be
 * opened, each method returns its empty answer: an empty image, an empty list, "elsewhere" or
 * false.
 */
#include "tools/windowhost/ScreenReader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct ScreenReader::Connection
{
    ::Display* display = nullptr;
};

ScreenReader::ScreenReader() : connection (std::make_unique<Connection>())
{
    connection->display = XOpenDisplay (nullptr);
}

ScreenReader::~ScreenReader()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

juce::Image ScreenReader::capture (juce::Rectangle<int> area)
{
    auto* d = connection->display;
    if (d == nullptr || area.isEmpty())
        return {};

    XSync (d, False);
    // XGetImage returns null when the area cannot be read, for example when it reaches past the
    // screen.
    auto* xImage = XGetImage (d, DefaultRootWindow (d), area.getX(), area.getY(),
                              (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (xImage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7 of the
                // pixel value.
                const auto p = XGetPixel (xImage, x, y);
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff),
                                                           (juce::uint8) ((p >> 8) & 0xff),
                                                           (juce::uint8) (p & 0xff)));
            }
    }
    // Destroyed only after every pixel has been copied into the JUCE image.
    XDestroyImage (xImage);
    return image;
}

juce::Array<juce::Rectangle<int>> ScreenReader::otherTopLevelWindows (juce::Rectangle<int> exclude)
{
    juce::Array<juce::Rectangle<int>> found;
    auto* d = connection->display;
    if (d == nullptr)
        return found;

    XSync (d, False);
    ::Window root = 0, parent = 0;
    ::Window* kids = nullptr;
    unsigned int count = 0;
    // XQueryTree lists children from the bottom of the stacking order to the top, so the last
    // entry found is the topmost window.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &kids, &count) == 0)
        return found;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes (d, kids[i], &a) == 0 || a.map_state != IsViewable)
            continue;

        const juce::Rectangle<int> bounds (a.x, a.y, a.width, a.height);
        // Sizes of 1 pixel or less are skipped, and so is any window that contains exclude, such
        // as the host's own window.
        if (bounds.getWidth() <= 1 || bounds.getHeight() <= 1 || bounds.contains (exclude))
            continue;
        found.add (bounds);
    }

    if (kids != nullptr)
        XFree (kids);
    return found;
}

juce::String ScreenReader::inputFocusFrom (unsigned long hostWindow)
{
    auto* d = connection->display;
    if (d == nullptr)
        return "elsewhere";

    XSync (d, False);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus (d, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return "elsewhere";
    if (focus == hostWindow)
        return "host";

    // up from the focused window: inside the host window if its ancestors reach it
    for (auto w = focus; w != 0 && w != DefaultRootWindow (d);)
    {
        ::Window root = 0, parent = 0;
        ::Window* kids = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, w, &root, &parent, &kids, &count) == 0)
            break;
        if (kids != nullptr)
            XFree (kids);
        if (parent == hostWindow)
            return "plugin";
        w = parent;
    }
    return "elsewhere";
}

bool ScreenReader::isViewableAt (unsigned long window, juce::Point<int> screenPosition)
{
    auto* d = connection->display;
    if (d == nullptr || window == 0)
        return false;

    XSync (d, False);
    XWindowAttributes a;
    if (XGetWindowAttributes (d, window, &a) == 0 || a.map_state != IsViewable)
        return false;

    int x = 0, y = 0;
    ::Window child = 0;
    // The window's own origin is translated into root coordinates and must equal the position
    // exactly; a frame offset of even one pixel gives false.
    return XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child) != 0
        && juce::Point<int> (x, y) == screenPosition;
}
