#include "kit/VelmorAlertComponent.h"

#include "kit/VelmorDialogPictures.h"
#include "kit/VelmorModalHandOver.h"
#include "kit/VelmorTextFit.h"

namespace
{
// inside the panel (opaque from y 88 to 365)
const juce::Rectangle<int> messageBounds { 32, 136, 261, 181 };
const juce::Rectangle<int> leftButtonBounds { 16, 307, 132, 51 };
const juce::Rectangle<int> rightButtonBounds { 179, 307, 132, 51 };
const juce::Rectangle<int> middleButtonBounds { 97, 307, 132, 51 };
// the icon overlays are drawn this much below their own layout
constexpr int iconTop = 12;
// The label reaches up behind the icon (whose symbols end at y 170 as drawn) and down behind the
// buttons: its text keeps to the band between them, with a little air to either side.
const juce::Rectangle<int> textBand { 32, 176, 261, 130 };
// a long message is set smaller down to this height before the middle of its path goes
constexpr float smallestFontHeight = 12.0f;
} // namespace

VelmorAlertComponent::VelmorAlertComponent (const juce::String& name)
    : juce::Component (name)
{
    backgroundImage = VelmorDialogPictures::dialogPanel();
    setSize (backgroundImage.getWidth(), backgroundImage.getHeight());
    iconImage = getAlertIconImage (iconType);

    // long paths and web addresses break at their separators, never inside a word
    auto message = std::make_unique<VelmorWrappedLabel> ("titleText_", juce::String());
    message->setMinimumFontHeight (smallestFontHeight);
    message->setBorderSize ({ textBand.getY() - messageBounds.getY(), textBand.getX() - messageBounds.getX() + 5,
                              messageBounds.getBottom() - textBand.getBottom(), messageBounds.getRight() - textBand.getRight() + 5 });
    titleText_ = std::move (message);
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (*titleText_);

    okButton = std::make_unique<Velmor2StateKickButton> ("OK");
    okButton->setImage (getDialogButtonImage (okKind));
    okButton->onClick = [this] { okClicked(); };
    addAndMakeVisible (*okButton);

    cancelButton = std::make_unique<Velmor2StateKickButton> ("CANCEL");
    cancelButton->setImage (getDialogButtonImage (cancelKind));
    cancelButton->onClick = [this] { cancelClicked(); };
    addAndMakeVisible (*cancelButton);

    setVisible (false);
}

VelmorAlertComponent::~VelmorAlertComponent()
{
    titleText_.reset();
    okButton.reset();
    cancelButton.reset();
}

void VelmorAlertComponent::setMessage (const juce::String& text)
{
    titleText_->setText (text, juce::dontSendNotification);
}

void VelmorAlertComponent::show (int numButtons, int newIconType)
{
    if (numButtons != 1 && numButtons != 2)
        return;

    VelmorModalHandOver::takeFromParent (*this, parentModal);
    VelmorModalHandOver::enter (*this);

    if (newIconType != iconType)
    {
        iconType = newIconType;
        iconImage = getAlertIconImage (iconType);
    }

    titleText_->setBounds (messageBounds);
    if (numButtons == 2)
    {
        okButton->setBounds (leftButtonBounds);
        cancelButton->setBounds (rightButtonBounds);
        cancelButton->setVisible (true);
    }
    else
    {
        okButton->setBounds (middleButtonBounds);
        cancelButton->setVisible (false);
    }

    setVisible (true);
    repaint();
    VelmorModalHandOver::shieldOpening (*this, clickShield);
}

void VelmorAlertComponent::hide()
{
    VelmorModalHandOver::leave (*this);
    VelmorModalHandOver::giveBackToParent (*this, parentModal);
    setVisible (false);
    VelmorModalHandOver::shieldClosing (*this, clickShield);
}

void VelmorAlertComponent::okClicked()
{
    hide();
}

void VelmorAlertComponent::cancelClicked()
{
    hide();
}

void VelmorAlertComponent::setParentModal (bool shouldTakeParentsModalState)
{
    parentModal = shouldTakeParentsModalState;
}

void VelmorAlertComponent::paint (juce::Graphics& g)
{
    VelmorDialogPictures::drawPanelOverVeil (g, backgroundImage);
    if (iconImage.isValid())
        g.drawImageAt (iconImage, juce::roundToInt (getWidth() * 0.5) - iconImage.getWidth() / 2, iconTop);
}
