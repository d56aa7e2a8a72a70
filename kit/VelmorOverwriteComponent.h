#pragma once

#include "kit/VelmorAlertComponent.h"

class VelmorPresetProcessor;
class VelmorPresetMenu;

// The overwrite question of preset saving: OK saves the current settings into targetFile (through
// the preset menu), stores the saved file's path in the current program and tells the host;
// CANCEL saves nothing. The owner sets targetFile and the message before each showing.
//
// A save that fails is never reported as success: an error alert opens over the question, nothing
// is stored, and the old file keeps its bytes. A write-protected preset is refused the same way,
// with its own message. The alert's OK closes the question too, as CANCEL would: asking again
// would only fail again.
class VelmorOverwriteComponent : public VelmorAlertComponent
{
public:
    VelmorOverwriteComponent (const juce::String& name, VelmorPresetProcessor* processor,
                              VelmorPresetMenu* presetMenu);
    ~VelmorOverwriteComponent() override;

    void okClicked() override;
    void cancelClicked() override;

    // The question for a preset path relative to the user preset folder.
    static juce::String questionFor (const juce::String& relativePath);
    // The error shown when a preset could not be written.
    static juce::String saveFailedMessageFor (const juce::String& relativePath);
    // Why a write-protected preset is not replaced, where another name can be typed.
    static juce::String writeProtectedMessageFor (const juce::String& relativePath);
    // Why "Save Preset" does not replace a write-protected preset, and how to keep the changes.
    static juce::String writeProtectedSaveAsMessageFor (const juce::String& relativePath);

    // The alert a failed save opens over the question.
    VelmorAlertComponent& getErrorAlert() noexcept { return *errorAlert_; }

    // Full path of the preset file to overwrite; the owner writes it before each show.
    juce::String targetFile;

protected:
    // Saves into targetFile, stores the path in the program and tells the host. On failure shows
    // the error alert and returns false. True without saving when a pointer is missing.
    bool saveTarget();
    // The refusal of a write-protected targetFile: this question comes from "Save Preset".
    virtual juce::String writeProtectedMessage (const juce::String& relativePath) const;

    VelmorPresetProcessor* processor = nullptr;
    VelmorPresetMenu* presetMenu = nullptr;

private:
    std::unique_ptr<VelmorAlertComponent> errorAlert_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorOverwriteComponent)
};

// The overwrite question of the save-preset browser, always a child of it: OK saves as above and
// then closes the browser too; CANCEL, or the OK of a failed save's alert, returns to the browser
// with the typed name.
class VelmorOverwriteComponent2 : public VelmorOverwriteComponent
{
public:
    using VelmorOverwriteComponent::VelmorOverwriteComponent;

    void okClicked() override;

protected:
    juce::String writeProtectedMessage (const juce::String& relativePath) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorOverwriteComponent2)
};
