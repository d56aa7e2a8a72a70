#include "processor/ProductFolders.h"

#include "ProductIdentity.h"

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
