#pragma once

#include <vector>

#include "tools/measure/Settings.h"

// Runs a fresh processor, set up the way a host sets up a mono insert (48 kHz unless told
// otherwise), with the given settings applied before preparation so that nothing fades in.
namespace ProcessorRun
{
    constexpr double defaultSampleRate = 48000.0;
    constexpr int blockSize = 256;

    // The processed signal. The processor first runs settleSeconds of silence so that the pedal
    // glide and the follower's smoothing have reached the settings; that part is not returned.
    std::vector<float> process (const Settings&, const std::vector<float>& input,
                                double sampleRate = defaultSampleRate, double settleSeconds = 1.0);
}
