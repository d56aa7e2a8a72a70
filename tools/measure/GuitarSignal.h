#pragma once

#include <vector>

// Guitar-like test signals, synthesised (plucked strings, Karplus-Strong) so that they are the
// same on every machine. Levels are those of a direct-injected instrument: peaks at -9 dBFS.
namespace GuitarSignal
{
    // About 9.6 s at 100 BPM: two bars of funk sixteenths on an E9 chord with accents and muted
    // ghost strums, a bar of ringing open chords, a bar of single notes.
    std::vector<float> guitarRiff (double sampleRate);

    // About 7.2 s: a bass line of plucked eighths on the low strings, then a long note.
    std::vector<float> bassRiff (double sampleRate);

    // Both riffs hold a long note or chord from this time on, with a pause before it: where the
    // filter's response to one pick shows best.
    constexpr double sustainedOnset = 4.8;

    // the peak level the riffs are scaled to
    constexpr float peakLevel = 0.355f; // -9 dBFS
}
