#include "kit/VelmorPresetMenu.h"

#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorTextFit.h"
#include "processor/BoundedXml.h"
#include "kit/VelmorPresetProcessor.h"

namespace
{
const char* const modifiedMark = "*";

juce::File rootOf (const juce::String& rootFolder)
{
    return juce::File::isAbsolutePath (rootFolder) ? juce::File (rootFolder) : juce::File();
}
} // namespace

VelmorPresetMenu::VelmorPresetMenu (const juce::String& name)
    : VelmorOptionMenuTree (name)
{
}

VelmorPresetMenu::~VelmorPresetMenu() = default;

void VelmorPresetMenu::markModified()
{
    if (modified)
        return;

    setText (getText() + modifiedMark, juce::dontSendNotification);
    modified = true;
}

void VelmorPresetMenu::checkModified (VelmorPresetProcessor* processor)
{
    if (processor == nullptr || ! parse (currentPath))
        return;

    // a malformed file counts as not modified
    if (lastParsedPreset != nullptr && processor->isPresetModified (lastParsedPreset.get()))
        markModified();
}

int VelmorPresetMenu::loadPreset (VelmorPresetProcessor* processor, const juce::String& path)
{
    if (processor == nullptr || ! parse (path) || lastParsedPreset == nullptr)
        return notAPreset;

    return processor->loadPatchXml (lastParsedPreset.get(), true);
}

bool VelmorPresetMenu::savePreset (VelmorPresetProcessor* processor, const juce::String& path)
{
    const auto root = rootOf (rootFolder);
    const auto file = VelmorPresetFiles::fileInside (root, path);
    if (processor == nullptr || ! file.has_value())
        return false;

    if (! VelmorPresetFiles::writeDocument (*file, processor->createPatchXml (true)))
        return false;

    setCurrentFile (VelmorPresetFiles::relativePath (*file, root));
    return true;
}

void VelmorPresetMenu::setModified (bool isModified)
{
    modified = isModified;
}

void VelmorPresetMenu::showCurrentFile (bool found)
{
    // a preset that names no file in the tree differs from every file
    if (found)
        setText (itemNames[currentItemId - 1], juce::dontSendNotification);
    else
        setText (nameOfPath (currentPath) + modifiedMark, juce::dontSendNotification);
    modified = ! found;
}

void VelmorPresetMenu::selectItem (int itemId)
{
    if (! isSelectableId (itemId))
        return;

    VelmorOptionMenuTree::selectItem (itemId);
    modified = false;
}

void VelmorPresetMenu::menuItemChosen (int result)
{
    if (result < 1 || result >= nextItemId)
        return;

    juce::Component::SafePointer<VelmorPresetMenu> safeThis (this);
    VelmorOptionMenuTree::menuItemChosen (result);
    if (safeThis != nullptr)
        modified = false;
}

juce::String VelmorPresetMenu::getShownText()
{
    const auto text = getText();
    const bool marked = modified && text.endsWith (modifiedMark);
    return VelmorTextFit::keepingTail (getLookAndFeel().getLabelFont (*this),
                                       marked ? text.dropLastCharacters (1) : text, marked ? modifiedMark : "",
                                       (float) VelmorTextFit::textArea (*this).getWidth(), getMinimumHorizontalScale());
}

void VelmorPresetMenu::paint (juce::Graphics& g)
{
    VelmorTextFit::drawLabel (g, *this, getShownText());
}

bool VelmorPresetMenu::parse (const juce::String& path)
{
    const auto file = VelmorPresetFiles::fileInside (rootOf (rootFolder), path);
    if (! file.has_value())
        return false;

    const auto text = VelmorPresetFiles::readText (*file);
    if (! text.has_value())
        return false;

    lastParsedPreset = BoundedXml::parse (*text);
    return true;
}
