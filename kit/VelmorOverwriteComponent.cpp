#include "kit/VelmorOverwriteComponent.h"

#include "kit/VelmorFileBrowser.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "kit/VelmorPresetProcessor.h"

VelmorOverwriteComponent::VelmorOverwriteComponent (const juce::String& name, VelmorPresetProcessor* p,
                                                    VelmorPresetMenu* menu)
    : VelmorAlertComponent (name), processor (p), presetMenu (menu)
{
    titleText_->setText ({}, juce::dontSendNotification);

    errorAlert_ = std::make_unique<VelmorAlertComponent> ("errorAlert_");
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

bool VelmorOverwriteComponent::saveTarget()
{
    if (presetMenu == nullptr || processor == nullptr)
        return true;

    if (! presetMenu->savePreset (processor, targetFile))
    {
        // the path as the player knows it: below the preset folder
        auto shown = targetFile;
        const auto target = VelmorPresetFiles::withPlatformSeparators (targetFile);
        const auto root = presetMenu->getRootFolder();
        if (juce::File::isAbsolutePath (target) && juce::File::isAbsolutePath (root))
            if (const auto relative = VelmorPresetFiles::relativePath (juce::File (target), juce::File (root)); relative.isNotEmpty())
                shown = relative;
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

void VelmorOverwriteComponent2::okClicked()
{
    if (! saveTarget())
        return;

    hide();
    if (auto* browser = dynamic_cast<VelmorFileBrowser*> (getParentComponent()))
        browser->hide();
}
