#include "editor/EditorSettings.h"

#include "processor/BoundedXml.h"
#include "processor/DurableFile.h"

namespace
{
const char* const rootName = "velmorPluginProperty";
const char* const presetPropertiesName = "PresetProperties";
const char* const presetsCopiedName = "v100Copied";
} // namespace

namespace EditorSettings
{
bool readPresetsCopied (const juce::File& settingsFile)
{
    // the file lives in the user's folder, where anything can stand: it is read like any outside
    // document, within bounds
    const auto document = BoundedXml::parseFile (settingsFile);
    if (document == nullptr)
        return false;

    const auto* properties = document->getChildByName (presetPropertiesName);
    return properties != nullptr && properties->getBoolAttribute (presetsCopiedName, false);
}

juce::XmlElement createDocument (bool presetsCopied)
{
    juce::XmlElement root (rootName);
    root.createNewChildElement (presetPropertiesName)->setAttribute (presetsCopiedName, presetsCopied ? "true" : "false");
    return root;
}

bool write (const juce::File& settingsFile, bool presetsCopied)
{
    if (! settingsFile.getParentDirectory().createDirectory())
        return false;

    // a failed write, or a power loss, leaves the old file whole
    return DurableFile::replaceWithText (settingsFile, createDocument (presetsCopied).toString());
}
} // namespace EditorSettings
