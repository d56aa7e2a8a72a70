/*
 * Builds the editor's file locations. The settings file goes below the user's Documents folder.
 * The factory preset sets and the user manual go below the common data folder. Each path runs
 * through the vendor folder and is named by the product key.
 */
#include "editor/EditorFolders.h"

#include "ProductIdentity.h"

namespace
{
juce::File commonData()
{
    // tests point the common data folder elsewhere; a plug-in in a host never sees this variable
    const auto injected = juce::SystemStats::getEnvironmentVariable ("QT2914_COMMON_DATA_DIR", {});
    // A relative path in the variable is ignored, the same as an unset one, so only an absolute
    // folder can replace the system's common application data folder.
    if (injected.isNotEmpty() && juce::File::isAbsolutePath (injected))
        return juce::File (injected);
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

juce::File factorySets()
{
    return commonData().getChildFile (ProductIdentity::vendor).getChildFile ("Default Presets")
                       .getChildFile (ProductIdentity::productKey);
}
} // namespace

namespace EditorFolders
{
juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (ProductIdentity::vendor).getChildFile ("Settings")
        .getChildFile (juce::String (ProductIdentity::productKey) + ".setting");
}

// The current set and the fallback "All" set are sibling folders inside the same product folder of
// the default presets.
juce::File currentFactorySet() { return factorySets().getChildFile ("Ver.1.0.0"); }
juce::File fallbackFactorySet() { return factorySets().getChildFile ("All"); }

juce::File userManual()
{
    return commonData().getChildFile (ProductIdentity::vendor).getChildFile ("User Manuals")
                       .getChildFile (juce::String (ProductIdentity::productKey) + " Manual.pdf");
}
} // namespace EditorFolders
