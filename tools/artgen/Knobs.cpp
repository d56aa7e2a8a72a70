/*
 * Renders the knob filmstrips: three skirted knobs with 101 frames each, sized to the large,
 * medium and small control rectangles, and a six-frame type selector in which each frame shows one
 * type chosen. For the skirted knobs, a frame index becomes a proportion and then an angle between
 * layout::knobStartAngle and knobEndAngle, and drawSkirtedKnob draws the body, knurling, cap and
 * pointer at that angle. The type knob aims each enamel mark at the left end of its label through
 * typeAngle, and draws the chicken-head pointer last, on top.
 */
#include "tools/artgen/Layout.h"
#include "tools/artgen/Materials.h"
#include "tools/artgen/Picture.h"

namespace artgen
{
namespace
{
constexpr int continuousFrames = 101;

// Skirt ridges per knob size: enough to read as knurling, few enough to stay crisp.
int ridgeCount (int frameWidth)
{
    // Uses the same width thresholds as layout::knobBodyRadius, so width 90 gets 40 ridges on
    // radius 33, width 60 gets 30 on 22, and width 39 gets 22 on 14.
    return frameWidth >= 80 ? 40 : (frameWidth >= 50 ? 30 : 22);
}

/** A black skirted knob with a turned-aluminium cap and a cream pointer line. */
void drawSkirtedKnob (juce::Graphics& g, juce::Rectangle<float> frame, float angle, int frameWidth)
{
    const auto c = frame.getCentre();
    const auto r = layout::knobBodyRadius (frameWidth);

    juce::Path body;
    body.addEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
    // Blur and offset scale with the body: for r = 33 the blur is round(9.24) = 9 and the offset
    // round(4.62) = 5 pixels down.
    castShadow (g, body, juce::Colours::black.withAlpha (0.75f), juce::roundToInt (r * 0.28f),
                { 0, juce::roundToInt (r * 0.14f) });

    // skirt: black plastic, lit from the upper left
    juce::ColourGradient plastic (juce::Colour (0xff4a4e52), c.x - r * 0.6f, c.y - r * 0.7f,
                                  juce::Colour (0xff080909), c.x + r * 0.8f, c.y + r * 0.9f, true);
    plastic.addColour (0.45, juce::Colour (0xff222427));
    g.setGradientFill (plastic);
    g.fillPath (body);

    // knurled rim that turns with the knob
    const auto ridges = ridgeCount (frameWidth);
    const auto capRadius = r * 0.64f;
    for (int i = 0; i < ridges; ++i)
    {
        // Ridges are laid out from the knob angle, so the knurling turns with the pointer from
        // frame to frame.
        const auto a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
        const auto inner = layout::onCircle (c, capRadius + r * 0.08f, a);
        const auto outer = layout::onCircle (c, r - 0.4f, a);
        // light falls from the upper left, so ridges there catch more of it
        const auto lightness = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi * 0.25f);
        // lightness is 1 where a = -π/4, 45 degrees to the upper left, and 0 at the lower right,
        // so ridge alpha ranges from 0.04 to 0.20.
        g.setColour (juce::Colours::white.withAlpha (0.04f + 0.16f * lightness));
        g.drawLine ({ inner, outer }, juce::jmax (0.6f, r * 0.045f));
        const auto shadowSide = angle + juce::MathConstants<float>::twoPi * ((float) i + 0.5f) / (float) ridges;
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawLine ({ layout::onCircle (c, capRadius + r * 0.08f, shadowSide), layout::onCircle (c, r - 0.4f, shadowSide) },
                    juce::jmax (0.5f, r * 0.035f));
    }

    g.setColour (juce::Colours::black);
    g.drawEllipse (c.x - r, c.y - r, 2 * r, 2 * r, 0.8f);

    // the cap sits on a dark step of the skirt
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    // The step circle is 2.4 wider than the cap but starts only 0.6 above it, so its centre sits
    // 0.6 below the cap's and the dark rim shows mostly underneath.
    g.fillEllipse (c.x - capRadius - 1.2f, c.y - capRadius - 0.6f, 2 * capRadius + 2.4f, 2 * capRadius + 2.4f);
    fillTurnedAluminium (g, c, capRadius);

