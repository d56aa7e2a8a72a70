/*
 * Builds the dialog overlays: two framed panels, two title captions, three alert icons and six
 * two-frame buttons. fullWindow wraps a draw callback in a Picture the size of the editor window,
 * so panels, titles and icons are painted at their final window coordinates. Every icon is centred
 * on iconCentre, and tick and cross return paths in those same coordinates for drawDisc to stroke.
 * Callbacks that letter text hold the Lettering by reference, so it must outlive the list.
 */
#include "tools/artgen/Layout.h"
#include "tools/artgen/Materials.h"
#include "tools/artgen/Picture.h"

namespace artgen
{
namespace
{
Picture fullWindow (const juce::String& file, std::function<void (juce::Graphics&, int)> draw)
{
    Picture p;
    p.file = file;
    p.width = layout::windowWidth;
    p.frameHeight = layout::windowHeight;
    p.draw = std::move (draw);
    return p;
}

/** A dark panel with a soft shadow, opaque over exactly the given rectangle. */
void drawPanel (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    juce::Path outline;
    outline.addRoundedRectangle (area, corner);
    // The shadow goes down before the face, so the gradient fill is painted over it inside the
    // outline.
    castShadow (g, outline, juce::Colours::black.withAlpha (0.8f), 7, { 0, 2 });

    juce::ColourGradient face (juce::Colour (0xff2b3238), 0.0f, area.getY(), juce::Colour (0xff15191c), 0.0f,
                               area.getBottom(), false);
    g.setGradientFill (face);
    g.fillPath (outline);

    juce::Path inner;
    // Inset by 1.5, with the corner reduced by 1.5 as well, the faint highlight ring stays
    // concentric with the outline; the dark stroke after it lines the outer edge.
    inner.addRoundedRectangle (area.reduced (1.5f), corner - 1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.strokePath (inner, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0xff05070a));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

/** Two-frame dialog button: up with light lettering, pressed with dim lettering. */
Picture dialogButton (const Lettering& text, const juce::String& file, const juce::String& caption)
{
    Picture p;
    p.file = file;
    p.width = 132;
    p.frameHeight = 51;
    p.frames = 2;
    p.draw = [&text, caption] (juce::Graphics& g, int frame)
    {
        const bool pressed = frame == 1;
        const auto cap = juce::Rectangle<float> (5.0f, 7.0f, 122.0f, 36.0f).translated (0.0f, pressed ? 1.0f : 0.0f);
        drawKeyCap (g, cap, 6.0f, pressed);
        g.setColour (pressed ? juce::Colour (0xff8c9296) : juce::Colour (0xfff4f1e8));
        // The cap is 36 high from y 7, so its centre is 25 (26 when pressed); a baseline 5 below
        // that, with 10-pixel capitals, puts the caps from 20 to 30, centred on the key.
        g.fillPath (text.centred (caption, cap.getCentreX(), cap.getCentreY() + 5.0f, 10.0f, 1.2f));
    };
    return p;
}

/** The icon overlays are drawn in a 325 x 454 layer around (162, 134). */
const juce::Point<float> iconCentre { 162.0f, 134.0f };

void drawWarning (juce::Graphics& g)
{
    const auto c = iconCentre;
    juce::Path triangle;
    // The apex is 19 above the centre and the base 17 below and 42 wide; the corners are rounded
    // after the shape is built.
    triangle.addTriangle (c.x, c.y - 19.0f, c.x + 21.0f, c.y + 17.0f, c.x - 21.0f, c.y + 17.0f);
    triangle = triangle.createPathWithRoundedCorners (4.0f);
    castShadow (g, triangle, juce::Colours::black.withAlpha (0.7f), 4, { 0, 2 });
    juce::ColourGradient fill (juce::Colour (0xffffe066), c.x, c.y - 19.0f, juce::Colour (0xffe8a311), c.x, c.y + 17.0f, false);
    g.setGradientFill (fill);
    g.fillPath (triangle);
    g.setColour (juce::Colour (0xff7a5200));
    g.strokePath (triangle, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0xff2a1e00));
    juce::Path mark;
    // The bar runs from 9 above the centre to 6 below, and the dot from 8.5 to 13.5 below, leaving
    // a 2.5-pixel gap.
    mark.addRoundedRectangle (c.x - 2.2f, c.y - 9.0f, 4.4f, 15.0f, 2.0f);
    mark.addEllipse (c.x - 2.5f, c.y + 8.5f, 5.0f, 5.0f);
    g.fillPath (mark);
}

void drawDisc (juce::Graphics& g, juce::Colour light, juce::Colour dark, const juce::Path& symbol)
{
    const auto c = iconCentre;
    juce::Path disc;
    disc.addEllipse (c.x - 19.0f, c.y - 19.0f, 38.0f, 38.0f);
    castShadow (g, disc, juce::Colours::black.withAlpha (0.7f), 4, { 0, 2 });
    // The radial gradient is centred up and left of the disc's middle, so the disc is lightest
    // toward the upper left.
    juce::ColourGradient fill (light, c.x - 6.0f, c.y - 12.0f, dark, c.x + 10.0f, c.y + 19.0f, true);
    g.setGradientFill (fill);
    g.fillPath (disc);
    g.setColour (dark.darker (0.6f));
    g.strokePath (disc, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::white);
    // The symbol is stroked, not filled, so this 4.2-pixel rounded stroke gives tick and cross
    // their weight.
    g.strokePath (symbol, juce::PathStrokeType (4.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Path tick()
{
    const auto c = iconCentre;
    juce::Path p;
    p.startNewSubPath (c.x - 9.0f, c.y + 0.5f);
    p.lineTo (c.x - 2.5f, c.y + 7.5f);
    p.lineTo (c.x + 9.5f, c.y - 7.0f);
    return p;
}

juce::Path cross()
{
    const auto c = iconCentre;
    juce::Path p;
    p.startNewSubPath (c.x - 7.5f, c.y - 7.5f);
    p.lineTo (c.x + 7.5f, c.y + 7.5f);
    // A second sub-path keeps the two strokes apart, so no segment joins the end of one to the
    // start of the other.
    p.startNewSubPath (c.x + 7.5f, c.y - 7.5f);
    p.lineTo (c.x - 7.5f, c.y + 7.5f);
    return p;
}

Picture title (const Lettering& text, const juce::String& file, const juce::String& words)
{
    return fullWindow (file, [&text, words] (juce::Graphics& g, int)
    {
        // capitals from y 22 to y 36
        g.setColour (palette::legend);
        g.fillPath (text.centred (words, layout::windowWidth * 0.5f, 36.0f, 14.0f, 2.5f));
    });
}
} // namespace

void addDialogPictures (PictureList& pictures, const Lettering& text)
{
    pictures.push_back (fullWindow ("dialog_panel.png", [] (juce::Graphics& g, int)
    {
        // opaque from x 7 to 317 and y 88 to 365
        drawPanel (g, { 7.0f, 88.0f, 311.0f, 278.0f }, 8.0f);
    }));
    pictures.push_back (fullWindow ("browser_panel.png", [] (juce::Graphics& g, int)
    {
        // opaque from x 7 to 317 and y 9 to 444, rule at y 49 to 51
        drawPanel (g, { 7.0f, 9.0f, 311.0f, 436.0f }, 8.0f);
        // A 2-pixel dark line over a 1-pixel light one reads as a groove under the browser header;
        // x 9 to 316 keeps it inside the panel's inner highlight, which lies at 8.5 and 316.5.
        g.setColour (juce::Colour (0xff07090b));
        g.fillRect (9, 49, 307, 2);
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.fillRect (9, 51, 307, 1);
    }));
    pictures.push_back (title (text, "title_save_as.png", "SAVE AS"));
    pictures.push_back (title (text, "title_load.png", "LOAD"));
    pictures.push_back (fullWindow ("alert_warning.png", [] (juce::Graphics& g, int) { drawWarning (g); }));
    pictures.push_back (fullWindow ("alert_success.png", [] (juce::Graphics& g, int)
    { drawDisc (g, juce::Colour (0xff6fdc6a), juce::Colour (0xff1f8a2c), tick()); }));
    pictures.push_back (fullWindow ("alert_error.png", [] (juce::Graphics& g, int)
    { drawDisc (g, juce::Colour (0xffff7a6b), juce::Colour (0xffb3161a), cross()); }));
    pictures.push_back (dialogButton (text, "dialog_ok.png", "OK"));
    pictures.push_back (dialogButton (text, "dialog_cancel.png", "CANCEL"));
    pictures.push_back (dialogButton (text, "dialog_save.png", "SAVE"));
    pictures.push_back (dialogButton (text, "dialog_new_folder.png", "NEW FOLDER"));
    pictures.push_back (dialogButton (text, "dialog_download.png", "DOWNLOAD"));
    pictures.push_back (dialogButton (text, "dialog_overwrite.png", "OVERWRITE"));
}
} // namespace artgen
