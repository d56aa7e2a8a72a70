#include "kit/VelmorSplashScreen.h"

#include "kit/EmbeddedPicture.h"
#include "kit/VelmorModalHandOver.h"

namespace
{
// right of the "Version" caption printed on the about picture
const juce::Rectangle<int> versionLabelBounds { 150, 112, 100, 16 };
} // namespace

VelmorSplashScreen::VelmorSplashScreen (const juce::String& name)
    : juce::Component (name)
{
    backgroundImage = QT2914_EMBEDDED_PICTURE (about);
    setSize (backgroundImage.getWidth(), backgroundImage.getHeight());

    versionLabel_ = std::make_unique<juce::Label> ("versionLabel_");
    versionLabel_->setBounds (versionLabelBounds);
    versionLabel_->setJustificationType (juce::Justification::bottomLeft);
    versionLabel_->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (*versionLabel_);

    setVisible (false);
}

VelmorSplashScreen::~VelmorSplashScreen()
{
    // the label goes before the picture
    versionLabel_.reset();
}

void VelmorSplashScreen::show()
{
    VelmorModalHandOver::enter (*this);
    setVisible (true);
    VelmorModalHandOver::shieldOpening (*this, clickShield);
}

void VelmorSplashScreen::hide()
{
    VelmorModalHandOver::leave (*this);
    setVisible (false);
    VelmorModalHandOver::shieldClosing (*this, clickShield);
}

void VelmorSplashScreen::setVersionText (const juce::String& text)
{
    versionLabel_->setText (text, juce::dontSendNotification);
}

void VelmorSplashScreen::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void VelmorSplashScreen::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, 0, 0, getWidth(), getHeight(),
                     0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
}
