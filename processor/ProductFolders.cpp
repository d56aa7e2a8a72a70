#include "processor/ProductFolders.h"

#include "ProductIdentity.h"
#include "processor/BoundedFile.h"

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
// The framework's own lookup (the first XDG_DOCUMENTS_DIR line of ~/.config/user-dirs.dirs that
// names a folder, else ~/Documents), except that a relative value counts as unset: the framework
// would take it below the host's working folder, wherever that happens to be. The file is read
// within bounds and without blocking, like any file from outside.
juce::File xdgDocumentsFolder()
{
    constexpr juce::int64 maxConfigBytes = 64 * 1024;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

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
            if (juce::File::isAbsolutePath (value) && juce::File (value).isDirectory())
                return juce::File (value);
        }
    }
    return home.getChildFile ("Documents");
}
#endif

// one child per folder name, never a separator typed into a name
template <size_t n>
juce::File below (juce::File root, const char* const (&path)[n])
{
    for (const auto* name : path)
        root = root.getChildFile (name);
    return root;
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
    return below (documentsRoot(), ProductIdentity::settingsPath).getChildFile (ProductIdentity::settingsFile);
}

juce::File factoryPresetFolder()
{
    return below (commonDataRoot(), ProductIdentity::factorySetsPath).getChildFile (ProductIdentity::factorySet);
}

juce::File factoryPresetFallbackFolder()
{
    return below (commonDataRoot(), ProductIdentity::factorySetsPath).getChildFile (ProductIdentity::factorySetFallback);
}

juce::File userManualFile()
{
    return below (commonDataRoot(), ProductIdentity::manualPath).getChildFile (ProductIdentity::manualFile);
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
