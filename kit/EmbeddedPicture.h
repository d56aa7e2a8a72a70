#pragma once

#include "QT2914Pictures.h"

#include <juce_graphics/juce_graphics.h>

// A picture from resources/, built into the binary as QT2914Pictures::<name>_png, decoded on use:
//   const auto image = QT2914_EMBEDDED_PICTURE (knob_large);
#define QT2914_EMBEDDED_PICTURE(name) \
    juce::ImageFileFormat::loadFrom (QT2914Pictures::name##_png, (size_t) QT2914Pictures::name##_pngSize)
