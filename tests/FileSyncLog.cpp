#include "tests/FileSyncLog.h"

#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace
{
std::mutex lock;
bool recording = false;
juce::StringArray calls;

template <typename Describe>
void record (Describe describe)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (recording)
        calls.add (describe());
}

juce::String pathOf (int fd)
{
    char path[4096] = {};
    const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), path, sizeof (path) - 1);
    return length > 0 ? juce::String (juce::CharPointer_UTF8 (path), (size_t) length) : juce::String ("fd " + juce::String (fd));
}

template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (::dlsym (RTLD_NEXT, name));
}
} // namespace

// These definitions stand in front of the C library's for everything linked into the executable.
extern "C" int fsync (int fd)
{
    record ([fd] { return "fsync " + pathOf (fd); });
    static const auto real = next<int (*) (int)> ("fsync");
    return real (fd);
}

// (declared noexcept by the C library's header in C++)
extern "C" int rename (const char* from, const char* to) noexcept
{
    record ([=] { return "rename " + juce::String (juce::CharPointer_UTF8 (from)) + " -> " + juce::String (juce::CharPointer_UTF8 (to)); });
    static const auto real = next<int (*) (const char*, const char*)> ("rename");
    return real (from, to);
}

namespace FileSyncLog
{
void start()
{
    const std::lock_guard<std::mutex> guard (lock);
    calls.clear();
    recording = true;
}

juce::StringArray stop()
{
    const std::lock_guard<std::mutex> guard (lock);
    recording = false;
    return calls;
}
} // namespace FileSyncLog
