#include "processor/DurableFile.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace DurableFile
{
namespace
{
// a few names in case another writer's temporary file stands at the first one
constexpr int temporaryNameAttempts = 8;

juce::File temporaryBeside (const juce::File& file)
{
    return file.getSiblingFile ("." + juce::String::toHexString (juce::Random().nextInt()).paddedLeft ('0', 8) + ".tmp");
}

// A name temporaryBeside gives: "." + 8 lower-case hex digits + ".tmp".
bool isTemporaryName (const juce::String& name)
{
    return name.length() == 13 && name.startsWithChar ('.') && name.endsWith (".tmp")
           && name.substring (1, 9).containsOnly ("0123456789abcdef");
}

// A writer killed between creating its temporary file and the rename leaves the file behind for
// good. Ours are known by their name; one untouched for a minute belongs to no write in progress
// (a write takes moments), so a later save in the same folder clears it away.
void removeStaleTemporaries (const juce::File& folder)
{
    const auto staleBefore = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, ".*.tmp", juce::File::findFiles))
    {
        const auto& f = entry.getFile();
        if (isTemporaryName (f.getFileName()) && entry.getModificationTime() < staleBefore && ! f.isSymbolicLink())
            f.deleteFile();
    }
}
} // namespace

#if ! JUCE_WINDOWS
namespace
{
bool writeAll (int fd, const void* data, size_t numBytes)
{
    auto* p = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        const auto n = ::write (fd, p, numBytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        numBytes -= (size_t) n;
    }
    return true;
}

// The rename is durable only once the folder's own entry list is on the disk.
void syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync (fd); // some file systems cannot sync a folder; the file itself is whole either way
    ::close (fd);
}
} // namespace

bool replaceWithData (const juce::File& file, const void* data, size_t numBytes)
{
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;

    removeStaleTemporaries (file.getParentDirectory());

    juce::File temporary;
    int fd = -1;
    for (int attempt = 0; attempt < temporaryNameAttempts && fd < 0; ++attempt)
    {
        temporary = temporaryBeside (file);
        // new files get the usual bits (0666 less the umask), as the framework creates them
        fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    // an existing file keeps its permission bits (a preset the user made private stays private)
    struct stat old {};
    const bool keepMode = ::stat (file.getFullPathName().toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode);
    bool ok = ! keepMode || ::fchmod (fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll (fd, data, numBytes) && ::fsync (fd) == 0;
    ok = (::close (fd) == 0) && ok;
    ok = ok && ::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;

    if (! ok)
    {
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return false;
    }

    syncFolder (file.getParentDirectory());
    return true;
}
#else
// Windows: the stream's flush writes through (FlushFileBuffers), and replacing an existing file
// keeps its attributes and access rights (ReplaceFile).
bool replaceWithData (const juce::File& file, const void* data, size_t numBytes)
{
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;

    removeStaleTemporaries (file.getParentDirectory());

    juce::File temporary;
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt)
    {
        temporary = temporaryBeside (file);
        if (! temporary.exists())
            break;
    }
    if (temporary.exists())
        return false;

    bool ok = false;
    {
        juce::FileOutputStream out (temporary);
        if (out.openedOk())
        {
            ok = out.write (data, numBytes);
            out.flush();
            ok = ok && out.getStatus().wasOk();
        }
    }
    ok = ok && temporary.getSize() == (juce::int64) numBytes && temporary.replaceFileIn (file);

    if (! ok)
    {
        temporary.deleteFile();
        return false;
    }
    return true;
}
#endif

bool replaceWithText (const juce::File& file, const juce::String& text)
{
    return replaceWithData (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace DurableFile
