// The about box: its picture and size, the version label, and the modal show/hide cycle.

#include "kit/VelmorSplashScreen.h"
#include "tools/messageloop/MessageLoop.h"

#include <gtest/gtest.h>

TEST (VelmorSplashScreen, IsAHiddenFullWindowPictureWithAVersionLabel)
{
    VelmorSplashScreen about ("aboutContainer_");
    EXPECT_EQ (about.getName(), "aboutContainer_");
    EXPECT_EQ (about.getWidth(), 325);
    EXPECT_EQ (about.getHeight(), 454);
    EXPECT_FALSE (about.isVisible());

    auto& label = about.getVersionLabel();
    EXPECT_EQ (label.getName(), "versionLabel_");
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (150, 112, 100, 16));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::bottomLeft);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_TRUE (label.getText().isEmpty());

    // the picture is drawn over the whole box
    const auto snapshot = about.createComponentSnapshot (about.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (snapshot.getPixelAt (5, 5).getAlpha(), 255);
    EXPECT_EQ (snapshot.getPixelAt (320, 450).getAlpha(), 255);
}

TEST (VelmorSplashScreen, VersionTextChangesWithoutAChangeMessage)
{
    struct Counter : juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override { ++changes; }
        int changes = 0;
    } counter;

    VelmorSplashScreen about ("aboutContainer_");
    about.getVersionLabel().addListener (&counter);
    about.setVersionText ("1.2.1 (64bit)");
    EXPECT_TRUE (deliverPostedMessages());

    EXPECT_EQ (about.getVersionLabel().getText(), "1.2.1 (64bit)");
    EXPECT_EQ (counter.changes, 0);
    about.getVersionLabel().removeListener (&counter);
}

TEST (VelmorSplashScreen, ShowIsModalOnceAndHideEndsIt)
{
    VelmorSplashScreen about ("aboutContainer_");
    auto& modal = *juce::ModalComponentManager::getInstance();

    about.show();
    about.show();
    EXPECT_TRUE (about.isVisible());
    EXPECT_TRUE (about.isCurrentlyModal());
    EXPECT_EQ (modal.getNumModalComponents(), 1);

    about.hide();
    EXPECT_FALSE (about.isVisible());
    EXPECT_FALSE (about.isCurrentlyModal (false));
    EXPECT_EQ (modal.getNumModalComponents(), 0);
}
