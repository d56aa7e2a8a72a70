#pragma once

#include <memory>

#include "kit/Velmor2StateKickButton.h"
#include "kit/VelmorClickShield.h"

// The kit's message box: a full-window child of the plug-in window (325 x 454) that shows a
// message, an icon and one or two buttons ("OK", or "OK" and "CANCEL") over a dark panel, and is
// modal inside the plug-in window while it is open. Built once, hidden, and shown many times.
//
// Both buttons close the dialog; subclasses give OK its meaning. With setParentModal (true) the
// dialog takes the modal state from its parent dialog while it is open and gives it back when it
// closes.
class VelmorAlertComponent : public juce::Component
{
public:
    // The icons that show's iconType names (the overlays of getAlertIconImage).
    enum IconType
    {
        warningIcon = 1,
        successIcon = 3,
        errorIcon = 4
    };

    explicit VelmorAlertComponent (const juce::String& name);
    ~VelmorAlertComponent() override;

    // The message (may hold line breaks); no change message.
    virtual void setMessage (const juce::String& text);
    // Opens the dialog with 1 or 2 buttons and the given icon; any other count changes nothing.
    virtual void show (int numButtons, int iconType);
    virtual void hide();
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void setParentModal (bool shouldTakeParentsModalState);

    void paint (juce::Graphics&) override;

    juce::String getMessage() const { return titleText_->getText(); }
    int getIconType() const noexcept { return iconType; }
    juce::Label& getTitleLabel() noexcept { return *titleText_; }
    Velmor2StateKickButton& getOkButton() noexcept { return *okButton; }
    Velmor2StateKickButton& getCancelButton() noexcept { return *cancelButton; }

protected:
    juce::Image backgroundImage;
    juce::Image iconImage;
    bool parentModal = false;
    int iconType = warningIcon;
    int okKind = 1;
    int cancelKind = 3;
    std::unique_ptr<juce::Label> titleText_;
    std::unique_ptr<Velmor2StateKickButton> okButton;
    std::unique_ptr<Velmor2StateKickButton> cancelButton;

private:
    VelmorClickShield clickShield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorAlertComponent)
};
