#include "editor/FactoryPresets.h"

#include "kit/VelmorPresetFiles.h"
#include "processor/BoundedFile.h"
#include "processor/DurableFile.h"

namespace FactoryPresets
{
namespace
{
// Only what a preset file can be is copied: a regular file within the preset size cap, read
// without blocking, so that a FIFO or a link to a device in the set can neither stall the window's
// opening nor fill the disk. The copy arrives whole or not at all: one cut short must not leave a
// truncated preset that would then count as one the user already has.
enum class Copy { done, notAPresetFile, failed };

Copy copyWhole (const juce::File& source, const juce::File& target)
{
    const auto data = BoundedFile::read (source, VelmorPresetFiles::maxFileBytes);
    if (! data.has_value())
        return Copy::notAPresetFile;
    return DurableFile::replaceWithData (target, data->getData(), data->getSize()) ? Copy::done : Copy::failed;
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
            // A file of the set that cannot be copied stays uncopied for good: counting it as a
            // failure would copy the set again at every opening and bring back every preset the
            // user has deleted since. Only a failure to write (a full disk) asks for another try.
            complete = copyWhole (source, target) != Copy::failed && complete;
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
