#include "editor/EditorFolders.h"

namespace
{
juce::File documents()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File commonData()
{
    // tests point the common data folder elsewhere; a plug-in in a host never sees this variable
    const auto injected = juce::SystemStats::getEnvironmentVariable ("QT2914_COMMON_DATA_DIR", {});
    if (injected.isNotEmpty() && juce::File::isAbsolutePath (injected))
        return juce::File (injected);
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

juce::File factorySets()
{
    return commonData().getChildFile ("Velmor").getChildFile ("Default Presets").getChildFile ("SonovraQT2914");
}
} // namespace

namespace EditorFolders
{
juce::File userPresetFolder()
{
    return documents().getChildFile ("Velmor").getChildFile ("Presets").getChildFile ("SonovraQT2914");
}

juce::File settingsFile()
{
    return documents().getChildFile ("Velmor").getChildFile ("Settings").getChildFile ("SonovraQT2914.setting");
}

juce::File currentFactorySet() { return factorySets().getChildFile ("Ver.1.0.0"); }
juce::File fallbackFactorySet() { return factorySets().getChildFile ("All"); }

juce::File userManual()
{
    return commonData().getChildFile ("Velmor").getChildFile ("User Manuals").getChildFile ("SonovraQT2914 Manual.pdf");
}
} // namespace EditorFolders
