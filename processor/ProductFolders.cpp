#include "processor/ProductFolders.h"

#include "ProductIdentity.h"
#include "processor/BoundedFile.h"

namespace
{
// The folder names the product uses on every platform; Windows installers write the same ones.
const char* const makerFolder = ProductIdentity::vendor;
const char* const productFolder = ProductIdentity::productKey;
const char* const factorySetVersion = "Ver.1.0.0";
const char* const factorySetFallback = "All";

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

juce::File factorySetsFolder()
{
    return ProductFolders::commonDataRoot()
        .getChildFile (makerFolder)
        .getChildFile ("Default Presets")
        .getChildFile (productFolder);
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
    return documentsRoot().getChildFile (makerFolder).getChildFile ("Presets").getChildFile (productFolder);
}

juce::File settingsFile()
{
    return documentsRoot()
        .getChildFile (makerFolder)
        .getChildFile ("Settings")
        .getChildFile (juce::String (productFolder) + ".setting");
}

juce::File factoryPresetFolder()
{
    return factorySetsFolder().getChildFile (factorySetVersion);
}

juce::File factoryPresetFallbackFolder()
{
    return factorySetsFolder().getChildFile (factorySetFallback);
}

juce::File userManualFile()
{
    return commonDataRoot()
        .getChildFile (makerFolder)
        .getChildFile ("User Manuals")
        .getChildFile (juce::String (productFolder) + " Manual.pdf");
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
