#include "kit/VelmorOverwriteComponent.h"

#include "kit/VelmorFileBrowser.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "kit/VelmorPresetProcessor.h"

namespace
{
// The alert of a save that failed. Its OK ends the question as CANCEL does: the question would
// only lead to the same failure again.
class FailedSaveAlert : public VelmorAlertComponent
{
public:
    using VelmorAlertComponent::VelmorAlertComponent;

    void okClicked() override
    {
        VelmorAlertComponent::okClicked();
        if (auto* question = dynamic_cast<VelmorOverwriteComponent*> (getParentComponent()))
            question->cancelClicked();
    }
};
} // namespace

VelmorOverwriteComponent::VelmorOverwriteComponent (const juce::String& name, VelmorPresetProcessor* p,
                                                    VelmorPresetMenu* menu)
    : VelmorAlertComponent (name), processor (p), presetMenu (menu)
{
    titleText_->setText ({}, juce::dontSendNotification);

    errorAlert_ = std::make_unique<FailedSaveAlert> ("errorAlert_");
    errorAlert_->setBounds (getLocalBounds());
    errorAlert_->setParentModal (true);
    addChildComponent (*errorAlert_);
}

VelmorOverwriteComponent::~VelmorOverwriteComponent()
{
    errorAlert_.reset();
    processor = nullptr;
    presetMenu = nullptr;
}

juce::String VelmorOverwriteComponent::questionFor (const juce::String& relativePath)
{
    return "Are you sure you want to overwrite this preset?\n\n\"" + relativePath + "\"";
}

juce::String VelmorOverwriteComponent::saveFailedMessageFor (const juce::String& relativePath)
{
    return "Couldn't save the preset!\n\n\"" + relativePath
           + "\"\n\nThe folder may be write-protected, or a folder of that name is in the way.";
}

juce::String VelmorOverwriteComponent::writeProtectedMessageFor (const juce::String& relativePath)
{
    return "The preset is write-protected!\n\n\"" + relativePath + "\"\n\nIt stays as it is. Try a different name.";
}

juce::String VelmorOverwriteComponent::writeProtectedSaveAsMessageFor (const juce::String& relativePath)
{
    return "The preset is write-protected!\n\n\"" + relativePath
           + "\"\n\nIt stays as it is. To keep your changes, choose \"Save Preset As...\" and give them a new name.";
}

juce::String VelmorOverwriteComponent::writeProtectedMessage (const juce::String& relativePath) const
{
    return writeProtectedSaveAsMessageFor (relativePath);
}

bool VelmorOverwriteComponent::saveTarget()
{
    if (presetMenu == nullptr || processor == nullptr)
        return true;

    // the file the menu would write, and its path as the player knows it: below the preset folder
    std::optional<juce::File> target;
    auto shown = targetFile;
    if (const auto root = presetMenu->getRootFolder(); juce::File::isAbsolutePath (root))
        target = VelmorPresetFiles::fileInside (juce::File (root), targetFile);
    if (target.has_value())
        shown = VelmorPresetFiles::relativePath (*target, juce::File (presetMenu->getRootFolder()));

    if (target.has_value() && VelmorPresetFiles::isWriteProtected (*target))
    {
        errorAlert_->setMessage (writeProtectedMessage (shown));
        errorAlert_->show (1, warningIcon);
        return false;
    }

    if (! presetMenu->savePreset (processor, targetFile))
    {
        errorAlert_->setMessage (saveFailedMessageFor (shown));
        errorAlert_->show (1, errorIcon);
        return false;
    }

    processor->setPresetPath (presetMenu->getCurrentFile());
    processor->updateHostDisplay();
    return true;
}

void VelmorOverwriteComponent::okClicked()
{
    if (saveTarget())
        hide();
}

void VelmorOverwriteComponent::cancelClicked()
{
    hide();
}

juce::String VelmorOverwriteComponent2::writeProtectedMessage (const juce::String& relativePath) const
{
    // the browser under the question has the name box
    return writeProtectedMessageFor (relativePath);
}

void VelmorOverwriteComponent2::okClicked()
{
    if (! saveTarget())
        return;

    hide();
    if (auto* browser = dynamic_cast<VelmorFileBrowser*> (getParentComponent()))
        browser->hide();
}
