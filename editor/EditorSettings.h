#pragma once

#include <juce_core/juce_core.h>

// The editor's settings file: one flag that remembers that the factory presets reached the user
// preset folder. XML, root "velmorPluginProperty", child "PresetProperties" with "v100Copied".
namespace EditorSettings
{
    // False for a missing file, a folder in its place, or a document that does not parse. The
    // root's name is not checked; "v100Copied" reads as a boolean the framework's way (1, t, y).
    bool readPresetsCopied (const juce::File& settingsFile);

    // Writes the whole file anew (creating its folders); the old file stays if that fails.
    bool write (const juce::File& settingsFile, bool presetsCopied);

    // The document that write() stores.
    juce::XmlElement createDocument (bool presetsCopied);
}
