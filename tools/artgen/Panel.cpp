/*
 * Draws the plug-in's background as one opaque picture: the enamelled enclosure with a noise
 * texture, the top bar with its preset window, corner screws, knob scales, a motif of resonance
 * curves, the legends, the product name and a brand plate. addPanelPictures registers a Picture
 * whose draw lambda runs these helpers back to front, each painting over the ones before it. All
 * positions come from the layout constants. Text is built as paths by the Lettering that the
 * lambda captures by reference, so that Lettering must stay alive until the picture is rendered.
 */
#include "tools/artgen/Layout.h"
#include "tools/artgen/Materials.h"
#include "tools/artgen/Picture.h"

namespace artgen
{
namespace
{
// legendCap and legendTracking are shared by every knob legend and heading, so changing them
// changes all of them at once.
constexpr float legendCap = 6.0f;      // cap height of the knob legends
constexpr float legendTracking = 1.1f; // letter spacing of the screen print

// A float centre, so odd sizes land on half pixels. Example: x 10, width 45 gives 32.5.
juce::Point<float> centreOf (juce::Rectangle<int> r) { return r.toFloat().getCentre(); }

/** Hammertone: the enamel's fine mottle and metal flake, from a fixed seed so every run
    draws the same pixels. */
juce::Image hammertone()
{
    const int w = layout::windowWidth, h = layout::windowHeight;
    juce::Random random (0x2914);

    // value noise on two grids: the coarse one for the hammered dimples, the fine one for flake
    struct Grid
    {
        // The cell size in pixels and the number of grid values per row.
        int cell, columns;
        std::vector<float> values;

        Grid (juce::Random& rng, int cellSize, int width, int height)
            : cell (cellSize), columns (width / cellSize + 3)
        {
            values.resize ((size_t) (columns * (height / cellSize + 3)));
            for (auto& v : values)
                v = rng.nextFloat() * 2.0f - 1.0f;
        }

        float at (int x, int y) const
        {
            // Value noise: a bilinear blend of the four surrounding grid values, with smoothstep
            // weights t²(3−2t) so cells join without creases. Example with cell 4: x 10 gives fx
            // 2.5, ix 2 and tx 0.5, which stays 0.5; x 9 gives tx 0.25, which becomes 0.156.
            const auto fx = (float) x / (float) cell, fy = (float) y / (float) cell;
            const auto ix = (int) fx, iy = (int) fy;
            auto tx = fx - (float) ix, ty = fy - (float) iy;
            tx = tx * tx * (3.0f - 2.0f * tx);
            ty = ty * ty * (3.0f - 2.0f * ty);
            const auto v = [this] (int cx, int cy) { return values[(size_t) (cy * columns + cx)]; };
            const auto top = v (ix, iy) + (v (ix + 1, iy) - v (ix, iy)) * tx;
            const auto bottom = v (ix, iy + 1) + (v (ix + 1, iy + 1) - v (ix, iy + 1)) * tx;
            return top + (bottom - top) * ty;
        }
    };
    // coarse is built before fine, and both draw from the same generator. Swapping them, or
    // drawing any other number from it first, changes every pixel, and check mode would then
    // report the background as different.
    const Grid coarse (random, 4, w, h);
    const Grid fine (random, 2, w, h);

    juce::Image texture (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (texture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Mixes coarse and fine 3:1. Both return values in −1..1, so n does too.
            const auto n = 0.75f * coarse.at (x, y) + 0.25f * fine.at (x, y);
            // alpha is |n|·17, so at most 17 of 255, and the texture only slightly lightens (n >
            // 0, white) or darkens (black) the enamel.
            const auto alpha = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (std::abs (n) * 17.0f));
            pixels.setPixelColour (x, y, (n > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
        }
    return texture;
}

void drawEnclosure (juce::Graphics& g)
{
    const auto w = (float) layout::windowWidth, h = (float) layout::windowHeight;
    // The picture is opaque, so the area outside the rounded corners gets a near-black fill
    // instead of transparency.
    g.fillAll (juce::Colour (0xff0b0d0e));

    juce::Path body;
    body.addRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);
    juce::ColourGradient enamel (palette::enamelTop, 0.0f, 0.0f, palette::enamelBottom, 0.0f, h, false);
    // The extra stop at 35% is already 30% of the way to the bottom colour, so the upper part
    // darkens faster than a plain two-colour ramp would.
    enamel.addColour (0.35, palette::enamelTop.interpolatedWith (palette::enamelBottom, 0.3f));
    g.setGradientFill (enamel);
    g.fillPath (body);
    {
        // Clips to the body so the texture stays out of the corners. The saved state restores the
        // clip for the steps after it.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (body);
        // The texture is computed anew on every call.
        g.drawImageAt (hammertone(), 0, 0);
    }

    // a broad soft reflection across the upper half of the lacquer
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.10f), w * 0.3f, h * 0.05f,
                                juce::Colours::white.withAlpha (0.0f), w * 0.9f, h * 0.55f, true);
    // A radial sheen from the upper left, fading out toward the middle right. It is filled through
    // the body path, so it stays inside the corners.
    g.setGradientFill (sheen);
    g.fillPath (body);

