#include "editor/SonovraQT2914AudioProcessorEditor.h"

#include "ProductIdentity.h"
#include "editor/EditorSettings.h"
#include "editor/FactoryPresets.h"
#include "editor/MidiLearnRequest.h"
#include "kit/EmbeddedPicture.h"
#include "kit/Velmor2StateButton.h"
#include "processor/ProductFolders.h"
#include "kit/Velmor2StateKickButton.h"
#include "kit/Velmor4StateButton3PDTMidiLearn.h"
#include "kit/VelmorKnob.h"
#include "kit/VelmorKnobMidiLearn.h"
#include "kit/VelmorSplashScreen.h"
#include "processor/SonovraQT2914AudioProcessor.h"

namespace
{
using EditorLayout::Child;
using EditorLayout::Kind;

// the display refresh polls the processor's change flags this often
constexpr int refreshIntervalMs = 50;

// filter types 0..5 sit on the type knob's 0..1 range in steps of 0.2
constexpr int lastFilterType = ParameterTable::numFilterTypes - 1;
constexpr double typeKnobStep = 1.0 / lastFilterType;

// shown after the version in the about box: the plug-in is a 64-bit build only
const char* const buildText = " (64bit)";

// the children deleted by the destructor, in this order, before the settings are written; the
// preset menu goes last, with the remaining members, because the dialogs save through it
constexpr Child destructionOrder[] = {
    Child::fileButton_, Child::presetDecButton_, Child::presetIncButton_, Child::abButton_,
    Child::abCopyButton_, Child::bypassButton_, Child::sweepTypeButton_, Child::linkOnButton_,
    Child::pedalPosKnob_, Child::rangeKnob_, Child::qKnob_, Child::envAmountKnob_,
    Child::envAttackKnob_, Child::envReleaseKnob_, Child::levelKnob_, Child::filterTypeKnob_,
    Child::type1ShortcutButton_, Child::type2ShortcutButton_, Child::type3ShortcutButton_,
    Child::type4ShortcutButton_, Child::type5ShortcutButton_, Child::type6ShortcutButton_,
    Child::aboutShowButton_, Child::aboutContainer_, Child::savePresetBrowser_,
    Child::overwritePresetComponent_, Child::alert_,
};
static_assert (std::size (destructionOrder) == EditorLayout::numChildren - 1, "every child but the preset menu");

// the buttons bound to an operation of the window rather than to a parameter
struct ButtonAction
{
    Child button;
    void (SonovraQT2914AudioProcessorEditor::*operation)();
};

constexpr ButtonAction buttonActions[] = {
    { Child::fileButton_, &SonovraQT2914AudioProcessorEditor::showOptionsMenu },
    { Child::presetDecButton_, &SonovraQT2914AudioProcessorEditor::selectPreviousPreset },
    { Child::presetIncButton_, &SonovraQT2914AudioProcessorEditor::selectNextPreset },
    { Child::abButton_, &SonovraQT2914AudioProcessorEditor::switchAB },
    { Child::abCopyButton_, &SonovraQT2914AudioProcessorEditor::copyAB },
    { Child::aboutShowButton_, &SonovraQT2914AudioProcessorEditor::showAbout },
};

bool isOn (const juce::AudioProcessorParameter& p)
{
    return p.getValue() >= 0.5f;
}
} // namespace

//==================================================================================================
SonovraQT2914AudioProcessorEditor::SonovraQT2914AudioProcessorEditor (SonovraQT2914AudioProcessor& p)
    : juce::AudioProcessorEditor (p), processorRef (p)
{
    v100Copied = false;

    v100Copied = EditorSettings::readPresetsCopied (ProductFolders::settingsFile());
    installDefaultPresets();

    backgroundImage = QT2914_EMBEDDED_PICTURE (background);

    for (const auto& row : EditorLayout::children)
        createChild (row);

    // The window and everything in it take the product's look from the window itself, never from
    // the framework's one default: another instance's window, opened or closed, cannot change it.
    // Set once the children exist, so that those built before they joined the window (the file
    // browser's own parts) take it too; the popup menus take it from the component they open on.
    setLookAndFeel (&lookAndFeel);

    // the first tick refreshes every widget and the preset name
    processorRef.parametersChanged.store (true);
    processorRef.channelChanged.store (true);
    processorRef.presetChanged.store (true);
    presetRefreshCount = 0;

    setSize (backgroundImage.getWidth(), backgroundImage.getHeight());
    startTimer (refreshIntervalMs);
}

