#pragma once

#include <juce_graphics/juce_graphics.h>

/** The product's colours and the small pieces of hardware that several pictures share. */
namespace artgen
{
namespace palette
{
inline const juce::Colour enamelTop { 0xff2d5f6b };    // deep petrol-teal enamel, lit from above
inline const juce::Colour enamelBottom { 0xff173840 };
inline const juce::Colour legend { 0xfff2ead3 };       // cream screen print
inline const juce::Colour legendDim { 0xff9fb3b2 };
inline const juce::Colour brass { 0xffc9a45c };
inline const juce::Colour graphite { 0xff1b1e21 };
inline const juce::Colour graphiteLight { 0xff2c3136 };
inline const juce::Colour ledRed { 0xffff3b2a };
inline const juce::Colour ledAmber { 0xffffb02e };
inline const juce::Colour panelDark { 0xff1d2226 };
inline const juce::Colour panelEdge { 0xff3a434a };
} // namespace palette

/** A soft shadow of a shape, offset as if lit from above. */
void castShadow (juce::Graphics&, const juce::Path&, juce::Colour, int radius, juce::Point<int> offset);

/** A round cross-head screw. */
void drawScrew (juce::Graphics&, juce::Point<float> centre, float radius, float slotAngle);

/** A round LED in a chrome bezel; lit adds the lens glow and a halo. */
void drawLed (juce::Graphics&, juce::Point<float> centre, float radius, bool lit, juce::Colour hue);

/** Polished metal on a circle: a radial highlight from the upper left. */
void fillChromeCircle (juce::Graphics&, juce::Point<float> centre, float radius, float brightness = 1.0f);

/** Turned aluminium: a flat metal disc with fine concentric machining rings. */
void fillTurnedAluminium (juce::Graphics&, juce::Point<float> centre, float radius);

/** A dark rounded key cap (used by the buttons and keys); pressed sits lower and darker. */
void drawKeyCap (juce::Graphics&, juce::Rectangle<float> bounds, float corner, bool pressed);
} // namespace artgen
