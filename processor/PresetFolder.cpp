#include "processor/PresetFolder.h"

#include "ProductIdentity.h"

juce::File userPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (ProductIdentity::vendor)
        .getChildFile ("Presets")
        .getChildFile (ProductIdentity::productKey);
}
