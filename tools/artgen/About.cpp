/*
 * Paints the single opaque about picture at window size: a radial night background, a slanted gold
 * wordmark, a caption aligned to the version label, a fan of band-pass response curves, the six
 * type names and centred credit lines. addAboutPicture wraps drawAbout in the Picture's draw
 * callback and holds the Lettering by reference, so the Lettering must outlive every call of that
 * callback.
 */
#include "tools/artgen/Layout.h"
#include "tools/artgen/Materials.h"
#include "tools/artgen/Picture.h"

namespace artgen
{
namespace
{
// The about box's version label sits at (150, 112, 100, 16) and draws its text bottom-left,
// so the printed caption ends just left of it on the same baseline.
const juce::Rectangle<float> versionLabel { 150.0f, 112.0f, 100.0f, 16.0f };
constexpr float versionBaseline = 125.0f;

/** A fan of resonant band-pass curves sweeping up the spectrum: what a wah does. */
void drawSweep (juce::Graphics& g, juce::Rectangle<float> area)
{
    // log frequency axis from 100 Hz to 6 kHz; gain axis from -36 dB to +14 dB
    const auto xOf = [area] (double f) { return area.getX() + area.getWidth() * (float) (std::log (f / 100.0) / std::log (60.0)); };
    // xOf puts 100 Hz at the left edge and 6000 Hz at the right, as log(6000 / 100) / log(60) is
    // 1; yOf puts -36 dB at the bottom and +14 dB at the top, so 0 dB sits 36 / 50 = 72 % of the
    // height up.
    const auto yOf = [area] (double dB) { return area.getBottom() - area.getHeight() * (float) ((dB + 36.0) / 50.0); };

    // faint grid: octaves and the 0 dB line
    g.setColour (palette::legendDim.withAlpha (0.12f));
    for (double f = 125.0; f < 6000.0; f *= 2.0)
        g.drawVerticalLine (juce::roundToInt (xOf (f)), area.getY(), area.getBottom());
    g.drawHorizontalLine (juce::roundToInt (yOf (0.0)), area.getX(), area.getRight());

    constexpr int curves = 7;
    for (int i = 0; i < curves; ++i)
    {
        const auto t = (double) i / (double) (curves - 1);
        // Centres are spaced evenly on the log axis from 350 Hz (t = 0) to 2200 Hz (t = 1); the
        // middle curve, i = 3, peaks near 877 Hz, the geometric mean of the two.
        const auto centre = 350.0 * std::pow (2200.0 / 350.0, t);
        const auto q = 7.0;
        const auto peak = 12.0;
        juce::Path curve;
        for (int px = 0; px <= (int) area.getWidth(); ++px)
        {
            // Inverts xOf for each pixel column: px = 0 gives 100 Hz and px = width gives 6000 Hz.
            const auto f = 100.0 * std::pow (60.0, (double) px / (double) area.getWidth());
            const auto ratio = f / centre - centre / f;
            // At f = centre the ratio is 0 and the curve peaks at +12 dB; away from it the q² term
            // makes it fall steeply, and the clamp on the next line holds the tails on the -36 dB
            // bottom edge.
            const auto dB = peak - 10.0 * std::log10 (1.0 + q * q * ratio * ratio);
            const juce::Point<float> p { area.getX() + (float) px, yOf (juce::jmax (-36.0, dB)) };
            if (px == 0) curve.startNewSubPath (p); else curve.lineTo (p);
        }
        const auto colour = juce::Colour (0xff4fb3bf).interpolatedWith (palette::brass.brighter (0.4f), (float) t);
        // Only the middle one of the seven curves draws at full strength; the others fade to 0.55.
        const auto emphasis = i == curves / 2 ? 1.0f : 0.55f;
        g.setColour (colour.withAlpha (0.18f * emphasis));
        g.strokePath (curve, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (colour.withAlpha (emphasis));
        g.strokePath (curve, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawAbout (juce::Graphics& g, const Lettering& text)
{
    const auto w = (float) layout::windowWidth, h = (float) layout::windowHeight;
    juce::ColourGradient night (juce::Colour (0xff1c3a42), w * 0.5f, 60.0f, juce::Colour (0xff07090a), w * 0.5f, h, true);
    g.setGradientFill (night);
    g.fillAll();

    const auto cx = w * 0.5f;

    // wordmark
    juce::ColourGradient gold (palette::brass.brighter (0.8f), 0.0f, 34.0f, palette::brass.darker (0.2f), 0.0f, 62.0f,
                               false);
    g.setGradientFill (gold);
    auto brand = text.centred ("Sonovra", cx, 62.0f, 26.0f, 1.2f);
    // The shear moves each point by -0.18 times its y, which at the baseline y = 62 is 11.16 to
    // the left; the translation adds 11.16 back, so the baseline stays put and the letters lean
    // right, with a point at y = 36 ending 4.68 to the right.
    brand.applyTransform (juce::AffineTransform::shear (-0.18f, 0.0f).translated (0.18f * 62.0f, 0.0f));
    g.fillPath (brand);

    g.setColour (palette::legend);
    g.fillPath (text.centred ("QT2914", cx, 88.0f, 15.0f, 5.0f));

    // the caption whose value the version label prints beside it
    g.setColour (palette::legendDim);
    auto caption = text.line ("VERSION", 7.0f, 1.5f);
    // The caption is built at the origin so its ink bounds are known, then moved so its right edge
    // ends 6 pixels left of the label: with an ink right of 40 the shift is 150 - 6 - 40 = 104.
    caption.applyTransform (juce::AffineTransform::translation (versionLabel.getX() - 6.0f - caption.getBounds().getRight(),
                                                                versionBaseline));
    g.fillPath (caption);

    g.setColour (palette::brass.withAlpha (0.7f));
    g.fillRect (juce::Rectangle<float> (40.0f, 142.0f, w - 80.0f, 1.0f));

    drawSweep (g, { 40.0f, 152.0f, w - 80.0f, 78.0f });

    g.setColour (palette::legend);
    g.fillPath (text.centred ("WAH AND ENVELOPE FILTER", cx, 250.0f, 6.5f, 1.6f));

    // the six types, as on the panel
    g.setColour (palette::legendDim);
    // Names sit 44 apart, from x = 52 to 272, whose midpoint 162 is near the window centre of
    // 162.5.
    float x = 52.0f;
    for (auto name : layout::typeNames)
    {
        g.fillPath (text.centred (name, x, 270.0f, 6.0f, 0.6f));
        x += 44.0f;
    }

    g.setColour (palette::brass.withAlpha (0.7f));
    g.fillRect (juce::Rectangle<float> (40.0f, 284.0f, w - 80.0f, 1.0f));

    // credits and notices
    g.setColour (palette::legend);
    g.fillPath (text.centred ("DESIGN, SOUND AND ARTWORK", cx, 310.0f, 5.5f, 1.4f));
    g.setColour (palette::brass.brighter (0.3f));
    g.fillPath (text.centred ("VELMOR", cx, 328.0f, 8.0f, 4.0f));

    g.setColour (palette::legendDim);
    float y = 362.0f;
    for (auto line : { "BUILT WITH JUCE AND RELEASED UNDER THE GPL V3.",
                       "VST IS A TRADEMARK OF STEINBERG MEDIA TECHNOLOGIES GMBH.",
                       "AAX IS A TRADEMARK OF AVID TECHNOLOGY, INC." })
    {
        g.fillPath (text.centred (line, cx, y, 4.4f, 0.5f));
        y += 11.0f;
    }

    g.setColour (palette::legend.withAlpha (0.55f));
    g.fillPath (text.centred ("CLICK TO CLOSE", cx, h - 16.0f, 5.0f, 2.0f));
}
} // namespace

void addAboutPicture (PictureList& pictures, const Lettering& text)
{
    Picture about;
    about.file = "about.png";
    about.width = layout::windowWidth;
    about.frameHeight = layout::windowHeight;
    about.opaque = true;
    about.draw = [&text] (juce::Graphics& g, int) { drawAbout (g, text); };
    pictures.push_back (about);
}
} // namespace artgen
