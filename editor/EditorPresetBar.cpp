#include "editor/SonovraQT2914AudioProcessorEditor.h"

#include "ProductIdentity.h"
#include "kit/VelmorAlertComponent.h"
#include "processor/ProductFolders.h"
#include "kit/VelmorOverwriteComponent.h"
#include "kit/VelmorPresetBrowser.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "processor/PatchXml.h"
#include "processor/SonovraQT2914AudioProcessor.h"

// The preset bar: the preset menu with its previous and next buttons, and the editor's own dialogs
// (save browser, overwrite question, alert) that the options menu and the loads open.

namespace
{
using EditorLayout::Child;
using EditorLayout::Kind;

using LoadResult = VelmorPresetMenu::LoadResult;
constexpr auto warningIcon = VelmorAlertComponent::warningIcon;
constexpr auto errorIcon = VelmorAlertComponent::errorIcon;

// the preset menu hands on the status of the processor's preset reader
constexpr bool sameStatus (LoadResult result, PatchXml::Status status) { return (int) result == (int) status; }
static_assert (sameStatus (LoadResult::notAPreset, PatchXml::notAPatch) && sameStatus (LoadResult::loaded, PatchXml::presetLoaded)
               && sameStatus (LoadResult::otherProduct, PatchXml::otherProduct)
               && sameStatus (LoadResult::newerVersion, PatchXml::newerPreset));

juce::String quoted (const juce::String& s) { return "\"" + s + "\""; }

// Previous and next step through the presets in the folder as it is at the press: presets added
// or removed since the last look are stepped to or over, never reported as unreadable. When the
// shown preset has gone, they start over from either end, as from a preset of no file.
bool hasPresetsToStepTo (VelmorPresetMenu& menu)
{
    if (! menu.rebuildMenu())
        menu.forgetCurrentItem();
    return menu.getNextItemId() > 1;
}
} // namespace

std::unique_ptr<juce::Component> SonovraQT2914AudioProcessorEditor::createPresetBarChild (const EditorLayout::ChildRow& row)
{
    const auto presetFolder = ProductFolders::userPresetFolder();
    auto* presetMenu = getChildAs<VelmorPresetMenu> (Child::presetMenu_);

    switch (row.kind)
    {
        case Kind::presetMenu:
        {
            auto menu = std::make_unique<VelmorPresetMenu> (row.name);
            menu->setRootFolder (presetFolder.getFullPathName());
            menu->setWildcard (VelmorPresetFiles::wildcard);
            menu->setCurrentFile (processorRef.getPresetPath());
            presetListScanned = true; // the first refresh shows this scan
            menu->setColour (juce::Label::textColourId, juce::Colours::black);
            menu->onTextChange = [this] { loadSelectedPreset(); };
            return menu;
        }

        case Kind::presetBrowser:
        {
            auto browser = std::make_unique<VelmorPresetBrowser> (row.name, "Save", presetFolder, VelmorPresetFiles::wildcard,
                                                                  &processorRef, presetMenu);
            browser->setParentModal (false);
            return browser;
        }

        case Kind::overwriteDialog:
        {
            auto overwrite = std::make_unique<VelmorOverwriteComponent> (row.name, &processorRef, presetMenu);
            overwrite->setParentModal (false);
            return overwrite;
        }

        case Kind::alertDialog:
        {
            auto alert = std::make_unique<VelmorAlertComponent> (row.name);
            alert->setParentModal (false);
            return alert;
        }

        case Kind::kickButton:
        case Kind::toggleButton:
        case Kind::footswitch:
        case Kind::learnKnob:
        case Kind::knob:
        case Kind::typeKnob:
        case Kind::aboutBox:
            break;
    }
    return {};
}

//==================================================================================================
void SonovraQT2914AudioProcessorEditor::loadSelectedPreset()
{
    auto* menu = getChildAs<VelmorPresetMenu> (Child::presetMenu_);
    if (menu == nullptr)
        return;

    const auto previousPath = processorRef.getPresetPath();
    processorRef.setPresetPath (menu->getCurrentFile());
    const auto chosenPath = processorRef.getPresetPath();

    const auto result = menu->loadPreset (&processorRef, chosenPath);
    if (result == LoadResult::newerVersion)
    {
        showAlert (quoted (chosenPath) + "\nwas made using a newer version of " + ProductIdentity::productName
                       + ".\nTo use this preset correctly, please install the newest version from: " + ProductIdentity::downloadPage,
                   warningIcon);
    }
    else if (result == LoadResult::notAPreset || result == LoadResult::otherProduct)
    {
        // nothing was applied: the program keeps naming the preset it holds
        processorRef.setPresetPath (previousPath);
        showAlert (quoted (chosenPath) + "\ncould not be read: "
                       + (result == LoadResult::otherProduct ? juce::String ("it is not a preset of ") + ProductIdentity::productName + "."
                                                     : juce::String ("the file is unreadable or not a preset.")),
                   errorIcon);
    }

    // the menu was scanned for this change (at the press, or when its popup opened)
    presetListScanned = true;
    processorRef.parametersChanged.store (true);
    processorRef.presetChanged.store (true);
    processorRef.updateHostDisplay();
}

void SonovraQT2914AudioProcessorEditor::selectNextPreset()
{
    auto* menu = getChildAs<VelmorPresetMenu> (Child::presetMenu_);
    if (menu == nullptr || ! hasPresetsToStepTo (*menu))
        return;
    menu->selectNext();
    loadSelectedPreset();
}

void SonovraQT2914AudioProcessorEditor::selectPreviousPreset()
{
    auto* menu = getChildAs<VelmorPresetMenu> (Child::presetMenu_);
    if (menu == nullptr || ! hasPresetsToStepTo (*menu))
        return;
    menu->selectPrevious();
    loadSelectedPreset();
}

//==================================================================================================
void SonovraQT2914AudioProcessorEditor::showPresetName (bool rescan)
{
    if (auto* menu = getChildAs<VelmorPresetMenu> (Child::presetMenu_))
    {
        if (rescan)
            menu->setCurrentFile (processorRef.getPresetPath());
        else
            menu->showFile (processorRef.getPresetPath());
        menu->checkModified (&processorRef);
    }
}

void SonovraQT2914AudioProcessorEditor::showPresetFile (const juce::String& relativePath)
{
    if (auto* menu = getChildAs<VelmorPresetMenu> (Child::presetMenu_))
    {
        menu->setCurrentFile (relativePath);
        presetListScanned = true;
    }
}

void SonovraQT2914AudioProcessorEditor::markPresetModified()
{
    if (auto* menu = getChildAs<VelmorPresetMenu> (Child::presetMenu_))
        menu->markModified();
}

void SonovraQT2914AudioProcessorEditor::showAlert (const juce::String& message, int iconType)
{
    if (auto* alert = getChildAs<VelmorAlertComponent> (Child::alert_))
    {
        alert->setMessage (message);
        alert->show (1, iconType);
    }
}

void SonovraQT2914AudioProcessorEditor::askOverwrite (const juce::File& preset, const juce::String& question)
{
    if (auto* overwrite = getChildAs<VelmorOverwriteComponent> (Child::overwritePresetComponent_))
    {
        overwrite->targetFile = preset.getFullPathName();
        overwrite->setMessage (question);
        overwrite->show (2, warningIcon);
    }
}

void SonovraQT2914AudioProcessorEditor::showSaveBrowser()
{
    if (auto* browser = getChildAs<VelmorPresetBrowser> (Child::savePresetBrowser_))
        browser->show();
}
