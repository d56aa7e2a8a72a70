#include "editor/SonovraQT2914AudioProcessorEditor.h"

#include "ProductIdentity.h"
#include "editor/EditorFolders.h"
#include "processor/PresetFolder.h"
#include "editor/PresetPaths.h"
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

// the alert's error icon
constexpr int errorIcon = 4;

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
    const auto presetFolder = userPresetFolder();

    switch (itemId)
    {
        case savePresetItem:
        {
            // only a preset file inside the preset folder is ever overwritten; any other stored
            // path (one made elsewhere, or leading out of the folder) is saved under a new name
            const auto file = PresetPaths::savableFile (presetFolder, processorRef.getPresetPath());
            if (file.existsAsFile())
            {
                askOverwrite (file, "Are you sure you want to overwrite this preset?\n\n\""
                                        + PresetPaths::relativeTo (presetFolder, file) + "\"");
            }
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
            // a folder that does not exist is not made just to be shown
            if (presetFolder.isDirectory())
                opener.openFile (presetFolder);
            break;

        case userManualItem:
        {
            const auto manual = EditorFolders::userManual();
            if (manual.existsAsFile())
                opener.openFile (manual);
            else
                showAlert ("User manual on: \"" + manual.getFullPathName() + "\" is not available.", errorIcon);
            break;
        }

        case websiteItem:
            opener.openAddress (ProductIdentity::productPage);
            break;

        default:
            break; // dismissed
    }
}

void SonovraQT2914AudioProcessorEditor::createPresetFolder()
{
    const auto folder = userPresetFolder();
    if (! folder.isDirectory())
        folder.createDirectory();
}