SonovraQT2914AudioProcessorEditor::~SonovraQT2914AudioProcessorEditor()
{
    // a menu of this window that is still open would answer a window that is gone
    juce::PopupMenu::dismissAllActiveMenus();

    for (auto c : destructionOrder)
        children[(size_t) c].reset();

    EditorSettings::write (ProductFolders::settingsFile(), v100Copied);

    stopTimer();
    setLookAndFeel (nullptr);

    children[(size_t) Child::presetMenu_].reset();
}

//==================================================================================================
void SonovraQT2914AudioProcessorEditor::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight(),
                     0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
}

void SonovraQT2914AudioProcessorEditor::resized()
{
    // fixed positions, whatever size a host forces on the window
    for (const auto& row : EditorLayout::children)
        if (auto* child = getChild (row.id))
            child->setBounds (row.bounds.toRectangle());
}

//==================================================================================================
void SonovraQT2914AudioProcessorEditor::installDefaultPresets()
{
    v100Copied = FactoryPresets::install (v100Copied, { ProductFolders::factoryPresetFolder(),
                                                        ProductFolders::factoryPresetFallbackFolder(),
                                                        ProductFolders::userPresetFolder() });
}

void SonovraQT2914AudioProcessorEditor::createChild (const EditorLayout::ChildRow& row)
{
    auto picture = EditorLayout::loadPicture (row.picture);
    std::unique_ptr<juce::Component> child;

    switch (row.kind)
    {
        case Kind::kickButton:   child = std::make_unique<Velmor2StateKickButton> (row.name); break;
        case Kind::toggleButton: child = std::make_unique<Velmor2StateButton> (row.name); break;
        case Kind::footswitch:   child = std::make_unique<Velmor4StateButton3PDTMidiLearn> (row.name); break;
        case Kind::learnKnob:    child = std::make_unique<VelmorKnobMidiLearn> (row.name); break;
        case Kind::knob:
        case Kind::typeKnob:     child = std::make_unique<VelmorKnob> (row.name); break;
        case Kind::aboutBox:     child = std::make_unique<VelmorSplashScreen> (row.name); break;
        case Kind::presetMenu:
        case Kind::presetBrowser:
        case Kind::overwriteDialog:
        case Kind::alertDialog:  child = createPresetBarChild (row); break;
    }

    if (child == nullptr)
        return;

    auto& c = *child;
    children[(size_t) row.id] = std::move (child);

    if (EditorLayout::isHiddenKind (row.kind))
        addChildComponent (c);
    else
        addAndMakeVisible (c);

    if (row.id == Child::abCopyButton_)
        picture = copyButtonPicture();

    if (auto* kick = dynamic_cast<Velmor2StateKickButton*> (&c); kick != nullptr && picture.isValid())
        kick->setImage (picture);
    else if (auto* toggle = dynamic_cast<Velmor2StateButton*> (&c))
        toggle->setImage (picture);
    else if (auto* footswitch = dynamic_cast<Velmor4StateButton3PDTMidiLearn*> (&c))
        footswitch->setImage (picture);
    else if (auto* knob = dynamic_cast<VelmorKnob*> (&c))
    {
        // the type knob's grid is set before its strip
        if (row.kind == Kind::typeKnob)
            knob->setRange (0.0, 1.0, typeKnobStep);
        knob->setFilmstrip (picture, EditorLayout::framesOf (row.picture));
    }

    if (row.parameter != EditorLayout::noParameter)
        bindParameterControl (row, c);

    if (row.id == Child::abButton_)
        dynamic_cast<juce::Button&> (c).setToggleState (activeChannel() != 0, juce::dontSendNotification);

    for (const auto& action : buttonActions)
        if (action.button == row.id)
            dynamic_cast<juce::Button&> (c).onClick = [this, operation = action.operation] { (this->*operation)(); };

    // the learn menus' messages come back to actionListenerCallback
    if (auto* broadcaster = dynamic_cast<juce::ActionBroadcaster*> (&c))
        broadcaster->addActionListener (this);
}

