#include "kit/VelmorPresetBrowser.h"

#include "kit/VelmorDialogButton.h"
#include "processor/ProductFolders.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "kit/VelmorPresetProcessor.h"

namespace
{
constexpr int saveMode = 5;
constexpr int saveAsTitle = 1;
constexpr int saveButton = 5;
} // namespace

VelmorPresetBrowser::VelmorPresetBrowser (const juce::String& name, const juce::String& text, const juce::File& initial,
                                          const juce::String& pattern, VelmorPresetProcessor* p,
                                          VelmorPresetMenu* menu)
    : VelmorFileBrowser (name, text, initial, pattern, saveMode, saveAsTitle, saveButton),
      processor (p),
      presetMenu (menu)
{
    overwriteComponent_ = std::make_unique<VelmorOverwriteComponent2> ("overwriteComponent_", processor, presetMenu);
    addChildComponent (*overwriteComponent_);
    overwriteComponent_->setParentModal (true);

    errorAlert_ = std::make_unique<VelmorAlertComponent> ("errorAlert_");
    addChildComponent (*errorAlert_);
    errorAlert_->setParentModal (true);
}

VelmorPresetBrowser::~VelmorPresetBrowser()
{
    overwriteComponent_.reset();
    errorAlert_.reset();
    processor = nullptr;
    presetMenu = nullptr;
}

void VelmorPresetBrowser::show()
{
    if (fileBrowser == nullptr)
        return;

    const auto presets = ProductFolders::userPresetFolder();
    if ((! currentFolderIsInPresetFolder() || ! fileBrowser->getRoot().isDirectory()) && presets.isDirectory())
        fileBrowser->setRoot (presets);

    VelmorFileBrowser::show();
}

void VelmorPresetBrowser::okClicked()
{
    if (browserMode != saveMode)
        return;

    savePresetFromBrowser();
    if (processor != nullptr)
        processor->updateHostDisplay();
}

void VelmorPresetBrowser::cancelClicked()
{
    hide();
}

void VelmorPresetBrowser::newFolderClicked()
{
    if (fileBrowser != nullptr && currentFolderIsInPresetFolder())
        VelmorFileBrowser::newFolderClicked();
}

bool VelmorPresetBrowser::currentFolderIsInPresetFolder() const
{
    const auto folder = VelmorPresetFiles::lexicallyNormal (fileBrowser->getRoot());
    const auto presets = VelmorPresetFiles::lexicallyNormal (ProductFolders::userPresetFolder());
    return folder == presets || folder.isAChildOf (presets);
}

std::optional<juce::File> VelmorPresetBrowser::getChosenFile() const
{
    const auto* nameBox = getFileNameBox();
    if (fileBrowser == nullptr || nameBox == nullptr || ! currentFolderIsInPresetFolder())
        return {};

    // typed names are relative to the current folder: an absolute one is refused, not followed
    const auto typed = VelmorPresetFiles::withPlatformSeparators (nameBox->getText().trim());
    if (typed.isEmpty() || juce::File::isAbsolutePath (typed))
        return {};

    const auto file = VelmorPresetFiles::fileInside (fileBrowser->getRoot(), typed);
    if (! file.has_value() || ! VelmorPresetFiles::isInside (*file, ProductFolders::userPresetFolder()))
        return {};
    return file;
}

void VelmorPresetBrowser::timerCallback()
{
    if (fileBrowser == nullptr)
        return;

    const auto* nameBox = getFileNameBox();
    const bool nameTyped = nameBox != nullptr && nameBox->getText().trim().isNotEmpty();
    const auto chosen = getChosenFile();

    if (! currentFolderIsInPresetFolder() || (nameTyped && ! chosen.has_value()))
    {
        VelmorDialogButton::setOffered (*okButton, false);
        VelmorDialogButton::setOffered (*newFolderButton, false);
        return;
    }

    VelmorDialogButton::setOffered (*okButton, chosen.has_value() && ! chosen->isDirectory());
    VelmorDialogButton::setOffered (*newFolderButton, true);
}

void VelmorPresetBrowser::savePresetFromBrowser()
{
    if (presetMenu == nullptr || processor == nullptr)
        return;

    // the place test again: the name may have changed since the last timer tick
    const auto chosen = getChosenFile();
    if (! chosen.has_value() || chosen->isDirectory())
        return;

    auto path = chosen->getFullPathName();
    if (! path.endsWith (VelmorPresetFiles::extension))
        path += VelmorPresetFiles::extension;

    const juce::File file (path);
    const auto relative = VelmorPresetFiles::relativePath (file, ProductFolders::userPresetFolder());

    if (! file.existsAsFile())
    {
        if (! presetMenu->savePreset (processor, path))
        {
            errorAlert_->setBounds (getLocalBounds());
            errorAlert_->setMessage (VelmorOverwriteComponent::saveFailedMessageFor (relative));
            errorAlert_->show (1, VelmorAlertComponent::errorIcon);
            return;
        }

        processor->setPresetPath (presetMenu->getCurrentFile());
        fileBrowser->refresh();
        hide();
        return;
    }

    overwriteComponent_->setBounds (getLocalBounds());
    overwriteComponent_->targetFile = path;
    overwriteComponent_->setMessage (VelmorOverwriteComponent::questionFor (relative));
    overwriteComponent_->show (2, VelmorAlertComponent::warningIcon);
}
