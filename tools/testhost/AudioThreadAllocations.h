#pragma once

#include <juce_core/juce_core.h>

// Counts the heap allocations that a loaded plug-in binary makes on one thread: the test host
// replaces malloc and its relatives (operator new ends there too), and while the calling thread
// has counting switched on, an allocation counts when any frame of its call stack lies in the
// plug-in's own code. So JUCE's hosting code around the plug-in's entry points is not counted,
// but everything under them is: the format wrapper, the processor, and any library or host
// callback they call. Linux only, and not under the address sanitizer (elsewhere available() is
// false).
namespace AudioThreadAllocations
{
    bool available();

    // The loaded shared object whose file name is this one's (the plug-in binary, loaded by the
    // host beforehand). False when no such object is loaded.
    bool watch (const juce::File& binary);

    // Switches counting on or off for the calling thread.
    void count (bool shouldCount);

    int counted();

    // Where the first counted allocation came from: the symbols of its call stack, one a line.
    juce::String firstStack();

    void reset();

    // Counting switched on for the calling thread while this object lives.
    struct Counting
    {
        Counting() { count (true); }
        ~Counting() { count (false); }
    };
}
