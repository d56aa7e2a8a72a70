// What each control sends to the host when the player works it: the value, inside exactly one
// change gesture per edit (a drag is one edit), and nothing at all when the value would not change.

#include "EditorTestSupport.h"
#include "tools/messageloop/MessageLoop.h"

#include "kit/Velmor2StateButton.h"
#include "kit/VelmorKnob.h"

namespace
{
using namespace EditorTest;

// Clicks a button the way the framework delivers a click (a posted message), and waits for it.
void click (juce::Button& button)
{
    struct Seen : juce::Button::Listener
    {
        bool clicked = false;
        void buttonClicked (juce::Button*) override { clicked = true; }
    } seen;

    button.addListener (&seen);
    button.triggerClick();
    runUntil ([&] { return seen.clicked; });
    button.removeListener (&seen);
    ASSERT_TRUE (seen.clicked) << button.getName();
}

// A knob turned by the player: one drag with these values.
void drag (juce::Slider& knob, std::initializer_list<double> values)
{
    juce::Slider::ScopedDragNotification dragging (knob);
    for (auto v : values)
        knob.setValue (v, juce::sendNotificationSync);
}

// A double-click: the framework sends it inside the drag that the second press started.
void doubleClick (juce::Slider& knob)
{
    juce::Slider::ScopedDragNotification press (knob);
    juce::Slider::ScopedDragNotification doubleClicked (knob);
    knob.setValue (knob.getDoubleClickReturnValue(), juce::sendNotificationSync);
}

struct BindingCase
{
    const char* name;
    std::function<void (EditorFixture&)> before; // state set up from outside the window
    std::function<void (EditorFixture&)> act;    // the player's action
    const char* expected;                        // what the host hears
};

const BindingCase bindingCases[] = {
    { "footswitch turns the effect off", nullptr,
      [] (EditorFixture& f) { click (f.childAs<juce::Button> (Child::bypassButton_)); },
      "begin onBypass, onBypass=0.000, end onBypass" },
    { "sweep key turns the sweep down", nullptr,
      [] (EditorFixture& f) { click (f.childAs<juce::Button> (Child::sweepTypeButton_)); },
      "begin sweepDownOn, sweepDownOn=1.000, end sweepDownOn" },
    { "link key links the channels", nullptr,
      [] (EditorFixture& f) { click (f.childAs<juce::Button> (Child::linkOnButton_)); },
      "begin linkOn, linkOn=1.000, end linkOn" },
    { "a switch clicked into the state the host already set writes nothing", nullptr,
      [] (EditorFixture& f)
      {
          f.automate ("sweepDownOn", 1.0f); // not shown yet: no tick since
          auto& recorder = *f.recorder;
          recorder.clear();
          click (f.childAs<juce::Button> (Child::sweepTypeButton_));
      },
      "" },
    { "MuLP hot spot selects type 3", nullptr,
      [] (EditorFixture& f) { click (f.childAs<juce::Button> (Child::type4ShortcutButton_)); },
      "begin filterType, filterType=0.600, end filterType" },
    { "MuHP hot spot selects type 5", nullptr,
      [] (EditorFixture& f) { click (f.childAs<juce::Button> (Child::type6ShortcutButton_)); },
      "begin filterType, filterType=1.000, end filterType" },
    { "the hot spot of the current type writes nothing",
      [] (EditorFixture& f) { f.automate ("filterType", 0.6f); },
      [] (EditorFixture& f) { click (f.childAs<juce::Button> (Child::type4ShortcutButton_)); },
      "" },
    { "a knob drag is one gesture", nullptr,
      [] (EditorFixture& f) { drag (f.childAs<juce::Slider> (Child::qKnob_), { 0.55, 0.6, 0.7 }); },
      "begin q, q=0.550, q=0.600, q=0.700, end q" },
    { "the pedal knob drags like the others", nullptr,
      [] (EditorFixture& f) { drag (f.childAs<juce::Slider> (Child::pedalPosKnob_), { 0.25, 0.5 }); },
      "begin pedalPos, pedalPos=0.250, pedalPos=0.500, end pedalPos" },
    { "a press without a turn sends nothing", nullptr,
      [] (EditorFixture& f) { drag (f.childAs<juce::Slider> (Child::levelKnob_), {}); },
      "" },
    { "a double-click returns the attack knob to 0.2 in one gesture",
      [] (EditorFixture& f) { f.automate ("envAttack", 0.9f); },
      [] (EditorFixture& f) { doubleClick (f.childAs<juce::Slider> (Child::envAttackKnob_)); },
      "begin envAttack, envAttack=0.200, end envAttack" },
    { "a double-click on a knob at its default sends nothing", nullptr,
      [] (EditorFixture& f) { doubleClick (f.childAs<juce::Slider> (Child::rangeKnob_)); },
      "" },
    { "the type knob moves in steps: 0.6 is MuLP", nullptr,
      [] (EditorFixture& f) { drag (f.childAs<juce::Slider> (Child::filterTypeKnob_), { 0.58 }); },
      "begin filterType, filterType=0.600, end filterType" },
    { "the copy button changes no parameter", nullptr,
      [] (EditorFixture& f) { click (f.childAs<juce::Button> (Child::abCopyButton_)); },
      "" },
};

using EditorBindings = EditorFixture;

TEST_F (EditorBindings, EachControlSendsItsValueInsideOneGestureOrNothing)
{
    for (const auto& c : bindingCases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<SonovraQT2914AudioProcessor>();
        if (c.before)
            c.before (*this);
        openEditor();
        tick();

        recorder = std::make_unique<ParameterRecorder> (*processor);
        c.act (*this);
        EXPECT_EQ (recorder->joined(), juce::String (c.expected));
        recorder.reset();
        closeEditor();
    }
}

TEST_F (EditorBindings, ContinuousKnobsResetToTheirParametersDefaultsAndTheTypeKnobDoesNot)
{
    openEditor();
    const std::pair<Child, double> resets[] = {
        { Child::pedalPosKnob_, 0.0 }, { Child::rangeKnob_, 0.5 }, { Child::qKnob_, 0.5 }, { Child::envAmountKnob_, 0.0 },
        { Child::envAttackKnob_, 0.2 }, { Child::envReleaseKnob_, 0.5 }, { Child::levelKnob_, 0.5 },
    };
    for (auto [knob, value] : resets)
    {
        auto& k = childAs<juce::Slider> (knob);
        EXPECT_TRUE (k.isDoubleClickReturnEnabled()) << k.getName();
        EXPECT_NEAR (k.getDoubleClickReturnValue(), value, 1e-6) << k.getName();
        EXPECT_EQ (k.getInterval(), 0.00001) << k.getName();
    }
    auto& type = childAs<juce::Slider> (Child::filterTypeKnob_);
    EXPECT_FALSE (type.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (type.getInterval(), 0.2);
}

TEST_F (EditorBindings, TheCopyButtonCopiesTheShownChannelOverTheOtherAndChangesNothingElse)
{
    automate ("q", 0.9f);
    openEditor();
    tick();
    processor->parametersChanged.store (false);
    processor->presetChanged.store (false);

    click (childAs<juce::Button> (Child::abCopyButton_));
    const auto& program = processor->presets[0];
    for (int k = 0; k < PresetSlot::numValues; ++k)
        EXPECT_EQ (program.channelValues[1][k].load(), program.channelValues[0][k].load()) << k;
    EXPECT_FLOAT_EQ (parameter ("q").getValue(), 0.9f);
    EXPECT_FALSE (processor->parametersChanged.load() || processor->presetChanged.load());
}

TEST_F (EditorBindings, TheABSwitchLoadsTheOtherChannelIntoEveryParameterAndBack)
{
    auto& program = processor->presets[0];
    program.channelValues[1][6].store (0.125f); // q on B
    program.channelValues[1][1].store (0.4f);   // VG on B
    openEditor();
    tick();

    auto& ab = childAs<juce::Button> (Child::abButton_);
    recorder = std::make_unique<ParameterRecorder> (*processor);
    click (ab);
    EXPECT_EQ (program.activeChannel.load(), 1);
    EXPECT_FLOAT_EQ (parameter ("q").getValue(), 0.125f);
    EXPECT_EQ (processor->filterTypeParam->getIndex(), 2);
    EXPECT_EQ (recorder->events.size(), 11); // every parameter, each told once
    EXPECT_TRUE (processor->parametersChanged.load() && processor->presetChanged.load());

    tick();
    click (ab);
    EXPECT_EQ (program.activeChannel.load(), 0);
    EXPECT_FLOAT_EQ (parameter ("q").getValue(), 0.5f);
    EXPECT_EQ (processor->filterTypeParam->getIndex(), 0);
}
} // namespace
