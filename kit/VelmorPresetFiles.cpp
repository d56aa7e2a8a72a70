#include "kit/VelmorPresetFiles.h"

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
juce::StringArray componentsOf (const juce::String& path)
{
    juce::StringArray parts;
    parts.addTokens (VelmorPresetFiles::withPlatformSeparators (path),
                     juce::File::getSeparatorString(), {});
    parts.removeEmptyStrings (false);
    return parts;
}

#if ! JUCE_WINDOWS
// POSIX: open without blocking (a FIFO without a writer would otherwise wait for one), then
// judge what was opened, not what the name pointed to a moment earlier.
std::optional<juce::MemoryBlock> readBoundedFile (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};

    std::optional<juce::MemoryBlock> result;
    struct stat info {};
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= VelmorPresetFiles::maxFileBytes)
    {
        // one byte more than allowed, to notice a file that grew after fstat
        juce::MemoryBlock data ((size_t) VelmorPresetFiles::maxFileBytes + 1);
        size_t total = 0;
        for (;;)
        {
            const auto n = ::read (fd, static_cast<char*> (data.getData()) + total, data.getSize() - total);
            if (n > 0)
                total += (size_t) n;
            if (n <= 0 || total == data.getSize())
            {
                if (n >= 0 && total <= (size_t) VelmorPresetFiles::maxFileBytes)
                {
                    data.setSize (total);
                    result = std::move (data);
                }
                break;
            }
        }
    }

    ::close (fd);
    return result;
}
#else
// Windows has no FIFOs in the file system; the framework's stream is enough.
std::optional<juce::MemoryBlock> readBoundedFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > VelmorPresetFiles::maxFileBytes)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (juce::ssize_t) VelmorPresetFiles::maxFileBytes + 1);
    if ((juce::int64) data.getSize() > VelmorPresetFiles::maxFileBytes)
        return {};
    return data;
}
#endif
} // namespace

namespace VelmorPresetFiles
{
juce::String withPlatformSeparators (const juce::String& path)
{
    const auto separator = juce::File::getSeparatorChar();
    return path.replaceCharacter ('\\', separator).replaceCharacter ('/', separator);
}

juce::File lexicallyNormal (const juce::File& file)
{
    const auto full = file.getFullPathName();
    if (! climbsUp (full) && ! full.contains (juce::String (juce::File::getSeparatorString()) + "."))
        return file;

    // the root part ("/" or "C:\") stays; the components after it are resolved
    juce::File result (file);
    while (result.getParentDirectory() != result)
        result = result.getParentDirectory();

    for (const auto& part : componentsOf (full.substring (result.getFullPathName().length())))
    {
        if (part == "..")
            result = result.getParentDirectory();
        else if (part != ".")
            result = result.getChildFile (part);
    }
    return result;
}

bool isInside (const juce::File& file, const juce::File& folder)
{
    return folder != juce::File() && lexicallyNormal (file).isAChildOf (lexicallyNormal (folder));
}

bool climbsUp (const juce::String& path)
{
    return componentsOf (path).contains ("..");
}

std::optional<juce::File> fileInside (const juce::File& folder, const juce::String& path)
{
    const auto p = withPlatformSeparators (path.trim());
    if (p.isEmpty() || folder == juce::File() || climbsUp (p))
        return {};

    if (juce::File::isAbsolutePath (p))
    {
        const juce::File file (p);
        if (isInside (file, folder))
            return file;
        return {};
    }

    // one child per component, so that no component can act as a path of its own
    auto file = folder;
    for (const auto& part : componentsOf (p))
        if (part != ".")
            file = file.getChildFile (part);

    if (! isInside (file, folder))
        return {};
    return file;
}

juce::String relativePath (const juce::File& file, const juce::File& folder)
{
    if (! isInside (file, folder))
        return {};
    return lexicallyNormal (file).getRelativePathFrom (lexicallyNormal (folder));
}

std::optional<juce::String> readText (const juce::File& file)
{
    if (file == juce::File())
        return {};

    const auto data = readBoundedFile (file);
    if (! data.has_value())
        return {};

    // as the framework reads text files: a byte-order mark selects UTF-16, otherwise UTF-8
    return juce::String::createStringFromData (data->getData(), (int) data->getSize());
}

bool writeDocument (const juce::File& file, const juce::XmlElement& document)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    const auto text = document.toString();
    const auto bytes = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();

    // hidden, and without the preset extension, so that no menu lists it while it exists
    const auto temporary = folder.getChildFile ("." + file.getFileName() + "."
                                                + juce::String::toHexString (juce::Random().nextInt64())
                                                + ".part");
    const auto writeTemporary = [&]
    {
        juce::FileOutputStream out (temporary);
        if (! out.openedOk())
            return false;
        const bool written = out.write (bytes, numBytes);
        out.flush();
        return written && out.getStatus().wasOk();
    };

    if (! writeTemporary() || temporary.getSize() != (juce::int64) numBytes
        || ! temporary.replaceFileIn (file))
    {
        temporary.deleteFile();
        return false;
    }
    return true;
}
} // namespace VelmorPresetFiles
