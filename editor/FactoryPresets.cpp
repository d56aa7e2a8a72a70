#include "editor/FactoryPresets.h"

namespace FactoryPresets
{
namespace
{
// The file arrives whole or not at all: a copy cut short must not leave a truncated preset that
// would then count as one the user already has.
bool copyWhole (const juce::File& source, const juce::File& target)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    return source.copyFileTo (temporary.getFile()) && temporary.overwriteTargetFileWithTemporary();
}

// Anything at the target's name (a file, a folder, even a dangling link) belongs to the user.
bool userHas (const juce::File& target)
{
    return target.exists() || target.isSymbolicLink();
}
} // namespace

bool copyMissingFiles (const juce::File& set, const juce::File& destination)
{
    if (! set.isDirectory() || ! destination.createDirectory())
        return false;

    bool complete = true;
    for (const auto& entry : juce::RangedDirectoryIterator (set, false, "*",
                                                            juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& source = entry.getFile();
        const auto target = destination.getChildFile (source.getFileName());

        if (entry.isDirectory())
        {
            if (source.isSymbolicLink())
                continue;

            if (target.isSymbolicLink() || (target.exists() && ! target.isDirectory()))
                continue; // the user keeps whatever stands there

            complete = copyMissingFiles (source, target) && complete;
        }
        else if (! userHas (target))
        {
            complete = copyWhole (source, target) && complete;
        }
    }

    return complete;
}

bool install (bool alreadyCopied, const Locations& locations)
{
    bool copied = alreadyCopied;

    if (! copied && locations.currentSet.isDirectory())
        copied = copyMissingFiles (locations.currentSet, locations.userFolder);

    // the fallback set only seeds a user folder that does not exist yet; it never counts as copied
    if (! copied && ! locations.userFolder.isDirectory() && locations.fallbackSet.isDirectory())
        copyMissingFiles (locations.fallbackSet, locations.userFolder);

    return copied;
}
} // namespace FactoryPresets