    // rounded die-cast edge: light along the top and left, dark along the bottom and right
    juce::Path edge;
    edge.addRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 9.0f);
    // A linear gradient from the top left corner down toward the bottom, stroked 2 px wide one
    // pixel inside the edge: light at the top, dark at the bottom.
    juce::ColourGradient rim (juce::Colours::white.withAlpha (0.35f), 0.0f, 0.0f, juce::Colours::black.withAlpha (0.6f),
                              w * 0.4f, h, false);
    g.setGradientFill (rim);
    g.strokePath (edge, juce::PathStrokeType (2.0f));
    g.setColour (juce::Colours::black);
    g.strokePath (body, juce::PathStrokeType (1.0f));
}

void drawTopBar (juce::Graphics& g)
{
    juce::Path bar;
    // The bar spans x 2.5..322.5 and y 1.5..33.
    bar.addRoundedRectangle (2.5f, 1.5f, 320.0f, 31.5f, 5.0f);
    juce::ColourGradient graphite (juce::Colour (0xff25292d), 0.0f, 1.5f, juce::Colour (0xff121416), 0.0f, 33.0f, false);
    g.setGradientFill (graphite);
    g.fillPath (bar);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // A one-pixel light line on row 33, right under the bar, catches the light on its lower edge.
    g.drawHorizontalLine (33, 4.0f, 321.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (bar, juce::PathStrokeType (1.0f));

    // the light field behind the preset name: a cream display window set into the bar
    const auto field = layout::presetMenu.toFloat();
    juce::Path window;
    window.addRoundedRectangle (field, 3.0f);
    juce::ColourGradient paper (juce::Colour (0xffe9e4d0), 0.0f, field.getY(), juce::Colour (0xffd6d0b8), 0.0f,
                                field.getBottom(), false);
    g.setGradientFill (paper);
    g.fillPath (window);
    // inner shadow along the top edge
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (window);
        juce::ColourGradient inner (juce::Colours::black.withAlpha (0.35f), 0.0f, field.getY(),
                                    juce::Colours::black.withAlpha (0.0f), 0.0f, field.getY() + 5.0f, false);
        g.setGradientFill (inner);
        g.fillRect (field);
    }
    g.setColour (juce::Colours::black);
    g.strokePath (window, juce::PathStrokeType (1.0f));
}

/** The printed scale around a knob: eleven ticks over the knob's 300 degrees. */
void drawScale (juce::Graphics& g, juce::Rectangle<int> knob)
{
    const auto c = centreOf (knob);
    const auto body = layout::knobBodyRadius (knob.getWidth());
    // Knobs 80 px wide or wider get a wider gap to the body and longer ticks.
    const bool large = knob.getWidth() >= 80;
    const auto inner = body + (large ? 3.5f : 2.5f);
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven ticks at tenths of the sweep from the start angle to the end angle. i 0 and 10
        // are the ends and 5 the middle.
        const auto a = layout::knobStartAngle + (layout::knobEndAngle - layout::knobStartAngle) * (float) i / 10.0f;
        const bool major = i == 0 || i == 5 || i == 10;
        // Example, large knob: ticks start 3.5 px outside the body, majors are 7 long and minors
        // 4. Small knob: 2.5, 4.5 and 3.
        const auto outer = inner + (major ? (large ? 7.0f : 4.5f) : (large ? 4.0f : 3.0f));
        g.setColour (palette::legend.withAlpha (major ? 1.0f : 0.8f));
        g.drawLine ({ layout::onCircle (c, inner, a), layout::onCircle (c, outer, a) }, major ? 1.3f : 0.9f);
    }
}

