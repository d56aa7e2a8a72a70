#include "tools/testhost/AudioThreadAllocations.h"

// The address sanitizer brings its own malloc: under it nothing here may replace it.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define QT2914_SANITIZED_HEAP 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
 #define QT2914_SANITIZED_HEAP 1
#endif

#if JUCE_LINUX && ! defined(QT2914_SANITIZED_HEAP)

 #include <atomic>
 #include <cerrno>
 #include <cstdlib>
 #include <dlfcn.h>
 #include <execinfo.h>
 #include <link.h>

// glibc's own allocator, under the names it exports for programs that replace malloc.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
constexpr int maxFrames = 64;
constexpr int maxRanges = 8;

// The plug-in's loaded segments, found once before counting starts and only read afterwards.
struct Range
{
    std::uintptr_t from, to;
};
Range ranges[maxRanges];
std::atomic<int> numRanges { 0 };

std::atomic<int> allocations { 0 };
void* firstFrames[maxFrames];
std::atomic<int> numFirstFrames { 0 };

thread_local bool counting = false;
thread_local bool inside = false; // backtrace itself must not count, nor recurse

bool inPlugin (void* address)
{
    const auto a = reinterpret_cast<std::uintptr_t> (address);
    for (int i = 0; i < numRanges.load (std::memory_order_acquire); ++i)
        if (a >= ranges[i].from && a < ranges[i].to)
            return true;
    return false;
}

void noteAllocation()
{
    if (! counting || inside)
        return;

    inside = true;
    void* frames[maxFrames];
    const int n = backtrace (frames, maxFrames);
    for (int i = 0; i < n; ++i)
    {
        if (inPlugin (frames[i]))
        {
            if (allocations.fetch_add (1) == 0)
            {
                std::copy (frames, frames + n, firstFrames);
                numFirstFrames.store (n);
            }
            break;
        }
    }
    inside = false;
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        noteAllocation();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }
}

namespace AudioThreadAllocations
{
bool available() { return true; }

bool watch (const juce::File& binary)
{
    // backtrace loads its unwinder on first use, which allocates: do that now
    void* frames[4];
    backtrace (frames, 4);

    struct Search
    {
        juce::String name;
        int found = 0;
    } search { binary.getFileName() };

    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
    {
        auto& s = *static_cast<Search*> (data);
        if (info->dlpi_name == nullptr || juce::File (juce::String::fromUTF8 (info->dlpi_name)).getFileName() != s.name)
            return 0;
        for (int i = 0; i < info->dlpi_phnum && s.found < maxRanges; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];
            if (segment.p_type != PT_LOAD)
                continue;
            const auto from = (std::uintptr_t) (info->dlpi_addr + segment.p_vaddr);
            ranges[s.found++] = { from, from + (std::uintptr_t) segment.p_memsz };
        }
        return 1;
    }, &search);

    numRanges.store (search.found, std::memory_order_release);
    return search.found > 0;
}

void count (bool shouldCount) { counting = shouldCount; }
int counted() { return allocations.load(); }

juce::String firstStack()
{
    juce::String text;
    const int n = numFirstFrames.load();
    for (int i = 0; i < n; ++i)
    {
        Dl_info info {};
        const bool found = dladdr (firstFrames[i], &info) != 0;
        const auto file = found && info.dli_fname != nullptr ? juce::File (info.dli_fname).getFileName() : juce::String ("?");
        // without a symbol, the offset into the file, for addr2line
        const auto offset = (juce::pointer_sized_int) firstFrames[i] - (found ? (juce::pointer_sized_int) info.dli_fbase : 0);
        const auto symbol = found && info.dli_sname != nullptr ? juce::String (info.dli_sname) : "+0x" + juce::String::toHexString (offset);
        text << "    " << file << ": " << symbol << (inPlugin (firstFrames[i]) ? "  (plug-in)" : "") << "\n";
    }
    return text;
}

void reset()
{
    allocations.store (0);
    numFirstFrames.store (0);
}
} // namespace AudioThreadAllocations

#else

namespace AudioThreadAllocations
{
bool available() { return false; }
bool watch (const juce::File&) { return false; }
void count (bool) {}
int counted() { return 0; }
juce::String firstStack() { return {}; }
void reset() {}
} // namespace AudioThreadAllocations

#endif
