#include "editor/SonovraQT2914AudioProcessorEditor.h"

#include "ProductIdentity.h"
#include "processor/ProductFolders.h"
#include "kit/VelmorOverwriteComponent.h"
#include "kit/VelmorPresetFiles.h"
#include "processor/SonovraQT2914AudioProcessor.h"

// The options menu behind the FILE button: save, save as, the preset folder, the user manual and
// the maker's web page.

namespace
{
using EditorLayout::Child;

enum OptionsItem
{
    savePresetItem = 1,
    savePresetAsItem = 2,
    presetFolderItem = 3,
    userManualItem = 4,
    websiteItem = 5
};

constexpr int menuItemHeight = 20;

// When the desktop cannot open something, the player is told where it is instead.
juce::String couldNotOpen (const juce::String& what, const juce::String& whereItIs)
{
    return "Couldn't open " + what + ".\n" + whereItIs;
}

// The preset file that "Save Preset" may overwrite for a stored path: a *.vqtp file inside the
// preset folder, or none for a path made elsewhere or leading out of the folder.
juce::File savablePreset (const juce::File& folder, const juce::String& storedPath)
{
    // a drive letter names another disk on Windows, never a preset of this folder
    if (storedPath.length() >= 2 && storedPath[1] == ':')
        return {};

    const auto file = VelmorPresetFiles::fileInside (folder, storedPath);
    if (! file.has_value() || file->getFileExtension() != VelmorPresetFiles::extension)
        return {};
    return *file;
}

} // namespace

void SonovraQT2914AudioProcessorEditor::showOptionsMenu()
{
    juce::PopupMenu menu;
    menu.addItem (savePresetItem, "Save Preset");
    menu.addItem (savePresetAsItem, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (presetFolderItem, "Go to Preset Folder...");
    menu.addSeparator();
    menu.addItem (userManualItem, "User Manual");
    menu.addSeparator();
    menu.addItem (websiteItem, "Velmor Website");
    menu.setLookAndFeel (&getLookAndFeel());

    // the window may close while the menu is open
    juce::Component::SafePointer<SonovraQT2914AudioProcessorEditor> editor (this);
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (getChild (Child::fileButton_))
                            .withStandardItemHeight (menuItemHeight),
                        [editor] (int result)
                        {
                            if (editor != nullptr)
                                editor->optionsMenuItemChosen (result);
                        });
}

void SonovraQT2914AudioProcessorEditor::optionsMenuItemChosen (int itemId)
{
    const auto presetFolder = ProductFolders::userPresetFolder();

    switch (itemId)
    {
        case savePresetItem:
        {
            // only a preset file inside the preset folder is ever overwritten; any other stored
            // path (one made elsewhere, or leading out of the folder) is saved under a new name
            const auto file = savablePreset (presetFolder, processorRef.getPresetPath());
            const auto relative = VelmorPresetFiles::relativePath (file, presetFolder);
            // a preset the player made read-only is said at once: the question could only end in
            // a refusal, and this path has no name box to try another name in
            if (VelmorPresetFiles::isWriteProtected (file))
                showAlert (VelmorOverwriteComponent::writeProtectedSaveAsMessageFor (relative), VelmorAlertComponent::warningIcon);
            else if (file.existsAsFile())
                askOverwrite (file, VelmorOverwriteComponent::questionFor (relative));
            else
            {
                createPresetFolder();
                showSaveBrowser();
            }
            break;
        }

        case savePresetAsItem:
            createPresetFolder();
            showSaveBrowser();
            break;

        case presetFolderItem:
            // a missing folder is made as the first window makes it (seeded with the factory
            // presets where it is new), so that there is always a folder to show
            if (! presetFolder.isDirectory())
            {
                installDefaultPresets();
                createPresetFolder();
            }
            if (! presetFolder.isDirectory() || ! opener.openFile (presetFolder))
                showAlert (couldNotOpen ("the preset folder", "Your presets are in:\n\n\"" + presetFolder.getFullPathName() + "\""),
                           VelmorAlertComponent::warningIcon);
            break;

        case userManualItem:
        {
            const auto manual = ProductFolders::userManualFile();
            if (manual.existsAsFile())
            {
                if (! opener.openFile (manual))
                    showAlert (couldNotOpen ("the user manual", "You can find it at:\n\n\"" + manual.getFullPathName() + "\""),
                               VelmorAlertComponent::warningIcon);
            }
            else
                showAlert ("User manual on: \"" + manual.getFullPathName() + "\" is not available.", VelmorAlertComponent::errorIcon);
            break;
        }

        case websiteItem:
            if (! opener.openAddress (ProductIdentity::productPage))
                showAlert (couldNotOpen ("a web browser", juce::String (ProductIdentity::vendor) + "'s web page is at:\n\n"
                                                              + ProductIdentity::productPage),
                           VelmorAlertComponent::warningIcon);
            break;

        default:
            break; // dismissed
    }
}

void SonovraQT2914AudioProcessorEditor::createPresetFolder()
{
    const auto folder = ProductFolders::userPresetFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
}
