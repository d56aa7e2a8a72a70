#pragma once

#include "tools/testhost/HostedPlugin.h"

// A fixed rendering through the built plug-in: every filter type in stereo and mono, with envelope,
// pedal automation, a model change and the footswitch ramp, plus other rates and block sizes. The
// input is made from integer and basic float arithmetic only, so it has the same bits on every
// platform. Used to compare builds for different platforms sample for sample.
//   render-write=FILE    writes the rendering (input and output of each scene, float32)
//   render-compare=FILE  renders and compares bit for bit with a file written by render-write,
//                        scene by scene; fails on any difference and says how large it is
//   render-close=FILE    the same, but passes differences below -100 dBFS (and prints them):
//                        builds on different C maths libraries round a few results apart
namespace RenderCheck
{
    bool run (HostedPlugin::Format, const juce::File& plugin, const juce::String& check);
}
