#pragma once

#include <optional>

#include "kit/VelmorFileBrowser.h"
#include "kit/VelmorOverwriteComponent.h"

class VelmorPresetProcessor;
class VelmorPresetMenu;

// The save-as dialog of preset files: the file browser in save mode with the SAVE AS title and a
// SAVE button. The player picks a folder inside the user preset folder, types a name and presses
// SAVE; the browser writes the current settings as a preset file (adding ".vqtp" when the name
// lacks it), or asks first when a preset of that name exists. The saved file's path relative to
// the user preset folder goes into the current program.
//
// Place test: the typed name must name a file strictly inside the user preset folder, judged on
// the resolved path, not on its text. An absolute name, a name with a ".." component, or a current
// folder outside the preset folder disables SAVE and NEW FOLDER (checked every 200 ms) and is
// refused again at the moment of saving. A save that fails shows an error alert and keeps the
// browser open with the typed name; nothing is stored.
class VelmorPresetBrowser : public VelmorFileBrowser
{
public:
    VelmorPresetBrowser (const juce::String& name, const juce::String& text, const juce::File& initialFile,
                         const juce::String& wildcard, VelmorPresetProcessor* processor,
                         VelmorPresetMenu* presetMenu);
    ~VelmorPresetBrowser() override;

    // Opens in the folder where the player left it; a folder outside the user preset folder (or
    // one that is gone, or a preset folder that did not exist when the browser was built) gives
    // way to the user preset folder itself.
    void show() override;
    void okClicked() override;
    void cancelClicked() override;
    // Only while the current folder is inside the user preset folder (checked again at the click,
    // whatever the button showed).
    void newFolderClicked() override;
    void timerCallback() override;

    virtual void savePresetFromBrowser();

    // The file the typed name names, when it passes the place test (before ".vqtp" is added).
    std::optional<juce::File> getChosenFile() const;

    VelmorOverwriteComponent2& getOverwriteComponent() noexcept { return *overwriteComponent_; }
    VelmorAlertComponent& getErrorAlert() noexcept { return *errorAlert_; }

private:
    bool currentFolderIsInPresetFolder() const;

    VelmorPresetProcessor* processor = nullptr;
    VelmorPresetMenu* presetMenu = nullptr;
    std::unique_ptr<VelmorOverwriteComponent2> overwriteComponent_;
    std::unique_ptr<VelmorAlertComponent> errorAlert_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorPresetBrowser)
};
