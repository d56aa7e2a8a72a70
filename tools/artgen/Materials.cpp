/*
 * Paints the shared hardware pieces (shadows, screws, chrome and turned-metal discs, LEDs and key
 * caps) straight into a caller's Graphics at float coordinates. The helpers build on each other:
 * screws, LEDs and the pictures' own parts use castShadow and fillChromeCircle. Each helper draws
 * back to front: shadow first, then body, then highlights and outline. They leave their last
 * colour or gradient set on the context, so callers must set their own before painting further.
 */
#include "tools/artgen/Materials.h"

namespace artgen
{
void castShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                 juce::Point<int> offset)
{
    // Paints only the shadow, not the shape. Callers fill the shape afterwards, so it covers all
    // of the shadow except the part that spills past its edge.
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

void drawScrew (juce::Graphics& g, juce::Point<float> c, float r, float slotAngle)
{
    juce::Path head;
    head.addEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
    // A 3 px soft shadow, 1 px down. It is drawn before the head, so the head hides all of it
    // except the rim below.
    castShadow (g, head, juce::Colours::black.withAlpha (0.55f), 3, { 0, 1 });

    // countersink ring in the enamel
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (c.x - r - 0.8f, c.y - r - 0.8f, 2 * r + 1.6f, 2 * r + 1.6f, 0.8f);

    // The head is slightly dimmed chrome, at 0.85 brightness.
    fillChromeCircle (g, c, r, 0.85f);

    // the cross, cut into the head: dark groove with a light lower edge
    for (int i = 0; i < 2; ++i)
    {
        // The two grooves lie at slotAngle and a quarter turn later, forming a cross. Each runs
        // 0.62 r either side of the centre. Example r 4.5: grooves 5.58 long, light stroke 1.53
        // wide, dark stroke 1.17 wide.
        const auto a = slotAngle + (float) i * juce::MathConstants<float>::halfPi;
        const juce::Point<float> d { std::cos (a) * r * 0.62f, std::sin (a) * r * 0.62f };
        juce::Line<float> slot (c - d, c + d);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine (slot.withShortenedStart (0).withShortenedEnd (0), r * 0.34f);
        g.setColour (juce::Colour (0xff202326));
        // The dark groove is narrower than the light stroke under it and shifted 0.35 up, so the
        // light shows only along its lower edge.
        g.drawLine (juce::Line<float> (slot.getStart().translated (0, -0.35f), slot.getEnd().translated (0, -0.35f)),
                    r * 0.26f);
    }
}

void fillChromeCircle (juce::Graphics& g, juce::Point<float> c, float r, float brightness)
{
    // shade scales a grey level by brightness and clamps the result to 0..1. Example at brightness
    // 0.85: 250 gives about 0.83, and 70 gives about 0.23.
    const auto shade = [brightness] (juce::uint8 v)
    { return juce::Colour::greyLevel (juce::jlimit (0.0f, 1.0f, (float) v / 255.0f * brightness)); };

    // A radial gradient (last argument true) centred up and left of the middle, reaching past the
    // lower right, so the brightest spot sits upper left.
    juce::ColourGradient metal (shade (250), c.x - r * 0.45f, c.y - r * 0.55f,
                                shade (70), c.x + r * 0.7f, c.y + r * 0.9f, true);
    metal.addColour (0.35, shade (200));
    metal.addColour (0.7, shade (120));
    g.setGradientFill (metal);
    g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);

    // a bright rim light on the lower edge sells the curvature
    juce::Path rim;
    // JUCE arc angles run clockwise from twelve o'clock, so 0.6π..1.4π (108° to 252°) spans the
    // bottom of the circle.
    rim.addCentredArc (c.x, c.y, r - 0.6f, r - 0.6f, 0.0f, juce::MathConstants<float>::pi * 0.6f,
                       juce::MathConstants<float>::pi * 1.4f, true);
    // The rim's alpha scales with brightness, so dimmer metal gets a fainter rim light.
    g.setColour (juce::Colours::white.withAlpha (0.35f * brightness));
    g.strokePath (rim, juce::PathStrokeType (0.8f));

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (c.x - r, c.y - r, 2 * r, 2 * r, 0.7f);
}

