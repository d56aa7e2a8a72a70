#include "processor/DurableFile.h"

#include "ProductIdentity.h"

#if JUCE_WINDOWS
 // only the file calls: no min/max macros over the code below
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #ifndef WIN32_LEAN_AND_MEAN
  #define WIN32_LEAN_AND_MEAN
 #endif
 #include <windows.h>
#else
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

// Our temporaries say whose they are: "." + the product's name + "-" + 8 lower-case hex digits
// + ".tmp". The clean-up below removes nothing of any other name.
juce::String temporaryPrefix()
{
    return "." + juce::String (ProductIdentity::productKey) + "-";
}

juce::File temporaryBeside (const juce::File& file)
{
    return file.getSiblingFile (temporaryPrefix() + juce::String::toHexString (juce::Random().nextInt()).paddedLeft ('0', 8) + ".tmp");
}

bool isTemporaryName (const juce::String& name)
{
    const auto prefix = temporaryPrefix();
    return name.length() == prefix.length() + 12 && name.startsWith (prefix) && name.endsWith (".tmp")
           && name.substring (prefix.length(), prefix.length() + 8).containsOnly ("0123456789abcdef");
}

// Only what a killed save of ours leaves: a plain file, not a link, not a second name of another
// file, and (where files have owners) the user's own. Anything else of that name is someone's.
bool isLeftByUs (const juce::File& file)
{
   #if JUCE_WINDOWS
    const auto attributes = ::GetFileAttributesW (file.getFullPathName().toWideCharPointer());
    if (attributes == INVALID_FILE_ATTRIBUTES
        || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;

    const auto handle = ::CreateFileW (file.getFullPathName().toWideCharPointer(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool single = ::GetFileInformationByHandle (handle, &info) && info.nNumberOfLinks == 1;
    ::CloseHandle (handle);
    return single;
   #else
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)
           && info.st_nlink == 1 && info.st_uid == ::geteuid();
   #endif
}

// A writer killed between creating its temporary file and the rename leaves the file behind for
// good. One untouched for a minute belongs to no write in progress (a write takes moments), so a
// later save in the same folder clears it away.
void removeStaleTemporaries (const juce::File& folder)
{
    const auto staleBefore = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, temporaryPrefix() + "*.tmp", juce::File::findFiles))
    {
        const auto& f = entry.getFile();
        if (isTemporaryName (f.getFileName()) && entry.getModificationTime() < staleBefore && isLeftByUs (f))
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
