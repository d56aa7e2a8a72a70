#include "processor/ProductFolders.h"

#include "ProductIdentity.h"
#include "processor/BoundedFile.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <cstdlib>
 #include <pwd.h>
 #include <unistd.h>
 #include <vector>
#endif

namespace
{
juce::SpinLock overrideLock;
juce::File documentsOverride, commonDataOverride;

juce::File overrideOf (const juce::File& f)
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    return f;
}

#if JUCE_LINUX || JUCE_BSD
// The account's home folder: HOME when it names a folder by an absolute path, else the one the
// account's entry gives; an empty HOME would put every folder under "/" and a relative one under
// the host's working folder, wherever that happens to be. The framework's own lookup (patched,
// cmake/juce-patches) follows the same rule, except that with no home at all it answers "/",
// where this one keeps nothing.
juce::File homeFolder()
{
    if (const char* home = std::getenv ("HOME"); home != nullptr && home[0] == '/')
        return juce::File (juce::CharPointer_UTF8 (home));

    const long suggested = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer ((size_t) (suggested > 0 ? suggested : 16384));
    for (;;)
    {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < 1024 * 1024)
        {
            buffer.resize (buffer.size() * 2);
            continue;
        }
        if (error == 0 && found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (found->pw_dir));
        return {}; // no home folder at all: nothing is kept anywhere
    }
}

// The framework's own lookup (the first XDG_DOCUMENTS_DIR line of ~/.config/user-dirs.dirs that
// names a folder by an absolute path, else ~/Documents): a relative value (or "~name" of no such
// user) would be a folder below the host's working folder, wherever that happens to be. The file
// is read within bounds and without blocking, like any file from outside.
juce::File xdgDocumentsFolder()
{
    constexpr juce::int64 maxConfigBytes = 64 * 1024;
    const auto home = homeFolder();
    if (home == juce::File())
        return {};

    if (const auto config = BoundedFile::readText (home.getChildFile (".config/user-dirs.dirs"), maxConfigBytes))
    {
        for (const auto& line : juce::StringArray::fromLines (*config))
        {
            const auto entry = line.trimStart();
            if (! entry.startsWith ("XDG_DOCUMENTS_DIR"))
                continue;

            const auto value = entry.replace ("$HOME", home.getFullPathName())
                                   .fromFirstOccurrenceOf ("=", false, false)
                                   .trim()
                                   .unquoted();
            const juce::File folder (value);
            if (juce::File::isAbsolutePath (value) && folder.getFullPathName().startsWithChar ('/')
                && folder.isDirectory())
                return folder;
        }
    }
    return home.getChildFile ("Documents");
}
#endif

// one child per folder name, never a separator typed into a name; no root, no folder (a child of
// none would be a folder under "/")
template <size_t n>
juce::File below (juce::File root, const char* const (&path)[n])
{
    if (root == juce::File())
        return {};
    for (const auto* name : path)
        root = root.getChildFile (name);
    return root;
}

juce::File fileIn (const juce::File& folder, const char* name)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}
} // namespace

namespace ProductFolders
{
juce::File documentsRoot()
{
    if (const auto o = overrideOf (documentsOverride); o != juce::File())
        return o;

   #if JUCE_LINUX || JUCE_BSD
    return xdgDocumentsFolder();
   #else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
   #endif
}

juce::File commonDataRoot()
{
    if (const auto o = overrideOf (commonDataOverride); o != juce::File())
        return o;

    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

juce::File userPresetFolder()
{
    return below (documentsRoot(), ProductIdentity::userPresetPath);
}

juce::File settingsFile()
{
    return fileIn (below (documentsRoot(), ProductIdentity::settingsPath), ProductIdentity::settingsFile);
}

juce::File factoryPresetFolder()
{
    return fileIn (below (commonDataRoot(), ProductIdentity::factorySetsPath), ProductIdentity::factorySet);
}

juce::File factoryPresetFallbackFolder()
{
    return fileIn (below (commonDataRoot(), ProductIdentity::factorySetsPath), ProductIdentity::factorySetFallback);
}

juce::File userManualFile()
{
    return fileIn (below (commonDataRoot(), ProductIdentity::manualPath), ProductIdentity::manualFile);
}

ScopedRoots::ScopedRoots (const juce::File& documents, const juce::File& commonData)
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    previousDocuments = documentsOverride;
    previousCommonData = commonDataOverride;
    if (documents != juce::File())
        documentsOverride = documents;
    if (commonData != juce::File())
        commonDataOverride = commonData;
}

ScopedRoots::~ScopedRoots()
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    documentsOverride = previousDocuments;
    commonDataOverride = previousCommonData;
}
} // namespace ProductFolders
