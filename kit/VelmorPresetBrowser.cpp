#include "kit/VelmorPresetBrowser.h"

#include "kit/VelmorDialogButton.h"
#include "kit/VelmorOptionMenuTree.h"
#include "processor/ProductFolders.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "kit/VelmorPresetProcessor.h"

#include <utility>

namespace
{
constexpr int saveMode = 5;
constexpr int saveAsTitle = 1;
constexpr int saveButton = 5;

// The browser's own messages. One that says nothing can be saved at all closes the browser with it.
class BrowserAlert : public VelmorAlertComponent
{
public:
    using VelmorAlertComponent::VelmorAlertComponent;

    void okClicked() override
    {
        VelmorAlertComponent::okClicked();
        if (std::exchange (closesBrowser, false))
            if (auto* browser = dynamic_cast<VelmorFileBrowser*> (getParentComponent()))
                browser->hide();
    }

    bool closesBrowser = false;
};

// Why the preset folder could not be made: the nearest part of its path that exists.
juce::String whyNoFolderAt (const juce::File& folder)
{
    auto blocker = folder;
    while (! blocker.exists() && blocker.getParentDirectory() != blocker)
        blocker = blocker.getParentDirectory();
    if (blocker.exists() && ! blocker.isDirectory())
        return "\"" + blocker.getFullPathName() + "\" is a file, not a folder.";
    return "No folder can be made in \"" + blocker.getFullPathName() + "\".";
}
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

    errorAlert_ = std::make_unique<BrowserAlert> ("errorAlert_");
    addChildComponent (*errorAlert_);
    errorAlert_->setParentModal (true);

    // Return never takes the browser into a folder that does not exist (the framework's own
    // handling would, for a name with a separator)
    if (auto* nameBox = getFileNameBox())
        nameBox->onReturnKey = [this] { returnKeyPressed(); };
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

    leaveVanishedFolder();
    const auto presets = ProductFolders::userPresetFolder();
    if (! presets.isDirectory())
        presets.createDirectory();
    const auto folder = ! currentFolderIsListed() && presets.isDirectory() ? presets : fileBrowser->getRoot();
    // set even when unchanged: the framework judges the way up only then, and the folders around
    // may have come or gone since the browser was last open
    fileBrowser->setRoot (folder);

    VelmorFileBrowser::show();

    // no preset folder, and none to be made (Documents is a file, or write-protected): say so,
    // rather than leave SAVE grey without a word
    if (! presets.isDirectory())
        showError (noPresetFolderMessageFor (presets), VelmorAlertComponent::errorIcon, true);
}

void VelmorPresetBrowser::showError (const juce::String& message, int iconType, bool closesBrowser)
{
    static_cast<BrowserAlert&> (*errorAlert_).closesBrowser = closesBrowser;
    errorAlert_->setBounds (getLocalBounds());
    errorAlert_->setMessage (message);
    errorAlert_->show (1, iconType);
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
    if (fileBrowser != nullptr && currentFolderIsListed())
        VelmorFileBrowser::newFolderClicked();
}

bool VelmorPresetBrowser::currentFolderIsListed() const
{
    return VelmorOptionMenuTree::listsFolder (ProductFolders::userPresetFolder(), fileBrowser->getRoot());
}

void VelmorPresetBrowser::leaveVanishedFolder()
{
    // a folder deleted behind the browser's back: the nearest one that is still there
    const auto presets = VelmorPresetFiles::lexicallyNormal (ProductFolders::userPresetFolder());
    auto folder = VelmorPresetFiles::lexicallyNormal (fileBrowser->getRoot());
    if (folder.isDirectory() || ! folder.isAChildOf (presets))
        return;

    while (folder != presets && ! folder.isDirectory())
        folder = folder.getParentDirectory();
    if (folder.isDirectory())
        fileBrowser->setRoot (folder);
}

VelmorPresetBrowser::Choice VelmorPresetBrowser::choose() const
{
    const auto* nameBox = getFileNameBox();
    if (fileBrowser == nullptr || nameBox == nullptr || ! currentFolderIsListed())
        return {};

    // typed names are relative to the current folder: an absolute one, or one that climbs out, is
    // refused, not followed
    const auto typed = VelmorPresetFiles::withPlatformSeparators (nameBox->getText().trim());
    if (typed.isEmpty() || juce::File::isAbsolutePath (typed) || VelmorPresetFiles::climbsUp (typed))
        return {};

    // each part made a name that every platform takes; parts with nothing left go
    juce::StringArray parts;
    for (const auto& part : juce::StringArray::fromTokens (typed, juce::File::getSeparatorString(), {}))
        if (const auto name = VelmorPresetFiles::legalName (part); name.isNotEmpty())
            parts.add (name);
    if (parts.isEmpty())
        return {};

    const auto presets = ProductFolders::userPresetFolder();
    auto named = fileBrowser->getRoot();
    for (const auto& part : parts)
        named = named.getChildFile (part);
    if (! VelmorPresetFiles::isInside (named, presets))
        return {};

    auto fileName = parts[parts.size() - 1];
    if (! fileName.endsWith (VelmorPresetFiles::extension))
        fileName += VelmorPresetFiles::extension;
    const auto file = named.getSiblingFile (fileName);
    if (! goesWhereTheMenuLooks (file.getParentDirectory()))
        return {};

    Choice choice { file, named, {} };
    parts.set (parts.size() - 1, fileName);
    for (const auto& part : parts)
    {
        if (VelmorPresetFiles::isReservedName (part))
            choice.refusal = reservedNameMessageFor (part.upToFirstOccurrenceOf (".", false, false).trimEnd());
        else if (! VelmorPresetFiles::fitsFileSystem (part))
            choice.refusal = nameTooLongMessage();
        if (choice.refusal.isNotEmpty())
            return choice;
    }

    if (file.isDirectory())
        choice.refusal = folderInTheWayMessageFor (VelmorPresetFiles::relativePath (file, presets));
    return choice;
}

