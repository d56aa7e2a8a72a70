#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the editor puts its controls, in window pixels. The background prints its legends
    and scales around these, and the knob strips are drawn to fit them. */
namespace artgen::layout
{
inline constexpr int windowWidth = 325;
inline constexpr int windowHeight = 454;

inline const juce::Rectangle<int> fileButton { 5, 3, 61, 29 };
inline const juce::Rectangle<int> presetDecButton { 261, 3, 30, 28 };
inline const juce::Rectangle<int> presetIncButton { 291, 3, 31, 28 };
inline const juce::Rectangle<int> presetMenu { 67, 3, 192, 26 };
inline const juce::Rectangle<int> abButton { 92, 35, 62, 23 };
inline const juce::Rectangle<int> abCopyButton { 162, 30, 76, 28 };
inline const juce::Rectangle<int> bypassButton { 217, 352, 102, 102 };
inline const juce::Rectangle<int> sweepTypeButton { 7, 62, 54, 22 };
inline const juce::Rectangle<int> linkOnButton { 264, 62, 54, 22 };
inline const juce::Rectangle<int> pedalPosKnob { 16, 122, 90, 91 };
inline const juce::Rectangle<int> rangeKnob { 111, 122, 60, 60 };
inline const juce::Rectangle<int> qKnob { 177, 122, 60, 60 };
inline const juce::Rectangle<int> levelKnob { 243, 122, 60, 60 };
inline const juce::Rectangle<int> envAmountKnob { 158, 236, 39, 39 };
inline const juce::Rectangle<int> envAttackKnob { 203, 236, 39, 39 };
inline const juce::Rectangle<int> envReleaseKnob { 248, 236, 39, 39 };
inline const juce::Rectangle<int> filterTypeKnob { 6, 256, 140, 100 };
inline const juce::Rectangle<int> aboutShowButton { 15, 379, 109, 58 };

/** The hot spots over the type labels, in the type knob's own frame: row k starts at
    (108, 14 + 15 k); the short names are 18 wide, the Mu names 32, all 9 high. */
inline constexpr float typeLabelX = 108.0f;
inline constexpr float typeLabelTop = 14.0f;
inline constexpr float typeLabelPitch = 15.0f;
inline constexpr float typeLabelHeight = 9.0f;
inline const char* const typeNames[] { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };

/** The pointer knob inside the type knob's frame. */
inline const juce::Point<float> typeKnobCentre { 50.0f, 52.0f };
inline constexpr float typeKnobRadius = 27.0f;

/** A knob's round body: radius for a frame of the given width. The background prints the
    scale just outside it. */
inline float knobBodyRadius (int frameWidth)
{
    if (frameWidth >= 80) return 33.0f;
    if (frameWidth >= 50) return 22.0f;
    return 14.0f;
}

/** Continuous knobs turn 300 degrees, from 7 o'clock (frame 0) to 5 o'clock (frame 100).
    Angles are clockwise from 12 o'clock, as in juce::Path::addCentredArc. */
inline constexpr float knobStartAngle = -150.0f * juce::MathConstants<float>::pi / 180.0f;
inline constexpr float knobEndAngle = 150.0f * juce::MathConstants<float>::pi / 180.0f;

inline juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
} // namespace artgen::layout
