#include "processor/ProductFolders.h"

#include "ProductIdentity.h"

namespace
{
juce::SpinLock overrideLock;
juce::File documentsOverride, commonDataOverride;

juce::File overrideOf (const juce::File& f)
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    return f;
}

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
    const auto o = overrideOf (documentsOverride);
    return o != juce::File() ? o : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File commonDataRoot()
{
    const auto o = overrideOf (commonDataOverride);
    if (o != juce::File())
        return o;

    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable (commonDataVariable, {});
    if (juce::File::isAbsolutePath (fromEnvironment))
        return juce::File (fromEnvironment);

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