bool VelmorPresetBrowser::goesWhereTheMenuLooks (const juce::File& folder)
{
    // folders the save makes are plain folders: only their depth can keep them off the menu
    const auto presets = ProductFolders::userPresetFolder();
    const auto relative = VelmorPresetFiles::relativePath (folder, presets);
    if (juce::StringArray::fromTokens (relative, juce::File::getSeparatorString(), {}).size() > VelmorOptionMenuTree::maxScanDepth)
        return false;

    // the deepest part that exists already must be one the menu lists (a file there makes the
    // save fail, which says so)
    auto existing = folder;
    while (! existing.exists() && existing != presets && existing.isAChildOf (presets))
        existing = existing.getParentDirectory();
    return ! existing.isDirectory() || VelmorOptionMenuTree::listsFolder (presets, existing);
}

void VelmorPresetBrowser::returnKeyPressed()
{
    // a typed folder that exists and is listed: go there; anything else is a name to save
    if (const auto choice = choose(); choice.named.has_value() && choice.named->isDirectory()
                                      && VelmorOptionMenuTree::listsFolder (ProductFolders::userPresetFolder(), *choice.named))
    {
        fileBrowser->setRoot (*choice.named);
        fileBrowser->setFileName ({});
        timerCallback();
        return;
    }
    // SAVE judged for the name as it is now: a Return right after the last letter comes before
    // the timer's next tick, and a disabled button drops the click
    timerCallback();
    okButton->triggerClick();
}

void VelmorPresetBrowser::timerCallback()
{
    if (fileBrowser == nullptr)
        return;

    leaveVanishedFolder();

    const auto* nameBox = getFileNameBox();
    const bool nameTyped = nameBox != nullptr && nameBox->getText().trim().isNotEmpty();
    const auto choice = choose();

    if (! currentFolderIsListed() || (nameTyped && ! choice.file.has_value()))
    {
        VelmorDialogButton::setOffered (*okButton, false);
        VelmorDialogButton::setOffered (*newFolderButton, false);
        return;
    }

    // also for a name that cannot be saved: the click says why
    VelmorDialogButton::setOffered (*okButton, choice.file.has_value());
    VelmorDialogButton::setOffered (*newFolderButton, true);
}

void VelmorPresetBrowser::savePresetFromBrowser()
{
    if (presetMenu == nullptr || processor == nullptr)
        return;

    // the name is judged again: it may have changed since the last timer tick
    const auto choice = choose();
    if (! choice.file.has_value())
        return;

    if (choice.refusal.isNotEmpty())
        return showError (choice.refusal, VelmorAlertComponent::warningIcon);

    const auto& file = *choice.file;
    const auto path = file.getFullPathName();
    const auto relative = VelmorPresetFiles::relativePath (file, ProductFolders::userPresetFolder());

    if (! file.existsAsFile())
    {
        if (! presetMenu->savePreset (processor, path))
            return showError (VelmorOverwriteComponent::saveFailedMessageFor (relative), VelmorAlertComponent::errorIcon);

        processor->setPresetPath (presetMenu->getCurrentFile());
        fileBrowser->refresh();
        hide();
        return;
    }

    // a preset the player made read-only is not offered for overwriting at all
    if (VelmorPresetFiles::isWriteProtected (file))
        return showError (VelmorOverwriteComponent::writeProtectedMessageFor (relative), VelmorAlertComponent::warningIcon);

    overwriteComponent_->setBounds (getLocalBounds());
    overwriteComponent_->targetFile = path;
    overwriteComponent_->setMessage (VelmorOverwriteComponent::questionFor (relative));
    overwriteComponent_->show (2, VelmorAlertComponent::warningIcon);
}

juce::String VelmorPresetBrowser::nameTooLongMessage()
{
    return "The name is too long!\n\nTry a shorter name.";
}

juce::String VelmorPresetBrowser::reservedNameMessageFor (const juce::String& name)
{
    return "\"" + name + "\" is a name Windows keeps for devices!\n\nTry a different name.";
}

juce::String VelmorPresetBrowser::noPresetFolderMessageFor (const juce::File& presetFolder)
{
    return "Couldn't make the preset folder!\n\n\"" + presetFolder.getFullPathName() + "\"\n\n"
           + whyNoFolderAt (presetFolder);
}

juce::String VelmorPresetBrowser::folderInTheWayMessageFor (const juce::String& relativePath)
{
    return "A folder of this name is in the way:\n\n\"" + relativePath + "\"\n\nTry a different name.";
}