void fillTurnedAluminium (juce::Graphics& g, juce::Point<float> c, float r)
{
    // Turned metal reflects in a cross: brightness follows cos 2θ around the centre. JUCE has
    // no conic gradient, so the disc is built from thin overlapping wedges.
    constexpr int wedges = 144;
    // 144 wedges give a step of 2.5° each.
    const auto step = juce::MathConstants<float>::twoPi / (float) wedges;
    for (int i = 0; i < wedges; ++i)
    {
        const auto a = (float) i * step;
        // shine peaks twice per turn (cos 2θ), giving two bright and two dark sectors, and 0.55
        // rotates that pattern. level stays between 0.50 and 0.98, and the smaller cos term
        // brightens one side a little more than the other.
        const auto shine = 0.5f + 0.5f * std::cos (2.0f * (a + 0.55f));
        const auto level = 0.56f + 0.36f * shine + 0.06f * std::cos (a + 0.8f);
        juce::Path wedge;
        // Each wedge spans 1.5 steps, starting half a step before its angle. Neighbours therefore
        // overlap by half a step, and no background shows through the seams.
        wedge.addPieSegment (c.x - r, c.y - r, 2 * r, 2 * r, a - step * 0.5f, a + step * 1.0f, 0.0f);
        g.setColour (juce::Colour::greyLevel (level).withMultipliedSaturation (0.0f));
        g.fillPath (wedge);
    }

    // a soft dome shading on top, darker towards the lower right
    juce::ColourGradient dome (juce::Colours::white.withAlpha (0.18f), c.x - r * 0.4f, c.y - r * 0.5f,
                               juce::Colours::black.withAlpha (0.22f), c.x + r * 0.7f, c.y + r * 0.8f, false);
    // A linear gradient from faint white at the upper left to faint black at the lower right, laid
    // over the wedges.
    g.setGradientFill (dome);
    g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);

    // chamfered edge: bright ring, then a thin dark line
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    // The highlight ring sits 0.7 inside the edge, and the dark line below it marks the outer rim.
    g.drawEllipse (c.x - r + 0.7f, c.y - r + 0.7f, 2 * r - 1.4f, 2 * r - 1.4f, 0.9f);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (c.x - r, c.y - r, 2 * r, 2 * r, 0.6f);
}

void drawLed (juce::Graphics& g, juce::Point<float> c, float r, bool lit, juce::Colour hue)
{
    // chrome bezel
    fillChromeCircle (g, c, r + 1.6f, 0.8f);

    if (lit)
    {
        // halo on the surroundings first, so the bezel edge stays crisp
        juce::ColourGradient halo (hue.withAlpha (0.55f), c.x, c.y, hue.withAlpha (0.0f), c.x + r * 3.2f, c.y, true);
        g.setGradientFill (halo);
        g.fillEllipse (c.x - r * 3.2f, c.y - r * 3.2f, r * 6.4f, r * 6.4f);
        // The bezel is painted again, a little brighter, over the halo, so the glow shows only
        // outside it.
        fillChromeCircle (g, c, r + 1.6f, 0.9f);

        // The lit lens runs from white near the middle, through a brighter hue and the hue itself,
        // to a darker hue at the rim.
        juce::ColourGradient lens (juce::Colours::white, c.x - r * 0.15f, c.y - r * 0.2f,
                                   hue.darker (0.3f), c.x + r, c.y + r, true);
        lens.addColour (0.3, hue.brighter (0.6f));
        lens.addColour (0.7, hue);
        g.setGradientFill (lens);
    }
    else
    {
        // The unlit lens uses only heavily darkened shades of the hue, so the LED's colour can
        // still be told when it is off.
        juce::ColourGradient lens (hue.darker (1.6f), c.x - r * 0.3f, c.y - r * 0.3f,
                                   hue.darker (4.0f), c.x + r, c.y + r, true);
        g.setGradientFill (lens);
    }
    g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);

    // specular dot of the dome
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.75f : 0.45f));
    // An oval specular spot in the upper left, stronger when the LED is lit.
    g.fillEllipse (c.x - r * 0.55f, c.y - r * 0.65f, r * 0.55f, r * 0.42f);
}

void drawKeyCap (juce::Graphics& g, juce::Rectangle<float> b, float corner, bool pressed)
{
    juce::Path cap;
    cap.addRoundedRectangle (b, corner);
    // When pressed, the shadow is fainter, tighter and not offset, so the key looks lower and
    // closer to the surface.
    castShadow (g, cap, juce::Colours::black.withAlpha (pressed ? 0.45f : 0.7f), pressed ? 2 : 4,
                { 0, pressed ? 0 : 2 });

    const auto top = pressed ? juce::Colour (0xff2a2f34) : juce::Colour (0xff444b52);
    const auto bottom = pressed ? juce::Colour (0xff1a1d20) : juce::Colour (0xff202428);
    // A vertical gradient: both points share x 0, so only the top and bottom of b matter.
    juce::ColourGradient body (top, 0.0f, b.getY(), bottom, 0.0f, b.getBottom(), false);
    g.setGradientFill (body);
    g.fillPath (cap);

    // bevel: light upper edge, dark lower edge
    juce::Path upper;
    upper.addRoundedRectangle (b.reduced (0.6f), corner - 0.6f);
    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.08f : 0.22f));
    // An inset outline stroked faintly as the bevel highlight, nudged 0.3 down when the key is up.
    g.strokePath (upper, juce::PathStrokeType (0.8f),
                  juce::AffineTransform::translation (0.0f, pressed ? 0.0f : 0.3f));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    // The black outline comes last, so it stays on top of the fill and the bevel.
    g.strokePath (cap, juce::PathStrokeType (0.9f));
}
} // namespace artgen
