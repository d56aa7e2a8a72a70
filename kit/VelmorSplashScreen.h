#pragma once

#include "kit/VelmorClickShield.h"

// The about box: a full-window picture with the version printed right of its caption, shown
// modally over the editor and closed by a click anywhere on the picture.
class VelmorSplashScreen : public juce::Component
{
public:
    explicit VelmorSplashScreen (const juce::String& name);
    ~VelmorSplashScreen() override;

    // Makes the box visible and modal; showing it again leaves it open and modal once.
    virtual void show();
    // Leaves the modal state and hides the box.
    virtual void hide();

    // Sets the version text without a change message.
    void setVersionText (const juce::String& text);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The label the version is printed in, for the owner that sets its text directly.
    juce::Label& getVersionLabel() noexcept { return *versionLabel_; }

private:
    juce::Image backgroundImage;
    std::unique_ptr<juce::Label> versionLabel_;
    VelmorClickShield clickShield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorSplashScreen)
};
