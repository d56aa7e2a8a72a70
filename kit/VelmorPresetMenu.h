#pragma once

#include <memory>

#include "kit/VelmorOptionMenuTree.h"

class VelmorPresetProcessor;

// The preset selector of the plug-in window: the folder-tree menu on the user preset folder with
// the wildcard "*.vqtp", plus
//  - the modified mark: the shown name carries exactly one trailing "*" while the settings differ
//    from the current preset's file, or when the current preset names no file in the tree;
//  - preset files: it writes the processor's settings as a preset file, reads one into the
//    processor, and compares the two.
//
// Every file it touches lies inside the root folder (the user preset folder): a path that would
// leave it reads nothing and writes nothing. Files are read without blocking and only when they
// are regular files of at most VelmorPresetFiles::maxFileBytes, parsed by the processor's bounded
// parser; they are written as a complete new file that replaces the old one only once it is whole.
class VelmorPresetMenu : public VelmorOptionMenuTree
{
public:
    // Results of loadPreset: the processor's own, and notAPreset when the menu got no document.
    enum LoadResult
    {
        notAPreset = 0,     // no processor, no such file inside the folder, unreadable, malformed
        loaded = 1,
        otherProduct = 2,   // nothing applied
        newerVersion = 4    // applied all the same
    };

    explicit VelmorPresetMenu (const juce::String& name);
    ~VelmorPresetMenu() override;

    // Marks the shown preset as changed: one "*" after the name. A second call changes nothing.
    virtual void markModified();
    // Marks the preset when the processor's settings differ from its file; never clears the mark.
    virtual void checkModified (VelmorPresetProcessor* processor);
    // Reads the preset file at path (relative to the root, or absolute inside it) into the
    // processor. Changes neither the label, the mark nor the current file.
    virtual int loadPreset (VelmorPresetProcessor* processor, const juce::String& path);
    // Writes the processor's settings as the preset file at path (relative to the root, or
    // absolute inside it) and makes it current, shown without the mark. False when nothing was
    // written (no processor, a path outside the root, a folder in the way, a failed write); the
    // menu and any old file are then unchanged.
    virtual bool savePreset (VelmorPresetProcessor* processor, const juce::String& path);
    // Stores the flag only; the label is left as it is.
    virtual void setModified (bool isModified);

    bool isModified() const noexcept { return modified; }
    // The document parsed by the last load or check (null for a malformed file).
    const juce::XmlElement* getLastParsedPreset() const noexcept { return lastParsedPreset.get(); }

    void selectItem (int itemId) override;
    void menuItemChosen (int result) override;

    // The text as it is drawn: a name too long for the label is shortened, never the "*" mark.
    juce::String getShownText();
    void paint (juce::Graphics&) override;

protected:
    // The name, marked when the file is not in the tree.
    void showCurrentFile (bool found) override;

private:
    // Reads and parses the preset file; false (and lastParsedPreset untouched) when there is no
    // readable regular file inside the root.
    bool parse (const juce::String& path);

    bool modified = false;
    std::unique_ptr<juce::XmlElement> lastParsedPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorPresetMenu)
};