juce::RangedAudioParameter& SonovraQT2914AudioProcessorEditor::parameterAt (int index) const
{
    // the processor declares every parameter of the table, in the table's order
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorRef.getParameters()[index]);
    jassert (parameter != nullptr);
    return *parameter;
}

HostEdit& SonovraQT2914AudioProcessorEditor::editFor (juce::AudioProcessorParameter& parameter)
{
    for (auto& edit : hostEdits)
        if (&edit->getParameter() == &parameter)
            return *edit;

    hostEdits.push_back (std::make_unique<HostEdit> (parameter));
    return *hostEdits.back();
}

void SonovraQT2914AudioProcessorEditor::bindParameterControl (const EditorLayout::ChildRow& row, juce::Component& c)
{
    auto& parameter = parameterAt (row.parameter);
    auto& edit = editFor (parameter);
    boundParameters[(size_t) row.id] = &parameter;

    if (auto* knob = dynamic_cast<VelmorKnob*> (&c))
    {
        knob->onDragStart = [&edit] { edit.dragStarted(); };
        knob->onDragEnd = [&edit] { edit.dragEnded(); };

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        {
            knob->setValue (typeKnobValue(), juce::dontSendNotification);
            knob->onValueChange = [knob, choice, &edit]
            {
                const auto index = juce::roundToInt (knob->getValue() * lastFilterType);
                if (choice->getIndex() != index)
                    edit.write (choice->convertTo0to1 ((float) index));
            };
            return;
        }

        auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (&parameter);
        jassert (floatParameter != nullptr);
        knob->setValue (floatParameter->get(), juce::dontSendNotification);
        // a double-click, or a click with Alt held, returns the knob to the parameter's default
        knob->setDoubleClickReturnValue (true, ParameterTable::parameters[(size_t) row.parameter].defaultValue,
                                         juce::ModifierKeys::altModifier);
        knob->onValueChange = [knob, floatParameter, &edit]
        {
            const auto value = (float) knob->getValue();
            if (floatParameter->get() != value)
                edit.write (floatParameter->convertTo0to1 (value));
        };
        return;
    }

    auto* button = dynamic_cast<juce::Button*> (&c);
    jassert (button != nullptr);

    if (row.choiceIndex >= 0)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter);
        const auto index = row.choiceIndex;
        button->onClick = [choice, index, &edit]
        {
            if (choice->getIndex() != index)
                edit.write (choice->convertTo0to1 ((float) index));
        };
        return;
    }

    // a switch: the click has already flipped the button; write only what the parameter lacks
    button->setToggleState (isOn (parameter), juce::dontSendNotification);
    button->onClick = [button, &parameter, &edit]
    {
        const bool on = button->getToggleState();
        if (on != isOn (parameter))
            edit.write (on ? 1.0f : 0.0f);
    };
}

//==================================================================================================
void SonovraQT2914AudioProcessorEditor::showAbout()
{
    if (auto* about = getChildAs<VelmorSplashScreen> (Child::aboutContainer_))
    {
        about->getVersionLabel().setText (juce::String (ProductIdentity::version) + buildText, juce::dontSendNotification);
        about->show();
    }
}

void SonovraQT2914AudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    const auto request = MidiLearnRequest::parse (message,
                                                  EditorLayout::row (Child::bypassButton_).name,
                                                  EditorLayout::row (Child::pedalPosKnob_).name);
    switch (request.action)
    {
        case MidiLearnRequest::Action::learn: processorRef.requestMidiLearn (request.slot); break;
        case MidiLearnRequest::Action::clear: processorRef.setMidiMapping (request.slot, MidiMapping {}); break;
        case MidiLearnRequest::Action::none:  break;
    }
}

//==================================================================================================
int SonovraQT2914AudioProcessorEditor::activeChannel() const
{
    return processorRef.currentProgram().activeChannelIndex();
}

float SonovraQT2914AudioProcessorEditor::typeKnobValue() const
{
    return (float) processorRef.filterTypeParam->getIndex() / (float) lastFilterType;
}

juce::Image SonovraQT2914AudioProcessorEditor::copyButtonPicture() const
{
    // decoded afresh each time: the window keeps no decoded copy of either picture
    return EditorLayout::loadPicture (activeChannel() != 0 ? EditorLayout::Picture::buttonCopyBA
                                                           : EditorLayout::Picture::buttonCopyAB);
}
