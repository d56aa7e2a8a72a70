#pragma once

#include <juce_core/juce_core.h>

// What reaches the disk, and in which order: a test executable that compiles FileSyncLog.cpp
// records every fsync (with the path of what was synced) and every rename its code makes, then
// passes them on to the C library. Linux only; the calls are real.
namespace FileSyncLog
{
    // Starts a fresh record.
    void start();
    // "fsync PATH" and "rename FROM -> TO", in call order, since start().
    juce::StringArray stop();
}
