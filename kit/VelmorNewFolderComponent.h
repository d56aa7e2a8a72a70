#pragma once

#include <memory>

#include "kit/VelmorAlertComponent.h"

// The small dialog in which the player names a new folder while saving a preset. The save-mode
// file browser owns one as a hidden full-window child and shows it from its NEW FOLDER button.
// OK creates the folder in the browser's current folder, refreshes the listing and closes; a
// name that exists already, or one that cannot be made, is reported in the dialog's own alert and
// the dialog stays open with the typed text. Return clicks OK, Escape CANCEL.
//
// Only a direct child of the current folder is ever created: characters that file names may not
// hold are dropped, and blanks and dots at either end. A name with nothing left (empty, blanks,
// dots, or only such characters) is ignored without a message and the dialog stays open; a name
// starting with "~" (which the file system calls would take as a home folder) and a name Windows
// keeps for devices (CON, NUL, COM1...) are refused with the error text. When the dialog closes,
// the keyboard goes back to the browser's file-name box.
class VelmorNewFolderComponent : public juce::Component,
                                 public juce::Timer
{
public:
    static constexpr const char* nameExistsMessage = "The folder name already exist! Try different name.";
    static constexpr const char* createFailedMessage = "Couldn't create the folder! Try different name.";

    VelmorNewFolderComponent (const juce::String& name, juce::FileBrowserComponent* browser,
                              const juce::String& message);
    ~VelmorNewFolderComponent() override;

    virtual void setParentModal (bool shouldTakeParentsModalState);
    // Empties the text box, becomes modal and visible, and keeps OK enabled only while the box
    // holds text (checked now, at every change of the text and every 200 ms).
    virtual void show();
    virtual void hide();

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // OK's action: creates the folder named by the text box, or reports why not.
    void createFolder();

    juce::Label& getTitleLabel() noexcept { return *titleText_; }
    juce::TextEditor& getTextEditor() noexcept { return *textEditor_; }
    Velmor2StateKickButton& getOkButton() noexcept { return *okButton; }
    Velmor2StateKickButton& getCancelButton() noexcept { return *cancelButton; }
    VelmorAlertComponent& getAlert() noexcept { return *alertComponent_; }

private:
    void showError (const char* message);

    juce::Image backgroundImage;
    bool parentModal = false;
    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<juce::TextEditor> textEditor_;
    std::unique_ptr<Velmor2StateKickButton> okButton;
    std::unique_ptr<Velmor2StateKickButton> cancelButton;
    std::unique_ptr<VelmorAlertComponent> alertComponent_;
    juce::FileBrowserComponent* browser = nullptr;
    VelmorClickShield clickShield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorNewFolderComponent)
};
