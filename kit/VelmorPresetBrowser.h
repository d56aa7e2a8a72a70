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
// the resolved path, not on its text, in a folder the preset menu lists (no hidden folder, no link
// that loops back, not too deep). An absolute name, a name with a ".." component, or a current
// folder the menu does not list disables SAVE and NEW FOLDER (checked every 200 ms) and is
// refused again at the moment of saving. A save that fails shows an error alert and keeps the
// browser open with the typed name; nothing is stored. A write-protected preset is never
// overwritten: SAVE on its name says so.
//
// Names: every part of a typed name loses what Windows forbids (VelmorPresetFiles::legalName), so
// presets move between machines. A name no file can take (one Windows keeps for devices, one too
// long for the file system, one where a folder stands) keeps SAVE offered, and SAVE says why.
// A name that equals a folder's saves as that name plus ".vqtp", beside the folder. Return goes
// into a typed folder that exists; for anything else it is SAVE.
class VelmorPresetBrowser : public VelmorFileBrowser
{
public:
    VelmorPresetBrowser (const juce::String& name, const juce::String& text, const juce::File& initialFile,
                         const juce::String& wildcard, VelmorPresetProcessor* processor,
                         VelmorPresetMenu* presetMenu);
    ~VelmorPresetBrowser() override;

    // Opens in the folder where the player left it; a folder outside the user preset folder (or
    // one that is gone, or a preset folder that did not exist when the browser was built) gives
    // way to the user preset folder itself, made when it is missing. When it cannot be made, an
    // error says why, with its path, and closes the browser with it.
    void show() override;
    void okClicked() override;
    void cancelClicked() override;
    // Only while the current folder is inside the user preset folder (checked again at the click,
    // whatever the button showed).
    void newFolderClicked() override;
    void timerCallback() override;

    virtual void savePresetFromBrowser();

    // What the typed name names, when it passes the place test: the preset file to write (".vqtp"
    // added), the file or folder as typed, and for a name no file can take, why not.
    struct Choice
    {
        std::optional<juce::File> file;
        std::optional<juce::File> named;
        juce::String refusal;
    };
    Choice choose() const;

    static juce::String nameTooLongMessage();
    static juce::String reservedNameMessageFor (const juce::String& name);
    static juce::String folderInTheWayMessageFor (const juce::String& relativePath);
    // Why nothing can be saved: the preset folder is missing and cannot be made.
    static juce::String noPresetFolderMessageFor (const juce::File& presetFolder);

    VelmorOverwriteComponent2& getOverwriteComponent() noexcept { return *overwriteComponent_; }
    VelmorAlertComponent& getErrorAlert() noexcept { return *errorAlert_; }

private:
    bool currentFolderIsListed() const;
    // Whether a save into folder lands where the preset menu finds it.
    static bool goesWhereTheMenuLooks (const juce::File& folder);
    void leaveVanishedFolder();
    void returnKeyPressed();
    // Shows the browser's error alert over it; one that closesBrowser closes the browser with it.
    void showError (const juce::String& message, int iconType, bool closesBrowser = false);

    VelmorPresetProcessor* processor = nullptr;
    VelmorPresetMenu* presetMenu = nullptr;
    std::unique_ptr<VelmorOverwriteComponent2> overwriteComponent_;
    std::unique_ptr<VelmorAlertComponent> errorAlert_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorPresetBrowser)
};
