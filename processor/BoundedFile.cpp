#include "processor/BoundedFile.h"

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace BoundedFile
{
#if ! JUCE_WINDOWS
// POSIX: open without blocking (a FIFO without a writer would otherwise wait for one), then
// judge what was opened, not what the name pointed to a moment earlier.
std::optional<juce::MemoryBlock> read (const juce::File& file, juce::int64 maxBytes)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};

    std::optional<juce::MemoryBlock> result;
    struct stat info {};
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes)
    {
        // one byte more than the file held, to notice a file that grew after fstat
        juce::MemoryBlock data ((size_t) info.st_size + 1);
        size_t total = 0;
        for (;;)
        {
            const auto n = ::read (fd, static_cast<char*> (data.getData()) + total, data.getSize() - total);
            if (n > 0)
                total += (size_t) n;
            if (n <= 0 || total == data.getSize())
            {
                if (n >= 0 && total < data.getSize())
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
std::optional<juce::MemoryBlock> read (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);
    if ((juce::int64) data.getSize() > maxBytes)
        return {};
    return data;
}
#endif

std::optional<juce::String> readText (const juce::File& file, juce::int64 maxBytes)
{
    if (file == juce::File())
        return {};

    const auto data = read (file, maxBytes);
    if (! data.has_value())
        return {};
    return juce::String::createStringFromData (data->getData(), (int) data->getSize());
}
} // namespace BoundedFile
