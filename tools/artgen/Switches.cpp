/*
 * Builds the filmstrip pictures of the switches: the top-bar keys, the A/B slide switch, both copy
 * keys, the footswitch and the two LED keys. Every builder goes through strip, which takes the
 * size from a layout rectangle, while its draw lambda works in frame-local coordinates and picks
 * the state from the frame index. Frame 0 is the key at rest or dark; later frames are pressed or
 * lit. Lambdas that use Lettering hold it by reference, so it must outlive the picture list.
 */
#include "tools/artgen/Layout.h"
#include "tools/artgen/Materials.h"
#include "tools/artgen/Picture.h"

namespace artgen
{
namespace
{
// Only the width and height of bounds are used. The rectangle's position on the window never
// enters the picture.
Picture strip (const juce::String& file, juce::Rectangle<int> bounds, int frames,
               std::function<void (juce::Graphics&, int)> draw)
{
    Picture p;
    p.file = file;
    p.width = bounds.getWidth();
    p.frameHeight = bounds.getHeight();
    p.frames = frames;
    p.draw = std::move (draw);
    return p;
}

// A pressed key moves down by this much: enough to see, little enough to stay in its frame.
constexpr float pressTravel = 1.0f;

juce::Colour lettering (bool pressed)
{
    // The caption of a pressed key is dimmed to 70% brightness.
    return pressed ? palette::legend.withMultipliedBrightness (0.7f) : palette::legend;
}

/** A push button of the top bar: a dark key with a caption or a symbol. */
Picture keyButton (const juce::String& file, juce::Rectangle<int> bounds, std::function<juce::Path (juce::Rectangle<float>)> symbol)
{
    // Two frames: 0 up, 1 pressed. symbol is called with each frame's cap rectangle, so the
    // caption moves with the key.
    return strip (file, bounds, 2, [bounds, symbol] (juce::Graphics& g, int frame)
    {
        const bool pressed = frame == 1;
        // The cap is inset 2 px at the sides and 2.5 px at top and bottom. Up raises it 0.5 and
        // pressed lowers it 1, a travel of 1.5 px between frames.
        auto cap = bounds.withZeroOrigin().toFloat().reduced (2.0f, 2.5f).translated (0.0f, pressed ? pressTravel : -0.5f);
        drawKeyCap (g, cap, 3.5f, pressed);
        g.setColour (lettering (pressed));
        g.fillPath (symbol (cap));
    });
}

juce::Path arrow (juce::Rectangle<float> cap, bool pointsRight)
{
    const auto c = cap.getCentre();
    juce::Path p;
    // The tip reaches w beyond the centre, and the base sits w/2 behind it. Example: pointing
    // right with centre x 20, the base is at 17.5, the tip at 25, and the triangle is 12 tall.
    const float w = 5.0f, h = 6.0f;
    if (pointsRight)
        p.addTriangle (c.x - w * 0.5f, c.y - h, c.x - w * 0.5f, c.y + h, c.x + w, c.y);
    else
        p.addTriangle (c.x + w * 0.5f, c.y - h, c.x + w * 0.5f, c.y + h, c.x - w, c.y);
    return p;
}

/** The A/B slide switch: letters at both ends, a metal thumb in a slot. */
Picture abSwitch (const Lettering& text)
{
    const auto bounds = layout::abButton;
    return strip ("switch_ab.png", bounds, 2, [&text, bounds] (juce::Graphics& g, int frame)
    {
        const auto h = (float) bounds.getHeight();
        const auto w = (float) bounds.getWidth();
        const bool atB = frame == 1;

        // letters, the active one bright
        g.setColour (atB ? palette::legendDim : palette::legend);
        // Each letter sits 7 px from its edge, with its baseline 4 px below the middle.
        g.fillPath (text.centred ("A", 7.0f, h * 0.5f + 4.0f, 8.0f));
        g.setColour (atB ? palette::legend : palette::legendDim);
        g.fillPath (text.centred ("B", w - 7.0f, h * 0.5f + 4.0f, 8.0f));

        // the slot
        const juce::Rectangle<float> slot (15.0f, h * 0.5f - 6.0f, w - 30.0f, 12.0f);
        juce::Path slotPath;
        // The slot keeps 15 px margins for the letters. A corner radius of 6, half its height,
        // gives it round ends.
        slotPath.addRoundedRectangle (slot, 6.0f);
        g.setColour (juce::Colour (0xff0b0c0d));
        g.fillPath (slotPath);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        // The faint light outline, shifted 0.6 px down, reads as the slot's lower lip.
        g.strokePath (slotPath, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 0.6f));

        // the thumb
        const auto thumbW = 16.0f;
        // The thumb sits 1 px inside whichever end of the slot is active. It is 16 wide and
        // overhangs the slot by 3 px above and below.
        const auto thumbX = atB ? slot.getRight() - thumbW - 1.0f : slot.getX() + 1.0f;
        const juce::Rectangle<float> thumb (thumbX, slot.getY() - 3.0f, thumbW, slot.getHeight() + 6.0f);
        juce::Path thumbPath;
        thumbPath.addRoundedRectangle (thumb, 3.0f);
        castShadow (g, thumbPath, juce::Colours::black.withAlpha (0.8f), 3, { 0, 2 });
        juce::ColourGradient metal (juce::Colour (0xffeef0f1), 0.0f, thumb.getY(), juce::Colour (0xff7b8185), 0.0f,
                                    thumb.getBottom(), false);
        metal.addColour (0.5, juce::Colour (0xffb9bec1));
        g.setGradientFill (metal);
        g.fillPath (thumbPath);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        for (int i = 0; i < 4; ++i)
        {
            // Four grip grooves, 2.4 px apart, starting 4.5 px in from the thumb's left edge.
            const auto x = thumb.getX() + 4.5f + (float) i * 2.4f;
            g.drawLine (x, thumb.getY() + 4.0f, x, thumb.getBottom() - 4.0f, 0.8f);
        }
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.strokePath (thumbPath, juce::PathStrokeType (0.7f));
    });
}

/** The copy key: "A -> B" or "B -> A" with a drawn arrow. */
Picture copyButton (const Lettering& text, const juce::String& file, const juce::String& from, const juce::String& to)
{
    const auto bounds = layout::abCopyButton;
    return strip (file, bounds, 2, [&text, bounds, from, to] (juce::Graphics& g, int frame)
    {
        const bool pressed = frame == 1;
        // the top bar ends at y 33, so the key keeps its top edge clear of it
        auto cap = juce::Rectangle<float> (2.0f, 5.0f, (float) bounds.getWidth() - 4.0f, 21.0f)
                       .translated (0.0f, pressed ? pressTravel : 0.0f);
        // The cap is a fixed 21 px tall at y 5, whatever the bounds height. Pressed moves it 1 px
        // down, and unlike keyButton the rest frame is not raised.
        drawKeyCap (g, cap, 3.5f, pressed);
        g.setColour (lettering (pressed));
        const auto baseline = cap.getCentreY() + 3.5f;
        // Positions are fixed offsets from the cap's edges: COPY at 18, the source letter at 39,
        // the target letter 9 from the right.
        g.fillPath (text.centred ("COPY", cap.getX() + 18.0f, baseline, 6.0f, 0.4f));
        g.fillPath (text.centred (from, cap.getX() + 39.0f, baseline, 7.0f));
        g.fillPath (text.centred (to, cap.getRight() - 9.0f, baseline, 7.0f));
        juce::Path arrowLine;
        const auto y = cap.getCentreY();
        // The arrow runs between the two letters: a 1.4 px line with a head 5 wide and 4 long.
        arrowLine.addArrow ({ cap.getX() + 45.0f, y, cap.getRight() - 15.5f, y }, 1.4f, 5.0f, 4.0f);
        g.fillPath (arrowLine);
    });
}

/** A latching key with an LED and a caption: frame 0 LED dark, frame 1 LED lit. */
Picture ledKey (const Lettering& text, const juce::String& file, juce::Rectangle<int> bounds, const juce::String& caption)
{
    return strip (file, bounds, 2, [&text, bounds, caption] (juce::Graphics& g, int frame)
    {
        const bool lit = frame == 1;
        const auto cap = bounds.withZeroOrigin().toFloat().reduced (1.5f, 1.5f).translated (0.0f, -0.5f);
        // The cap is never drawn pressed, so only the LED tells the two frames apart.
        drawKeyCap (g, cap, 3.0f, false);
        // A 3 px LED, 9 px in from the cap's left edge, with the caption centred 32 px in.
        drawLed (g, { cap.getX() + 9.0f, cap.getCentreY() }, 3.0f, lit, palette::ledRed);
        g.setColour (palette::legend);
        g.fillPath (text.centred (caption, cap.getX() + 32.0f, cap.getCentreY() + 3.0f, 6.0f, 0.5f));
    });
}

/** The stomp switch: LED on top, chrome nut and cap below. */
void drawFootswitch (juce::Graphics& g, bool lit, bool pressed)
{
    const auto w = (float) layout::bypassButton.getWidth();
    // The LED sits near the top. The nut and cap below are centred at y 62.
    drawLed (g, { w * 0.5f, 13.0f }, 4.5f, lit, palette::ledRed);

    const juce::Point<float> c { w * 0.5f, 62.0f };

    // hex nut
    juce::Path nut;
    const auto nutR = 33.0f;
    for (int i = 0; i < 6; ++i)
    {
        // Six corners, 60° apart and offset by 30°, on a circle of radius 33.
        const auto a = juce::MathConstants<float>::pi / 6.0f + (float) i * juce::MathConstants<float>::pi / 3.0f;
        const auto p = layout::onCircle (c, nutR, a);
        if (i == 0) nut.startNewSubPath (p); else nut.lineTo (p);
    }
    nut.closeSubPath();
    castShadow (g, nut, juce::Colours::black.withAlpha (0.7f), 6, { 0, 4 });
    juce::ColourGradient nutMetal (juce::Colour (0xffe4e7e9), c.x - nutR, c.y - nutR, juce::Colour (0xff5d6367), c.x + nutR,
                                   c.y + nutR, false);
    nutMetal.addColour (0.45, juce::Colour (0xffaab0b4));
    g.setGradientFill (nutMetal);
    g.fillPath (nut);
    // facets
    for (int i = 0; i < 6; ++i)
    {
        const auto a = juce::MathConstants<float>::pi / 6.0f + (float) i * juce::MathConstants<float>::pi / 3.0f;
        // Facet alpha cycles 0.12, 0.18, 0.24 by i % 3, so opposite corners (i and i + 3) match.
        g.setColour (juce::Colours::black.withAlpha (0.12f + 0.06f * (float) (i % 3)));
        g.drawLine ({ layout::onCircle (c, nutR, a), layout::onCircle (c, nutR * 0.8f, a) }, 0.8f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (nut, juce::PathStrokeType (0.8f));

    // threaded collar
    g.setColour (juce::Colour (0xff2a2d30));
    // A dark disc of radius 25 under chrome of radius 24 leaves a 1 px dark ring around the
    // collar.
    g.fillEllipse (c.x - 25.0f, c.y - 25.0f, 50.0f, 50.0f);
    fillChromeCircle (g, c, 24.0f, 0.75f);

    // the actuator cap: pressed sits lower and a little smaller, its highlight dulled
    const auto capR = pressed ? 16.5f : 18.5f;
    // Up, the cap has radius 18.5 and sits 1.5 px above the centre. Pressed, it has radius 16.5
    // and sits 1.5 px below, a 3 px travel.
    const auto capC = c.translated (0.0f, pressed ? 1.5f : -1.5f);
    juce::Path cap;
    cap.addEllipse (capC.x - capR, capC.y - capR, 2 * capR, 2 * capR);
    castShadow (g, cap, juce::Colours::black.withAlpha (pressed ? 0.5f : 0.8f), pressed ? 2 : 5, { 0, pressed ? 1 : 3 });
    fillChromeCircle (g, capC, capR, pressed ? 0.78f : 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.12f));
    // Faint rings every 2 px from 0.3 r outward: 7 rings for the 18.5 cap and 6 for the 16.5 cap.
    for (float rr = capR * 0.3f; rr < capR; rr += 2.0f)
        g.drawEllipse (capC.x - rr, capC.y - rr, 2 * rr, 2 * rr, 0.4f);
}
} // namespace

void addSwitchPictures (PictureList& pictures, const Lettering& text)
{
    pictures.push_back (keyButton ("button_file.png", layout::fileButton, [&text] (juce::Rectangle<float> cap)
    {
        auto label = text.centred ("FILE", cap.getCentreX() + 5.0f, cap.getCentreY() + 3.5f, 7.0f, 0.8f);
        // a small menu sign before the word
        for (int i = 0; i < 3; ++i)
            label.addRectangle (cap.getX() + 8.0f, cap.getCentreY() - 3.5f + 3.0f * (float) i, 7.0f, 1.2f);
        return label;
    }));
    pictures.push_back (keyButton ("button_prev.png", layout::presetDecButton,
                                   [] (juce::Rectangle<float> cap) { return arrow (cap, false); }));
    pictures.push_back (keyButton ("button_next.png", layout::presetIncButton,
                                   [] (juce::Rectangle<float> cap) { return arrow (cap, true); }));
    pictures.push_back (abSwitch (text));
    pictures.push_back (copyButton (text, "button_copy_ab.png", "A", "B"));
    pictures.push_back (copyButton (text, "button_copy_ba.png", "B", "A"));
    // Four frames: lit from frame 2 on, and pressed on the odd frames.
    pictures.push_back (strip ("footswitch.png", layout::bypassButton, 4, [] (juce::Graphics& g, int frame)
    {
        // 0 off up, 1 off pressed, 2 lit up, 3 lit pressed
        drawFootswitch (g, frame >= 2, frame % 2 == 1);
    }));
    pictures.push_back (ledKey (text, "key_sweep.png", layout::sweepTypeButton, "SWEEP"));
    pictures.push_back (ledKey (text, "key_link.png", layout::linkOnButton, "LINK"));
}
} // namespace artgen
