#pragma once

#include <juce_core/juce_core.h>

// What the preset menu and the preset dialogs ask of the plug-in's processor, and nothing more:
// its settings as a preset document, loading and comparing one, the current program's preset path,
// and telling the host that the program changed. The processor implements it; the kit knows no
// processor class.
class VelmorPresetProcessor
{
public:
    virtual ~VelmorPresetProcessor() = default;

    // The preset-file document (presetFile true) or the full state.
    virtual juce::XmlElement createPatchXml (bool presetFile) = 0;
    // Applies a document and returns the reader's status (VelmorPresetMenu::LoadResult for a
    // preset file).
    virtual int loadPatchXml (const juce::XmlElement* xml, bool presetFile) = 0;
    // Whether a parsed preset file differs from the current settings.
    virtual bool isPresetModified (const juce::XmlElement* xml) = 0;
    // Stores the path of the current program's preset, relative to the user preset folder.
    virtual void setPresetPath (const juce::String& path) = 0;
    // Tells the host to read the program's name and values again.
    virtual void updateHostDisplay() = 0;
};
