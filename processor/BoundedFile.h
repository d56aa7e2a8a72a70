#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// Reading a file that comes from outside (a preset, the settings file) without trusting what the
// name points to: only a regular file (links to one are followed) of at most maxBytes is read.
// Opening never blocks, so a FIFO without a writer, a device or a folder answers "nothing" at once
// instead of stalling the message thread, and the size is judged on what was opened, not on what
// the name pointed to a moment earlier.
namespace BoundedFile
{
    std::optional<juce::MemoryBlock> read (const juce::File& file, juce::int64 maxBytes);

    // The text of such a file, decoded as the framework reads text files (a byte-order mark selects
    // UTF-16, otherwise UTF-8).
    std::optional<juce::String> readText (const juce::File& file, juce::int64 maxBytes);
}
