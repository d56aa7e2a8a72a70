#pragma once

#include "tools/artgen/Lettering.h"

#include <functional>
#include <vector>

namespace artgen
{
/** One output file: a vertical filmstrip of frames (a single picture is a strip of one).
    draw paints frame k into a context whose origin is the frame's top-left corner and whose
    clip is the frame. */
struct Picture
{
    juce::String file;
    int width = 0;
    int frameHeight = 0;
    int frames = 1;
    bool opaque = false; // written without an alpha channel
    std::function<void (juce::Graphics&, int frame)> draw;
};

using PictureList = std::vector<Picture>;

void addPanelPictures (PictureList&, const Lettering&);   // background
void addKnobPictures (PictureList&, const Lettering&);    // the three knob sizes and the type knob
void addSwitchPictures (PictureList&, const Lettering&);  // buttons, keys, A/B switch, footswitch
void addDialogPictures (PictureList&, const Lettering&);  // dialog panels, titles, icons, buttons
void addAboutPicture (PictureList&, const Lettering&);    // the about box

/** Renders every frame of a picture into one image. */
juce::Image render (const Picture&);
} // namespace artgen
