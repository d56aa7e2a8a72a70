#pragma once

#include <juce_graphics/juce_graphics.h>

// The plug-in window as a player must see it, written out on its own (the guard of the editor's
// layout table, not a copy of it): where each control sits and which filmstrip it shows. The
// window host reads the screen against it.
namespace ExpectedWindow
{
constexpr int width = 325;
constexpr int height = 454;

struct Widget
{
    const char* name;
    juce::Rectangle<int> bounds;
    const char* picture;    // compiled-in picture, or nullptr for an invisible hot spot
    const char* altPicture; // a second strip the widget may show instead (the copy button)
    int frames;
    const char* parameter;  // host name of the parameter it shows, or nullptr
};

const Widget widgets[] = {
    { "fileButton_", { 5, 3, 61, 29 }, "button_file_png", nullptr, 2, nullptr },
    { "presetDecButton_", { 261, 3, 30, 28 }, "button_prev_png", nullptr, 2, nullptr },
    { "presetIncButton_", { 291, 3, 31, 28 }, "button_next_png", nullptr, 2, nullptr },
    { "presetMenu_", { 67, 3, 192, 26 }, nullptr, nullptr, 0, nullptr },
    { "abButton_", { 92, 35, 62, 23 }, "switch_ab_png", nullptr, 2, nullptr },
    { "abCopyButton_", { 162, 30, 76, 28 }, "button_copy_ab_png", "button_copy_ba_png", 2, nullptr },
    { "bypassButton_", { 217, 352, 102, 102 }, "footswitch_png", nullptr, 4, "onBypass" },
    { "sweepTypeButton_", { 7, 62, 54, 22 }, "key_sweep_png", nullptr, 2, "sweepDownOn" },
    { "linkOnButton_", { 264, 62, 54, 22 }, "key_link_png", nullptr, 2, "linkOn" },
    { "pedalPosKnob_", { 16, 122, 90, 91 }, "knob_large_png", nullptr, 101, "pedalPos" },
    { "rangeKnob_", { 111, 122, 60, 60 }, "knob_medium_png", nullptr, 101, "range" },
    { "qKnob_", { 177, 122, 60, 60 }, "knob_medium_png", nullptr, 101, "q" },
    { "envAmountKnob_", { 158, 236, 39, 39 }, "knob_small_png", nullptr, 101, "envAmount" },
    { "envAttackKnob_", { 203, 236, 39, 39 }, "knob_small_png", nullptr, 101, "envAttack" },
    { "envReleaseKnob_", { 248, 236, 39, 39 }, "knob_small_png", nullptr, 101, "envRelease" },
    { "levelKnob_", { 243, 122, 60, 60 }, "knob_medium_png", nullptr, 101, "level" },
    { "filterTypeKnob_", { 6, 256, 140, 100 }, "knob_type_png", nullptr, 6, "filterType" },
    { "type1ShortcutButton_", { 114, 270, 18, 9 }, nullptr, nullptr, 0, nullptr },
    { "type2ShortcutButton_", { 114, 285, 18, 9 }, nullptr, nullptr, 0, nullptr },
    { "type3ShortcutButton_", { 114, 300, 18, 9 }, nullptr, nullptr, 0, nullptr },
    { "type4ShortcutButton_", { 114, 315, 32, 9 }, nullptr, nullptr, 0, nullptr },
    { "type5ShortcutButton_", { 114, 330, 32, 9 }, nullptr, nullptr, 0, nullptr },
    { "type6ShortcutButton_", { 114, 345, 32, 9 }, nullptr, nullptr, 0, nullptr },
    { "aboutShowButton_", { 15, 379, 109, 58 }, nullptr, nullptr, 0, nullptr },
};

const Widget* find (const juce::String& name);

// The frame a widget must show for a parameter value (normalised), by the product's rules.
int frameForValue (const Widget&, float value);

// What the screen shows for a widget: the nearest of its frames (composited over the background,
// as the window draws them) and how far the screen is from it (mean absolute difference per
// channel, 0 for an exact match). `strip` is 0 for the widget's picture, 1 for its second one.
struct Reading
{
    int strip = 0;
    int frame = -1;
    double difference = 1.0e9;
};

Reading read (const Widget&, const juce::Image& windowPixels);

// A widget's area of the background with frame k of a strip drawn over it, as the window draws it.
juce::Image composite (const Widget&, const juce::Image& strip, int k);
juce::Image picture (const char* resourceName);

// Mean absolute difference per channel of two images of one size (0 when they are equal).
double difference (const juce::Image&, const juce::Image&);

// Which full-window dialog the screen shows: "about", "alert" (the message box's panel, which the
// overwrite question shares), "browser" (the save browser), or "none".
juce::String shownDialog (const juce::Image& windowPixels);

// Whether a dialog button of the save browser shows at full strength (offered) rather than dimmed.
bool showsOffered (const juce::Image& windowPixels, const char* buttonPicture, juce::Rectangle<int> bounds);

// The buttons the message box (or the overwrite question) shows: "ok" alone, "ok cancel", or
// "none" when the screen shows neither.
juce::String shownAlertButtons (const juce::Image& windowPixels);

// The width in pixels of the dark text in a label's area (0 when there is none).
int inkWidth (const juce::Image& windowPixels, juce::Rectangle<int> area);

// The same label drawn by the framework over the background, for each candidate text; returns
// the candidate whose ink width is nearest to what the screen shows (widths: the measures).
juce::String nearestText (const juce::Image& windowPixels, const Widget& label, const juce::StringArray& candidates,
                          juce::String& widths);
} // namespace ExpectedWindow
