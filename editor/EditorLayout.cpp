/*
 * Checks at compile time that the table of children is laid out by child id. Maps each picture to
 * its image embedded in the binary, and to the number of frames in its filmstrip.
 */
#include "editor/EditorLayout.h"

#include "kit/EmbeddedPicture.h"

namespace EditorLayout
{
namespace
{
// row(c) indexes the children array by the enum value, so each row's id must equal its position. A
// row moved, missing or doubled makes the static_assert below fail and stops the build.
constexpr bool rowsFollowIds()
{
    for (int i = 0; i < numChildren; ++i)
        if ((int) children[(size_t) i].id != i)
            return false;
    return true;
}
static_assert (rowsFollowIds(), "each row sits at its child's id");
} // namespace

juce::Image loadPicture (Picture picture)
{
    // Every enumerator has its own case, so the return after the switch is reached only for a
    // value outside the enum, which gets a null image just like none.
    switch (picture)
    {
        case Picture::none:         return {};
        case Picture::buttonFile:   return QT2914_EMBEDDED_PICTURE (button_file);
        case Picture::buttonPrev:   return QT2914_EMBEDDED_PICTURE (button_prev);
        case Picture::buttonNext:   return QT2914_EMBEDDED_PICTURE (button_next);
        case Picture::switchAB:     return QT2914_EMBEDDED_PICTURE (switch_ab);
        case Picture::buttonCopyAB: return QT2914_EMBEDDED_PICTURE (button_copy_ab);
        case Picture::buttonCopyBA: return QT2914_EMBEDDED_PICTURE (button_copy_ba);
        case Picture::footswitch:   return QT2914_EMBEDDED_PICTURE (footswitch);
        case Picture::keySweep:     return QT2914_EMBEDDED_PICTURE (key_sweep);
        case Picture::keyLink:      return QT2914_EMBEDDED_PICTURE (key_link);
        case Picture::knobLarge:    return QT2914_EMBEDDED_PICTURE (knob_large);
        case Picture::knobMedium:   return QT2914_EMBEDDED_PICTURE (knob_medium);
        case Picture::knobSmall:    return QT2914_EMBEDDED_PICTURE (knob_small);
        case Picture::knobType:     return QT2914_EMBEDDED_PICTURE (knob_type);
    }
    return {};
}


int framesOf (Picture picture)
{
    // The continuous knobs have 101 frames, and the type knob has 6, one for each of 0, 0.2, 0.4,
    // 0.6, 0.8 and 1. The footswitch has 4 states, and each other picture button has 2.
    switch (picture)
    {
        case Picture::footswitch:   return 4;
        case Picture::knobLarge:
        case Picture::knobMedium:
        case Picture::knobSmall:    return 101;
        case Picture::knobType:     return 6;
        case Picture::none:         return 1;
        case Picture::buttonFile:
        case Picture::buttonPrev:
        case Picture::buttonNext:
        case Picture::switchAB:
        case Picture::buttonCopyAB:
        case Picture::buttonCopyBA:
        case Picture::keySweep:
        case Picture::keyLink:      return 2;
    }
    return 1;
}
} // namespace EditorLayout
