#pragma once

#include <juce_core/juce_core.h>

// Replacing a file's content so that, whatever happens meanwhile (a full disk, a crash, a power
// loss), the file holds either its old bytes or all of the new ones, never a mix or nothing:
//   1. the bytes go to a temporary file beside it, which is synced to the disk;
//   2. the temporary file is renamed over the file;
//   3. the folder is synced, so that the rename survives a power loss too.
// The temporary name is short, hidden and fixed in length ("." + the product's name + "-" + 8 hex
// digits + ".tmp"), so any name the file system takes for the file itself works, no folder listing
// of ours shows it while it exists, and it says whose it is. A file that exists keeps its
// permission bits. On failure the old file is as it was and no temporary file is left. The parent
// folder must exist. A temporary file that a killed writer of ours left in the folder (that name, a
// plain file with one link, the user's own, untouched for a minute) goes at the next save there;
// nothing else is removed.
namespace DurableFile
{
    bool replaceWithData (const juce::File& file, const void* data, size_t numBytes);
    bool replaceWithText (const juce::File& file, const juce::String& text); // as UTF-8, no byte-order mark
}
