#pragma once

// JUCE's VST2 code includes the Steinberg header names; we give it the free FST headers
// (Debian's fst-dev) behind those names, with one declaration changed.
//
// FST declares the speaker array of VstSpeakerArrangement as a flexible member, speakers[].
// JUCE sizes its heap copies as sizeof (VstSpeakerArrangement) plus room for the speakers beyond
// eight, i.e. it counts on eight speakers inside the struct; with speakers[] its hosting code
// writes past the end of the block. Our declaration carries the eight speakers JUCE expects.

#define FST2VST 1
// FST marks the names it has not verified as deprecated and prints notes about them; JUCE uses
// them as they are
#define FST_DONT_DEPRECATE_UNKNOWN 1
#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#if defined(__GNUC__) || defined(__clang__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wcpp"
#endif
#include <pluginterfaces/fst/fst.h>
#if defined(__GNUC__) || defined(__clang__)
 #pragma GCC diagnostic pop
#endif
#undef VstSpeakerArrangement

#ifndef QT2914_VST_SPEAKER_ARRANGEMENT_DEFINED
#define QT2914_VST_SPEAKER_ARRANGEMENT_DEFINED
struct VstSpeakerArrangement
{
    VstInt32 type;
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};
#endif
