/*
 * Reads the plug-in window's pixels back against compiled-in pictures. Each picture is decoded
 * once into a shared cache. A widget's expected look is one frame of its filmstrip drawn over the
 * matching patch of the background, and the screen is scored against it as the mean absolute
 * difference per colour channel. read tries every frame of a widget's one or two strips and keeps
 * the closest. The dialog and button checks compare fixed patches against a threshold, and
 * nearestText compares the width of dark text with the framework drawing each candidate.
 */
#include "tools/windowhost/ExpectedWindow.h"

#include "QT2914Pictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace ExpectedWindow
{
// decoded once each (the message thread and the screen watcher both read them)
juce::Image picture (const char* resourceName)
{
    static juce::CriticalSection lock;
    static std::map<juce::String, juce::Image> decoded;
    const juce::ScopedLock sl (lock);

    // operator[] inserts an empty image for a new name. A name that is absent or fails to decode
    // stays invalid, so every later call tries to load it again.
    auto& image = decoded[resourceName];
    if (! image.isValid())
    {
        int size = 0;
        // size is only meaningful when a non-null pointer comes back; otherwise the image stays
        // invalid and callers get an empty image.
        if (const auto* data = QT2914Pictures::getNamedResource (resourceName, size))
            image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
    return image;
}

namespace
{
juce::Image background()
{
    return picture ("background_png");
}
} // namespace

juce::Image composite (const Widget& w, const juce::Image& strip, int k)
{
    // The true argument clears the image first, so any area not covered by the background starts
    // out black rather than holding undefined pixels.
    juce::Image image (juce::Image::RGB, w.bounds.getWidth(), w.bounds.getHeight(), true);
    juce::Graphics g (image);
    g.drawImageAt (background().getClippedImage (w.bounds), 0, 0);
    // Frames are stacked top to bottom in equal rows: a strip 182 pixels high with 2 frames gives
    // 91-pixel frames, and frame 1 starts at row 91.
    const auto frameHeight = strip.getHeight() / w.frames;
    g.drawImage (strip, 0, 0, w.bounds.getWidth(), w.bounds.getHeight(),
                 0, k * frameHeight, strip.getWidth(), frameHeight, false);
    return image;
}

double difference (const juce::Image& a, const juce::Image& b)
{
    // 1.0e9 is also Reading's starting difference, so with read's strict comparison a mismatched
    // size never becomes the best match.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return 1.0e9;

    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                 + std::abs (p.getBlue() - q.getBlue());
        }
    // The result lies between 0 and 255: in a 10x10 image, one pixel off by 255 in all three
    // channels gives 765 / 300 = 2.55.
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

const Widget* find (const juce::String& name)
{
    for (const auto& w : widgets)
        if (name == w.name)
            return &w;
    return nullptr;
}

int frameForValue (const Widget& w, float value)
{
    // 101 frames map a value linearly: 0.374 rounds to frame 37. Six frames give 0.6 * 5 = 3.
    if (w.frames == 101)
        return juce::roundToInt (value * 100.0f);
    if (w.frames == 6)
        return juce::roundToInt (value * 5.0f);
    // All remaining strips are two-state: at 0.5 and above is on, so 0.5 shows frame 1, or frame 2
    // for the 4-frame footswitch.
    const bool on = value >= 0.5f;
    if (w.frames == 4)
        return on ? 2 : 0; // LED lit or dark, switch up
    return on ? 1 : 0;
}

Reading read (const Widget& w, const juce::Image& windowPixels)
{
    Reading best;
    // An invisible hot spot keeps the defaults: strip 0, frame -1, difference 1.0e9.
    if (w.picture == nullptr)
        return best;

    // The copy detaches the clipped patch from the window image, so it is a separate image of
    // exactly the widget's size.
    const auto shown = windowPixels.getClippedImage (w.bounds).createCopy();
    int stripIndex = 0;
    // stripIndex advances even past a null name, so strip 1 is only ever reported for altPicture.
    for (const auto* name : { w.picture, w.altPicture })
    {
        if (name != nullptr)
        {
            const auto strip = picture (name);
            for (int k = 0; k < w.frames; ++k)
            {
                const auto d = difference (shown, composite (w, strip, k));
                // The strict comparison means a tie keeps the earlier strip and the lower frame.
                if (d < best.difference)
                {
                    best.strip = stripIndex;
                    best.frame = k;
                    best.difference = d;
                }
            }
        }
        ++stripIndex;
    }
    return best;
}

namespace
{
// how far a patch of the screen may be from the picture it shows (mean per channel, of 255)
constexpr double samePixels = 3.0;

// The patch uses the same window coordinates in both images. The picture is converted to RGB so
// both sides have the same format as the captured screen.
bool showsPatch (const juce::Image& windowPixels, const char* pictureName, juce::Rectangle<int> patch)
{
    return difference (windowPixels.getClippedImage (patch).createCopy(),
                       picture (pictureName).getClippedImage (patch).createCopy().convertedToFormat (juce::Image::RGB))
           < samePixels;
}
} // namespace

juce::String shownDialog (const juce::Image& windowPixels)
{
    // patches of each dialog's own picture that nothing is drawn over: the about box's top, the
    // message panel's left edge beside the text, the browser's margin between title and list
    if (showsPatch (windowPixels, "about_png", { 0, 0, 325, 100 }))
        return "about";
    // The checks run in order and the first match wins, so a window whose top matches the about
    // picture is reported as about even if another patch would match too.
    if (showsPatch (windowPixels, "dialog_panel_png", { 18, 110, 12, 24 }))
        return "alert";
    if (showsPatch (windowPixels, "browser_panel_png", { 14, 39, 16, 8 }))
        return "browser";
    return "none";
}

namespace
{
// whether the screen shows a dialog button's up frame over its panel picture
bool showsButton (const juce::Image& windowPixels, const char* panelPicture, const char* buttonPicture,
                  juce::Rectangle<int> bounds)
{
    // The expected patch is the panel with the top half of the button strip drawn over it, which
    // is the button's up frame.
    juce::Image expected (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.drawImageAt (picture (panelPicture).getClippedImage (bounds), 0, 0);
        const auto strip = picture (buttonPicture);
        g.drawImage (strip, 0, 0, bounds.getWidth(), bounds.getHeight(), 0, 0, strip.getWidth(), strip.getHeight() / 2, false);
    }
    return difference (windowPixels.getClippedImage (bounds).createCopy(), expected) < samePixels;
}
} // namespace

bool showsOffered (const juce::Image& windowPixels, const char* buttonPicture, juce::Rectangle<int> bounds)
{
    return showsButton (windowPixels, "browser_panel_png", buttonPicture, bounds);
}

juce::String shownAlertButtons (const juce::Image& windowPixels)
{
    // where the message box puts its buttons: OK in the middle alone, or OK and CANCEL side by side
    if (showsButton (windowPixels, "dialog_panel_png", "dialog_ok_png", { 97, 307, 132, 51 }))
        return "ok";
    // The single centred OK is tried first; "ok cancel" needs both side-by-side buttons to match.
    if (showsButton (windowPixels, "dialog_panel_png", "dialog_ok_png", { 16, 307, 132, 51 })
        && showsButton (windowPixels, "dialog_panel_png", "dialog_cancel_png", { 179, 307, 132, 51 }))
        return "ok cancel";
    return "none";
}

int inkWidth (const juce::Image& windowPixels, juce::Rectangle<int> area)
{
    // ink: a pixel clearly darker than the background picture at the same place (the field's own
    // dark border is not ink)
    const auto back = background();
    // left starts past the right edge and right starts before the left edge, so an area with no
    // ink leaves right < left and returns 0. Ink in columns 100 and 140 gives 41.
    int left = area.getRight(), right = area.getX() - 1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (back.getPixelAt (x, y).getPerceivedBrightness() - windowPixels.getPixelAt (x, y).getPerceivedBrightness() > 0.3f)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }
    return right < left ? 0 : right - left + 1;
}

juce::String nearestText (const juce::Image& windowPixels, const Widget& label, const juce::StringArray& candidates,
                          juce::String& widths)
{
    // The background is indexed with window coordinates, so windowPixels must be a capture of the
    // whole window starting at its corner.
    const auto shownWidth = inkWidth (windowPixels, label.bounds);
    widths = "shown " + juce::String (shownWidth);
    juce::String best;
    int bestDistance = std::numeric_limits<int>::max();

    for (const auto& text : candidates)
    {
        // Each candidate is drawn on a fresh copy of the background and measured with the same
        // inkWidth rule as the screen, so both widths count the same pixels.
        juce::Image drawn = background().createCopy();
        {
            // The inner scope ends the Graphics before drawn is measured, so the painting has
            // finished by then.
            juce::Label l ({}, text);
            l.setJustificationType (juce::Justification::centred);
            l.setColour (juce::Label::textColourId, juce::Colours::black);
            l.setBounds (label.bounds);
            juce::Graphics g (drawn);
            g.setOrigin (label.bounds.getPosition());
            l.paintEntireComponent (g, false);
        }
        const auto drawnWidth = inkWidth (drawn, label.bounds);
        widths << ", " << text << " " << drawnWidth;
        // Ties keep the earlier candidate. With no candidates, the result is empty and widths
        // holds only the shown width.
        const auto distance = std::abs (drawnWidth - shownWidth);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = text;
        }
    }
    return best;
}
} // namespace ExpectedWindow
