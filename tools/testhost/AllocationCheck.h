#pragma once

#include "tools/testhost/HostedPlugin.h"

// The plug-in's process call on a host's audio thread allocates nothing, block after block: the
// format wrapper as built, around the processor, through every path a session takes (host
// automation, learned MIDI footswitch and pedal, filter-type cross-fades, direction flips,
// footswitch ramps and full bypass), in stereo and mono. The blocks after a first pass through
// all of them are counted (see the .cpp for what that first pass may set up once per thread).
// Counted by AudioThreadAllocations; where counting is not available the check says so and passes.
namespace AllocationCheck
{
    bool run (HostedPlugin::Format, const juce::File& plugin);
}
