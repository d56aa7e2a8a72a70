#pragma once

#include <memory>

#include "kit/Velmor2StateKickButton.h"
#include "kit/VelmorNewFolderComponent.h"

// The kit's file dialog: a full-window child of the plug-in window that wraps the framework's
// file browser in the kit's pictures (dark panel, title, OK and CANCEL, and in save mode NEW
// FOLDER). Built once as a hidden child, shown modally inside the plug-in window, hidden again.
//
// Modes: 1 open one file, 2 open several files, 3 open several files or folders, 4 choose one
// folder, 5 save one file (adds NEW FOLDER). Any other mode builds nothing and must not be shown.
// A 200 ms timer keeps OK enabled only while the choice is acceptable (modes 1 and 5); a
// double-clicked file clicks OK. The base class only closes on OK; subclasses give it a meaning.
class VelmorFileBrowser : public juce::Component,
                          public juce::TextEditor::Listener,
                          public juce::FileBrowserListener,
                          public juce::Timer
{
public:
    VelmorFileBrowser (const juce::String& name, const juce::String& text, const juce::File& initialFile,
                       const juce::String& wildcard, int browserMode, int titleKind, int okKind);
    ~VelmorFileBrowser() override;

    // Becomes modal and visible, re-reads the current folder, empties the file name, gives the
    // name box the keyboard focus and starts the OK timer.
    virtual void show();
    virtual void hide();
    virtual void buildContent (int modeFlags);
    virtual void okClicked();
    virtual void cancelClicked();
    // Opens the new-folder dialog over the browser when the current folder is a folder (mode 5).
    virtual void newFolderClicked();
    virtual void setParentModal (bool shouldTakeParentsModalState);

    void paint (juce::Graphics&) override;

    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override;

    void timerCallback() override;

    juce::FileBrowserComponent* getFileBrowser() const noexcept { return fileBrowser.get(); }
    // The framework browser's file-name box and path box, found by their types.
    juce::TextEditor* getFileNameBox() const;
    juce::ComboBox* getPathBox() const;

    // Whenever the browser takes the keyboard (when it opens, or when a dialog over it closes),
    // the file-name box gets it, so that typing goes on where the player left off.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    Velmor2StateKickButton* getOkButton() const noexcept { return okButton.get(); }
    Velmor2StateKickButton* getCancelButton() const noexcept { return cancelButton.get(); }
    Velmor2StateKickButton* getNewFolderButton() const noexcept { return newFolderButton.get(); }
    VelmorNewFolderComponent* getNewFolderComponent() const noexcept { return newFolderComponent_.get(); }

    // The framework browser's flags for a mode, 0 for a mode outside 1 to 5.
    static int flagsForMode (int browserMode);

protected:
    juce::String wildcard;
    juce::File initialFile;
    int browserMode = 0;
    int titleKind = 0;
    int okKind = 1;
    int cancelKind = 3;
    int newFolderKind = 8;
    bool parentModal = false;
    juce::Image backgroundImage;
    juce::Image titleImage;
    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<Velmor2StateKickButton> okButton;
    std::unique_ptr<Velmor2StateKickButton> cancelButton;
    std::unique_ptr<Velmor2StateKickButton> newFolderButton;
    // the filter goes before the browser that uses it, and outlives it
    std::unique_ptr<juce::WildcardFileFilter> fileFilter;
    std::unique_ptr<juce::FileBrowserComponent> fileBrowser;
    std::unique_ptr<VelmorNewFolderComponent> newFolderComponent_;

private:
    VelmorClickShield clickShield;
    // draws the path box so that the end of a long path shows: the current folder's name
    std::unique_ptr<juce::LookAndFeel> pathBoxLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorFileBrowser)
};
