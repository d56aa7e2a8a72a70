#pragma once

#include <juce_core/juce_core.h>

// Host state handed straight to the VST3 component's setState, byte for byte as a DAW project or a
// .vstpreset hands it over (JUCE's own hosting wraps state its own way): the plug-in's own stream,
// a VST2 host's chunk bank, the same inside "VstW", a whole preset file, a state without the
// framework's trailer, and a table of blocks that are short or lie about their sizes, each through
// a stream with a size, one without, and one that gives its bytes a piece at a time. Valid blocks
// load and select the program they name, with the bypass they carry; every other block is refused
// and leaves the whole state, the current program and the bypass as they were.
namespace Vst3StateBlocks
{
    // check: "state-blocks", or "state-blocks=ROW" for one row of the table (ROW:STREAM for one
    // stream: sized, unsized, pieces)
    bool run (const juce::File& bundle, const juce::String& check);
}