void legendAbove (juce::Graphics& g, const Lettering& text, const juce::String& word, juce::Rectangle<int> knob, float gap)
{
    g.setColour (palette::legend);
    // The y passed is the baseline, gap pixels above the knob's top, so the word sits just above
    // the knob.
    g.fillPath (text.centred (word, centreOf (knob).x, (float) knob.getY() - gap, legendCap, legendTracking));
}

void legendBelow (juce::Graphics& g, const Lettering& text, const juce::String& word, juce::Rectangle<int> knob, float gap)
{
    g.setColour (palette::legend);
    // Below the knob the baseline is pushed down by one cap height, so the letters clear the knob
    // by gap. They are drawn at 0.9 of the cap height.
    g.fillPath (text.centred (word, centreOf (knob).x, (float) knob.getBottom() + gap + legendCap, legendCap * 0.9f,
                              legendTracking));
}

void drawLegends (juce::Graphics& g, const Lettering& text)
{
    // knob names
    legendAbove (g, text, "PEDAL", layout::pedalPosKnob, 4.0f);
    legendAbove (g, text, "RANGE", layout::rangeKnob, 4.0f);
    legendAbove (g, text, "Q", layout::qKnob, 4.0f);
    legendAbove (g, text, "LEVEL", layout::levelKnob, 4.0f);
    legendBelow (g, text, "AMOUNT", layout::envAmountKnob, 4.0f);
    legendBelow (g, text, "ATTACK", layout::envAttackKnob, 4.0f);
    legendBelow (g, text, "RELEASE", layout::envReleaseKnob, 4.0f);

    // the pedal knob's ends, named after the rocker pedal it stands for
    {
        const auto c = centreOf (layout::pedalPosKnob);
        // The end labels sit 12 px beyond the knob body, along the first and last scale angles.
        // They are then nudged 4 px outward and 8 px down.
        const auto reach = layout::knobBodyRadius (layout::pedalPosKnob.getWidth()) + 12.0f;
        const auto heel = layout::onCircle (c, reach, layout::knobStartAngle);
        const auto toe = layout::onCircle (c, reach, layout::knobEndAngle);
        g.setColour (palette::legend);
        g.fillPath (text.centred ("HEEL", heel.x - 4.0f, heel.y + 8.0f, 5.0f, 0.8f));
        g.fillPath (text.centred ("TOE", toe.x + 4.0f, toe.y + 8.0f, 5.0f, 0.8f));
    }

    // the envelope group heading, with rules either side
    const auto groupLeft = (float) layout::envAmountKnob.getX();
    const auto groupRight = (float) layout::envReleaseKnob.getRight();
    const auto headingBaseline = (float) layout::envAmountKnob.getY() - 6.0f;
    const auto headingWidth = text.width ("ENVELOPE", legendCap, legendTracking);
    const auto mid = (groupLeft + groupRight) * 0.5f;
    g.setColour (palette::legend);
    g.fillPath (text.centred ("ENVELOPE", mid, headingBaseline, legendCap, legendTracking));
    const auto ruleY = headingBaseline - legendCap * 0.5f;
    // The rules are 1 px tall, centred half a cap height above the baseline, and run from the
    // group's edges to 4 px short of the heading. Example: mid 100 and heading width 40 put the
    // left rule's end at 76 and the right rule's start at 124.
    g.fillRect (juce::Rectangle<float> (groupLeft, ruleY - 0.5f, mid - headingWidth * 0.5f - 4.0f - groupLeft, 1.0f));
    g.fillRect (juce::Rectangle<float> (mid + headingWidth * 0.5f + 4.0f, ruleY - 0.5f,
                                        groupRight - (mid + headingWidth * 0.5f + 4.0f), 1.0f));

    // the type selector's heading
    g.fillPath (text.centred ("FILTER", (float) layout::filterTypeKnob.getX() + layout::typeKnobCentre.x,
                              (float) layout::filterTypeKnob.getY() + 12.0f, legendCap, legendTracking));

    // sweep direction: LED dark means up, lit means down
    const auto sweep = layout::sweepTypeButton.toFloat();
    // The sweep legend's baseline sits 10 px below the sweep key.
    const auto legendY = sweep.getBottom() + 10.0f;
    // The dot mirrors the key's LED: a hollow ring for dark (UP), a filled red dot for lit (DOWN).
    const auto dot = [&g] (juce::Point<float> c, bool lit)
    {
        if (lit)
        {
            g.setColour (palette::ledRed);
            g.fillEllipse (c.x - 2.0f, c.y - 2.0f, 4.0f, 4.0f);
        }
        else
        {
            g.setColour (palette::legend);
            g.drawEllipse (c.x - 1.8f, c.y - 1.8f, 3.6f, 3.6f, 0.8f);
        }
    };
    dot ({ sweep.getX() + 4.0f, legendY - 2.5f }, false);
    // The dot lambda changes the colour, so the legend colour is set again before each word.
    g.setColour (palette::legend);
    g.fillPath (text.leftAligned ("UP", sweep.getX() + 8.5f, legendY, 5.4f, 0.5f));
    dot ({ sweep.getX() + 23.0f, legendY - 2.5f }, true);
    g.setColour (palette::legend);
    g.fillPath (text.leftAligned ("DOWN", sweep.getX() + 27.5f, legendY, 5.4f, 0.5f));

    g.fillPath (text.centred ("STEREO", layout::linkOnButton.toFloat().getCentreX(), legendY, 5.4f, legendTracking));

    // the channel switch
    g.fillPath (text.centred ("CHANNEL", 55.0f, 50.0f, 5.4f, legendTracking));
}

