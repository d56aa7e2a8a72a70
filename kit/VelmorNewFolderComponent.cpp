#include "kit/VelmorNewFolderComponent.h"

#include "kit/VelmorDialogButton.h"
#include "kit/VelmorDialogPictures.h"
#include "kit/VelmorModalHandOver.h"
#include "kit/VelmorPresetFiles.h"

namespace
{
const juce::Rectangle<int> promptBounds { 0, 169, 325, 60 };
const juce::Rectangle<int> nameBoxBounds { 23, 229, 280, 24 };
const juce::Rectangle<int> okBounds { 16, 307, 132, 51 };
const juce::Rectangle<int> cancelBounds { 179, 307, 132, 51 };

constexpr int okKind = 1;
constexpr int cancelKind = 3;
constexpr int okCheckPeriodMs = 200;
} // namespace

VelmorNewFolderComponent::VelmorNewFolderComponent (const juce::String& name, juce::FileBrowserComponent* b,
                                                    const juce::String& message)
    : juce::Component (name), browser (b)
{
    backgroundImage = VelmorDialogPictures::dialogPanel();
    setSize (backgroundImage.getWidth(), backgroundImage.getHeight());

    titleText_ = std::make_unique<juce::Label> ("titleText_", message);
    titleText_->setBounds (promptBounds);
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (*titleText_);

    textEditor_ = std::make_unique<juce::TextEditor> ("textEditor_");
    textEditor_->setBounds (nameBoxBounds);
    textEditor_->setMultiLine (false);
    addAndMakeVisible (*textEditor_);

    okButton = std::make_unique<Velmor2StateKickButton> ("OK");
    okButton->setImage (getDialogButtonImage (okKind));
    okButton->setBounds (okBounds);
    addAndMakeVisible (*okButton);

    cancelButton = std::make_unique<Velmor2StateKickButton> ("CANCEL");
    cancelButton->setImage (getDialogButtonImage (cancelKind));
    cancelButton->setBounds (cancelBounds);
    addAndMakeVisible (*cancelButton);

    alertComponent_ = std::make_unique<VelmorAlertComponent> ("alertComponent_");
    alertComponent_->setBounds (getLocalBounds());
    alertComponent_->setParentModal (true);
    addChildComponent (*alertComponent_);

    okButton->onClick = [this] { createFolder(); };
    cancelButton->onClick = [this] { hide(); };
    // OK follows the text as it changes, not only at the timer's next tick: a Return typed right
    // after the name would otherwise meet a disabled OK (clicks arrive later and are dropped while
    // the button is disabled)
    textEditor_->onTextChange = [this] { timerCallback(); };
    textEditor_->onReturnKey = [this]
    {
        timerCallback();
        okButton->triggerClick();
    };
    textEditor_->onEscapeKey = [this] { cancelButton->triggerClick(); };

    setVisible (false);
}

VelmorNewFolderComponent::~VelmorNewFolderComponent()
{
    stopTimer();
    titleText_.reset();
    textEditor_.reset();
    okButton.reset();
    cancelButton.reset();
    alertComponent_.reset();
}

void VelmorNewFolderComponent::setParentModal (bool shouldTakeParentsModalState)
{
    parentModal = shouldTakeParentsModalState;
}

void VelmorNewFolderComponent::show()
{
    VelmorModalHandOver::takeFromParent (*this, parentModal);
    textEditor_->clear();
    VelmorModalHandOver::enter (*this);
    setVisible (true);
    textEditor_->grabKeyboardFocus();
    timerCallback();
    startTimer (okCheckPeriodMs);
    VelmorModalHandOver::shieldOpening (*this, clickShield);
}

void VelmorNewFolderComponent::hide()
{
    VelmorModalHandOver::leave (*this);
    VelmorModalHandOver::giveBackToParent (*this, parentModal);
    setVisible (false);
    stopTimer();
    VelmorModalHandOver::shieldClosing (*this, clickShield);
}

void VelmorNewFolderComponent::paint (juce::Graphics& g)
{
    VelmorDialogPictures::drawPanelOverVeil (g, backgroundImage);
}

void VelmorNewFolderComponent::timerCallback()
{
    VelmorDialogButton::setOffered (*okButton, textEditor_->getText().isNotEmpty());
}

void VelmorNewFolderComponent::createFolder()
{
    if (browser == nullptr)
        return;

    // no dots at either end either: a leading one would hide the folder from every listing
    const auto name = VelmorPresetFiles::legalName (juce::File::createLegalFileName (textEditor_->getText()));
    const auto folder = browser->getRoot();

    // a name with nothing left that a folder name may hold names no folder: ignored, without a word
    if (name.isEmpty())
        return;

    // only ever a direct child of the current folder, never one Windows keeps for devices
    if (name.startsWithChar ('~') || VelmorPresetFiles::isReservedName (name))
        return showError (createFailedMessage);

    const auto candidate = folder.getChildFile (name);
    if (candidate.getParentDirectory() != folder || candidate.getFileName() != name)
        return showError (createFailedMessage);

    if (candidate.exists() || candidate.isSymbolicLink())
        return showError (nameExistsMessage);

    if (! folder.isDirectory() || ! candidate.createDirectory().wasOk())
        return showError (createFailedMessage);

    browser->refresh();
    hide();
}

void VelmorNewFolderComponent::showError (const char* message)
{
    alertComponent_->setMessage (message);
    alertComponent_->show (1, VelmorAlertComponent::warningIcon);
}
