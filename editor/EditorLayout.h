#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/ParameterTable.h"

#include <array>

// The plug-in window as data: every child of the editor with its class, picture, bounds and the
// parameter it is bound to, in creation order (which is also the z-order: the hot spots lie over
// the filter-type knob, the dialogs over everything).
namespace EditorLayout
{
constexpr int width = 325;
constexpr int height = 454;

// One id per child, in creation order.
enum class Child
{
    fileButton_,
    presetDecButton_,
    presetIncButton_,
    presetMenu_,
    abButton_,
    abCopyButton_,
    bypassButton_,
    sweepTypeButton_,
    linkOnButton_,
    pedalPosKnob_,
    rangeKnob_,
    qKnob_,
    envAmountKnob_,
    envAttackKnob_,
    envReleaseKnob_,
    levelKnob_,
    filterTypeKnob_,
    type1ShortcutButton_,
    type2ShortcutButton_,
    type3ShortcutButton_,
    type4ShortcutButton_,
    type5ShortcutButton_,
    type6ShortcutButton_,
    aboutShowButton_,
    aboutContainer_,
    savePresetBrowser_,
    overwritePresetComponent_,
    alert_,
    count
};

constexpr int numChildren = (int) Child::count;

// The kit class a child is made of.
enum class Kind
{
    kickButton,      // Velmor2StateKickButton (a hot spot when it has no picture)
    toggleButton,    // Velmor2StateButton
    footswitch,      // Velmor4StateButton3PDTMidiLearn
    learnKnob,       // VelmorKnobMidiLearn
    knob,            // VelmorKnob, 101 frames
    typeKnob,        // VelmorKnob, 0..1 in steps of 0.2, 6 frames
    presetMenu,      // VelmorPresetMenu
    aboutBox,        // VelmorSplashScreen
    presetBrowser,   // VelmorPresetBrowser
    overwriteDialog, // VelmorOverwriteComponent
    alertDialog      // VelmorAlertComponent
};

enum class Picture
{
    none,
    buttonFile,
    buttonPrev,
    buttonNext,
    switchAB,
    buttonCopyAB,
    buttonCopyBA,
    footswitch,
    keySweep,
    keyLink,
    knobLarge,
    knobMedium,
    knobSmall,
    knobType
};

namespace Param = ParameterTable;
constexpr int noParameter = -1;

// (x, y, width, height) in the window
struct Bounds
{
    int x, y, width, height;
    juce::Rectangle<int> toRectangle() const { return { x, y, width, height }; }
};

struct ChildRow
{
    Child id;
    const char* name;        // component name; the MIDI-learn messages carry it
    Kind kind;
    Picture picture;
    Bounds bounds;
    int parameter;           // the bound parameter (ParameterTable::Index), or noParameter
    int choiceIndex;         // type: the filter type a hot spot selects, or -1
};

// Hidden full-window children are shown on demand; everything else is visible.
constexpr bool isHiddenKind (Kind k)
{
    return k == Kind::aboutBox || k == Kind::presetBrowser || k == Kind::overwriteDialog || k == Kind::alertDialog;
}

constexpr Bounds fullWindow { 0, 0, width, height };

inline constexpr std::array<ChildRow, numChildren> children { {
    // id                                name                         class                  picture                bounds                 parameter                 type
    { Child::fileButton_,               "fileButton_",               Kind::kickButton,      Picture::buttonFile,   { 5, 3, 61, 29 },      noParameter,              -1 },
    { Child::presetDecButton_,          "presetDecButton_",          Kind::kickButton,      Picture::buttonPrev,   { 261, 3, 30, 28 },    noParameter,              -1 },
    { Child::presetIncButton_,          "presetIncButton_",          Kind::kickButton,      Picture::buttonNext,   { 291, 3, 31, 28 },    noParameter,              -1 },
    { Child::presetMenu_,               "presetMenu_",               Kind::presetMenu,      Picture::none,         { 67, 3, 192, 26 },    noParameter,              -1 },
    { Child::abButton_,                 "abButton_",                 Kind::toggleButton,    Picture::switchAB,     { 92, 35, 62, 23 },    noParameter,              -1 },
    { Child::abCopyButton_,             "abCopyButton_",             Kind::kickButton,      Picture::buttonCopyAB, { 162, 30, 76, 28 },   noParameter,              -1 },
    { Child::bypassButton_,             "bypassButton_",             Kind::footswitch,      Picture::footswitch,   { 217, 352, 102, 102 }, Param::onBypass,         -1 },
    { Child::sweepTypeButton_,          "sweepTypeButton_",          Kind::toggleButton,    Picture::keySweep,     { 7, 62, 54, 22 },     Param::sweepDownOn,       -1 },
    { Child::linkOnButton_,             "linkOnButton_",             Kind::toggleButton,    Picture::keyLink,      { 264, 62, 54, 22 },   Param::linkOn,            -1 },
    { Child::pedalPosKnob_,             "pedalPosKnob_",             Kind::learnKnob,       Picture::knobLarge,    { 16, 122, 90, 91 },   Param::pedalPos,          -1 },
    { Child::rangeKnob_,                "rangeKnob_",                Kind::knob,            Picture::knobMedium,   { 111, 122, 60, 60 },  Param::range,             -1 },
    { Child::qKnob_,                    "qKnob_",                    Kind::knob,            Picture::knobMedium,   { 177, 122, 60, 60 },  Param::q,                 -1 },
    { Child::envAmountKnob_,            "envAmountKnob_",            Kind::knob,            Picture::knobSmall,    { 158, 236, 39, 39 },  Param::envAmount,         -1 },
    { Child::envAttackKnob_,            "envAttackKnob_",            Kind::knob,            Picture::knobSmall,    { 203, 236, 39, 39 },  Param::envAttack,         -1 },
    { Child::envReleaseKnob_,           "envReleaseKnob_",           Kind::knob,            Picture::knobSmall,    { 248, 236, 39, 39 },  Param::envRelease,        -1 },
    { Child::levelKnob_,                "levelKnob_",                Kind::knob,            Picture::knobMedium,   { 243, 122, 60, 60 },  Param::level,             -1 },
    { Child::filterTypeKnob_,           "filterTypeKnob_",           Kind::typeKnob,        Picture::knobType,     { 6, 256, 140, 100 },  Param::filterType,        -1 },
    { Child::type1ShortcutButton_,      "type1ShortcutButton_",      Kind::kickButton,      Picture::none,         { 114, 270, 18, 9 },   Param::filterType,        0 },
    { Child::type2ShortcutButton_,      "type2ShortcutButton_",      Kind::kickButton,      Picture::none,         { 114, 285, 18, 9 },   Param::filterType,        1 },
    { Child::type3ShortcutButton_,      "type3ShortcutButton_",      Kind::kickButton,      Picture::none,         { 114, 300, 18, 9 },   Param::filterType,        2 },
    { Child::type4ShortcutButton_,      "type4ShortcutButton_",      Kind::kickButton,      Picture::none,         { 114, 315, 32, 9 },   Param::filterType,        3 },
    { Child::type5ShortcutButton_,      "type5ShortcutButton_",      Kind::kickButton,      Picture::none,         { 114, 330, 32, 9 },   Param::filterType,        4 },
    { Child::type6ShortcutButton_,      "type6ShortcutButton_",      Kind::kickButton,      Picture::none,         { 114, 345, 32, 9 },   Param::filterType,        5 },
    { Child::aboutShowButton_,          "aboutShowButton_",          Kind::kickButton,      Picture::none,         { 15, 379, 109, 58 },  noParameter,              -1 },
    { Child::aboutContainer_,           "aboutContainer_",           Kind::aboutBox,        Picture::none,         fullWindow,            noParameter,              -1 },
    { Child::savePresetBrowser_,        "savePresetBrowser_",        Kind::presetBrowser,   Picture::none,         fullWindow,            noParameter,              -1 },
    { Child::overwritePresetComponent_, "overwritePresetComponent_", Kind::overwriteDialog, Picture::none,         fullWindow,            noParameter,              -1 },
    { Child::alert_,                    "alert_",                    Kind::alertDialog,     Picture::none,         fullWindow,            noParameter,              -1 },
} };

constexpr const ChildRow& row (Child c) { return children[(size_t) c]; }

// The picture a child starts with, decoded from its compiled-in PNG (a null image for none).
juce::Image loadPicture (Picture);

// Frame count of a picture's filmstrip (1 for a plain picture).
int framesOf (Picture);
} // namespace EditorLayout