    // pointer: a cream line over the skirt and an engraved line across the cap
    g.setColour (palette::legend);
    g.drawLine ({ layout::onCircle (c, capRadius + r * 0.04f, angle), layout::onCircle (c, r * 0.97f, angle) },
                juce::jmax (1.7f, r * 0.11f));
    const auto engraving = juce::jmax (1.3f, r * 0.085f);
    // (cos a, sin a) is perpendicular to the pointer direction (sin a, -cos a) used by
    // layout::onCircle, so the thin light line runs beside the dark engraving, offset by half its
    // width.
    const auto side = juce::Point<float> (std::cos (angle), std::sin (angle)) * (engraving * 0.5f);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.drawLine ({ layout::onCircle (c, capRadius * 0.18f, angle) + side, layout::onCircle (c, capRadius * 0.93f, angle) + side },
                0.7f);
    g.setColour (juce::Colour (0xff16181a));
    g.drawLine ({ layout::onCircle (c, capRadius * 0.18f, angle), layout::onCircle (c, capRadius * 0.93f, angle) },
                engraving);
}

Picture continuousKnob (const juce::String& file, int width, int height)
{
    Picture p;
    p.file = file;
    p.width = width;
    p.frameHeight = height;
    p.frames = continuousFrames;
    p.draw = [width, height] (juce::Graphics& g, int frame)
    {
        // Frame 0 gives -150 degrees, frame 50 gives 0 (12 o'clock) and frame 100 gives +150
        // degrees.
        const auto proportion = (float) frame / (float) (continuousFrames - 1);
        const auto angle = layout::knobStartAngle + proportion * (layout::knobEndAngle - layout::knobStartAngle);
        drawSkirtedKnob (g, { 0.0f, 0.0f, (float) width, (float) height }, angle, width);
    };
    return p;
}

/** The angle from the type knob's centre to the middle of the left end of label k. */
float typeAngle (int k)
{
    // For k = 0 the row middle is 14 + 4.5 = 18.5, dx = 108 - 6 - 50 = 52 and dy = 18.5 - 52 =
    // -33.5, giving about 57 degrees; for k = 5, dy = 41.5 and the angle is about 129 degrees.
    const auto rowMiddle = layout::typeLabelTop + layout::typeLabelPitch * (float) k + layout::typeLabelHeight * 0.5f;
    const auto dx = layout::typeLabelX - 6.0f - layout::typeKnobCentre.x;
    const auto dy = rowMiddle - layout::typeKnobCentre.y;
    // atan2(dx, -dy) inverts layout::onCircle, which places a point at (sin a, -cos a) from the
    // centre, so the result is clockwise from 12 o'clock.
    return std::atan2 (dx, -dy);
}

/** A Bakelite chicken-head pointer knob, cream line along the pointer. */
void drawChickenHead (juce::Graphics& g, juce::Point<float> c, float r, float angle)
{
    // one closed outline: a round back and a pointer with slightly hollow flanks
    const auto back = r * 0.64f;
    const auto tip = r * 1.0f;
    // acos(back / tip) is the angle at which a line from the tip touches the back circle; the 0.98
    // makes the argument 0.653 and the flank about 49 degrees, so the curved sides meet the arc
    // close to that point.
    const auto flank = std::acos (back / (tip * 0.98f));
    const juce::Point<float> origin;
    const auto right = layout::onCircle (origin, back, flank);
    juce::Path head;
    head.startNewSubPath (0.0f, -tip);
    head.quadraticTo (r * 0.16f, -back * 0.95f, right.x, right.y);
    // The arc runs clockwise from the right flank point, round the bottom, to its mirror at 2π -
    // flank, forming the round back.
    head.addCentredArc (0.0f, 0.0f, back, back, 0.0f, flank, juce::MathConstants<float>::twoPi - flank);
    head.quadraticTo (-r * 0.16f, -back * 0.95f, 0.0f, -tip);
    head.closeSubPath();
    head = head.createPathWithRoundedCorners (2.5f);
    // The outline is built around the origin pointing to 12 o'clock, so rotating by angle aims the
    // tip along the same angle as the cream line.
    head.applyTransform (juce::AffineTransform::rotation (angle).translated (c));

    castShadow (g, head, juce::Colours::black.withAlpha (0.8f), 6, { 1, 4 });
    juce::ColourGradient bakelite (juce::Colour (0xff55585c), c.x - r * 0.5f, c.y - r * 0.6f,
                                   juce::Colour (0xff0a0b0c), c.x + r * 0.7f, c.y + r * 0.8f, true);
    bakelite.addColour (0.4, juce::Colour (0xff26282b));
    g.setGradientFill (bakelite);
    g.fillPath (head);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    // The light stroke is shifted up and left, and the black stroke is drawn over it unshifted,
    // leaving a thin highlight on the upper-left edge.
    g.strokePath (head, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (-0.3f, -0.4f));
    g.setColour (juce::Colours::black);
    g.strokePath (head, juce::PathStrokeType (0.8f));

    // a raised dome in the middle
    juce::ColourGradient dome (juce::Colour (0xff5d6165), c.x - r * 0.2f, c.y - r * 0.25f,
                               juce::Colour (0xff141516), c.x + r * 0.4f, c.y + r * 0.4f, true);
    g.setGradientFill (dome);
    g.fillEllipse (c.x - r * 0.36f, c.y - r * 0.36f, r * 0.72f, r * 0.72f);

    g.setColour (palette::legend);
    g.drawLine ({ layout::onCircle (c, r * 0.45f, angle), layout::onCircle (c, r * 0.96f, angle) }, 2.2f);
}

Picture typeKnob (const Lettering& lettering)
{
    Picture p;
    p.file = "knob_type.png";
    p.width = layout::filterTypeKnob.getWidth();
    p.frameHeight = layout::filterTypeKnob.getHeight();
    p.frames = 6;
    p.draw = [&lettering] (juce::Graphics& g, int frame)
    {
        const auto c = layout::typeKnobCentre;
        const auto r = layout::typeKnobRadius;

        // position marks on the enamel, one per type, the chosen one lit
        for (int k = 0; k < 6; ++k)
        {
            const auto a = typeAngle (k);
            const auto mark = layout::onCircle (c, r + 9.0f, a);
            const auto labelY = layout::typeLabelTop + layout::typeLabelPitch * (float) k;
            const bool chosen = k == frame;

            // a thin printed leader from the mark to the label
            g.setColour (palette::legendDim.withAlpha (0.4f));
            g.drawLine ({ layout::onCircle (c, r + 12.0f, a), { layout::typeLabelX - 3.0f, labelY + layout::typeLabelHeight * 0.5f } },
                        0.6f);
            if (chosen)
            {
                drawLed (g, mark, 1.9f, true, palette::ledAmber);
            }
            else
            {
                g.setColour (palette::legendDim);
                g.fillEllipse (mark.x - 1.4f, mark.y - 1.4f, 2.8f, 2.8f);
            }

            g.setColour (chosen ? palette::legend : palette::legendDim);
            const auto capHeight = 6.6f;
            // Centres the 6.6-pixel capitals in the 9-pixel row: the baseline lands at labelY +
            // 7.8, so the caps span labelY + 1.2 to labelY + 7.8.
            const auto baseline = labelY + (layout::typeLabelHeight + capHeight) * 0.5f;
            g.fillPath (lettering.leftAligned (layout::typeNames[k], layout::typeLabelX, baseline, capHeight, 0.3f));
        }

        drawChickenHead (g, c, r, typeAngle (frame));
    };
    return p;
}
} // namespace

void addKnobPictures (PictureList& pictures, const Lettering& lettering)
{
    pictures.push_back (continuousKnob ("knob_large.png", 90, 91));
    pictures.push_back (continuousKnob ("knob_medium.png", 60, 60));
    pictures.push_back (continuousKnob ("knob_small.png", 39, 39));
    pictures.push_back (typeKnob (lettering));
}
} // namespace artgen