void drawProductName (juce::Graphics& g, const Lettering& text)
{
    // The product name is centred on the window's horizontal middle.
    const auto cx = layout::windowWidth * 0.5f;
    g.setColour (palette::legend);
    g.fillPath (text.centred ("QT2914", cx, 84.0f, 14.0f, 3.0f));
    g.setColour (palette::legend.withAlpha (0.8f));
    // CharPointer_UTF8 makes the String read the escaped bytes as UTF-8 text rather than as
    // separate characters.
    g.fillPath (text.centred (juce::String (juce::CharPointer_UTF8 ("WAH  \xc2\xb7  ENVELOPE FILTER")), cx, 97.0f, 5.2f, 1.3f));
}

/** A screen-printed fan of resonance curves, the wah's sweep, in the open space beside the
    footswitch. */
void drawSweepMotif (juce::Graphics& g, juce::Rectangle<float> area)
{
    constexpr int curves = 6;
    for (int i = 0; i < curves; ++i)
    {
        // t runs from 0 to 1 over the six curves, moving the peak from 18% to 80% of the width.
        const auto t = (double) i / (double) (curves - 1);
        const auto centre = 0.18 + 0.62 * t; // position of the peak across the area
        juce::Path curve;
        bool started = false;
        for (int px = 0; px <= (int) area.getWidth(); ++px)
        {
            const auto x = (double) px / (double) area.getWidth();
            // x runs 0..1 across the area, mapped to a ratio on a log scale: one area width spans
            // a factor of 8.
            const auto ratio = std::pow (8.0, x - centre);
            // shape is 1 at the peak (ratio 1) and falls off on both sides. The factor 30 sets how
            // sharp the peak is.
            const auto shape = 1.0 / std::sqrt (1.0 + 30.0 * std::pow (ratio - 1.0 / ratio, 2.0));
            // only the peak is printed; the skirts would pile up into a smudge along the bottom
            const auto lifted = (shape - 0.12) / 0.88;
            // Points below the 0.12 level are dropped. That happens about 0.34 of the width either
            // side of the peak, roughly 50 px on the 150 px area passed in.
            if (lifted <= 0.0)
                continue;
            const juce::Point<float> p { area.getX() + (float) px, area.getBottom() - area.getHeight() * (float) lifted };
            // The first point kept starts the path. The kept points form one unbroken run around
            // the peak, so each curve is a single subpath.
            if (started) curve.lineTo (p); else curve.startNewSubPath (p);
            started = true;
        }
        // Later curves are brighter, with alpha rising from 0.12 to 0.37.
        g.setColour (palette::legend.withAlpha (0.12f + 0.05f * (float) i));
        g.strokePath (curve, juce::PathStrokeType (0.9f));
    }
}

/** The brand plate under the about hot spot: black plate, brass frame and lettering. */
void drawBrandPlate (juce::Graphics& g, const Lettering& text)
{
    const auto plate = layout::aboutShowButton.toFloat().reduced (1.0f);
    juce::Path outline;
    outline.addRoundedRectangle (plate, 4.0f);
    castShadow (g, outline, juce::Colours::black.withAlpha (0.7f), 4, { 0, 2 });

    juce::ColourGradient brassFrame (palette::brass.brighter (0.5f), 0.0f, plate.getY(), palette::brass.darker (0.6f),
                                     0.0f, plate.getBottom(), false);
    g.setGradientFill (brassFrame);
    // Brass fills the whole plate first. The black face drawn next is inset 2.5 px, leaving a 2.5
    // px brass frame.
    g.fillPath (outline);

    const auto inner = plate.reduced (2.5f);
    juce::Path face;
    face.addRoundedRectangle (inner, 2.5f);
    juce::ColourGradient black (juce::Colour (0xff222426), 0.0f, inner.getY(), juce::Colour (0xff0c0d0e), 0.0f,
                                inner.getBottom(), false);
    g.setGradientFill (black);
    g.fillPath (face);

    const auto cx = inner.getCentreX();
    juce::ColourGradient gold (palette::brass.brighter (0.7f), 0.0f, inner.getY() + 8.0f, palette::brass.darker (0.2f),
                               0.0f, inner.getY() + 26.0f, false);
    g.setGradientFill (gold);
    auto brand = text.centred ("Sonovra", cx, inner.getY() + 20.0f, 12.0f, 0.6f);
    // The shear moves each point left by 0.18·y. Translating back by 0.18 times the baseline
    // leaves the baseline in place, so the letters above it lean right like italics.
    brand.applyTransform (juce::AffineTransform::shear (-0.18f, 0.0f).translated (0.18f * (inner.getY() + 20.0f), 0.0f));
    g.fillPath (brand);

    g.setColour (palette::legend);
    g.fillPath (text.centred ("QT2914", cx, inner.getY() + 34.0f, 8.0f, 2.4f));

    g.setColour (palette::brass);
    // The brass rule is 0.8 px tall, 39 px below the face's top and 10 px in from each side.
    g.fillRect (juce::Rectangle<float> (inner.getX() + 10.0f, inner.getY() + 39.0f, inner.getWidth() - 20.0f, 0.8f));
    g.fillPath (text.centred ("VELMOR", cx, inner.getBottom() - 4.5f, 4.6f, 2.6f));

    // four tiny rivets
    for (auto p : { juce::Point<float> (inner.getX() + 4.0f, inner.getY() + 4.0f),
                    juce::Point<float> (inner.getRight() - 4.0f, inner.getY() + 4.0f),
                    juce::Point<float> (inner.getX() + 4.0f, inner.getBottom() - 4.0f),
                    juce::Point<float> (inner.getRight() - 4.0f, inner.getBottom() - 4.0f) })
        fillChromeCircle (g, p, 1.4f, 0.8f);
}
} // namespace

void addPanelPictures (PictureList& pictures, const Lettering& text)
{
    Picture background;
    background.file = "background.png";
    background.width = layout::windowWidth;
    background.frameHeight = layout::windowHeight;
    background.opaque = true;
    // The frame index is ignored: the background is a single frame.
    background.draw = [&text] (juce::Graphics& g, int)
    {
        drawEnclosure (g);
        drawTopBar (g);
        for (auto screw : { juce::Point<float> (12.0f, 47.0f), juce::Point<float> (313.0f, 47.0f),
                            juce::Point<float> (12.0f, 442.0f), juce::Point<float> (313.0f, 442.0f) })
            drawScrew (g, screw, 4.5f, 0.3f + screw.x * 0.01f);

        for (auto knob : { layout::pedalPosKnob, layout::rangeKnob, layout::qKnob, layout::levelKnob,
                           layout::envAmountKnob, layout::envAttackKnob, layout::envReleaseKnob })
            drawScale (g, knob);

        drawSweepMotif (g, { 160.0f, 300.0f, 150.0f, 40.0f });
        drawLegends (g, text);
        drawProductName (g, text);
        drawBrandPlate (g, text);
    };
    // The picture is opaque, so render writes it without an alpha channel.
    pictures.push_back (background);
}
} // namespace artgen
