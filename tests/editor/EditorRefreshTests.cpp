// The display refresh: changes made outside the window (host automation, program changes, MIDI)
// appear on the next tick, and the refresh itself never sends anything back to the host.

#include "EditorTestSupport.h"

#include "kit/Velmor2StateKickButton.h"
#include "kit/VelmorKnob.h"

namespace
{
using namespace EditorTest;

using EditorRefresh = EditorFixture;

TEST_F (EditorRefresh, HostAutomationShowsOnTheNextTickAndNothingIsWrittenBack)
{
    openEditor();
    tick();
    recorder = std::make_unique<ParameterRecorder> (*processor);

    const std::pair<const char*, float> automation[] = {
        { "q", 0.8f }, { "pedalPos", 0.33f }, { "onBypass", 0.0f }, { "linkOn", 1.0f },
        { "filterType", 1.0f }, { "envRelease", 0.1f },
    };
    for (auto [name, value] : automation)
        automate (name, value);
    recorder->clear();

    tick();
    EXPECT_NEAR (childAs<juce::Slider> (Child::qKnob_).getValue(), 0.8, 1e-6);
    EXPECT_NEAR (childAs<juce::Slider> (Child::pedalPosKnob_).getValue(), 0.33, 1e-6);
    EXPECT_NEAR (childAs<juce::Slider> (Child::envReleaseKnob_).getValue(), 0.1, 1e-6);
    EXPECT_DOUBLE_EQ (childAs<juce::Slider> (Child::filterTypeKnob_).getValue(), 1.0);
    EXPECT_FALSE (childAs<juce::Button> (Child::bypassButton_).getToggleState());
    EXPECT_TRUE (childAs<juce::Button> (Child::linkOnButton_).getToggleState());
    EXPECT_FALSE (processor->parametersChanged.load());
    EXPECT_EQ (recorder->joined(), "");
}

TEST_F (EditorRefresh, AProgramChangeFromTheHostBringsEveryWidgetAndTheABSwitchAlong)
{
    auto& program = processor->presets[4];
    program.activeChannel.store (1);
    program.channelValues[1][5].store (0.75f); // range
    program.channelValues[1][0].store (0.0f);  // effect off
    openEditor();
    tick();

    processor->setCurrentProgram (4);
    tick();
    EXPECT_NEAR (childAs<juce::Slider> (Child::rangeKnob_).getValue(), 0.75, 1e-6);
    EXPECT_FALSE (childAs<juce::Button> (Child::bypassButton_).getToggleState());
    EXPECT_TRUE (childAs<juce::Button> (Child::abButton_).getToggleState());
    EXPECT_FALSE (processor->channelChanged.load() || processor->presetChanged.load());

    processor->setCurrentProgram (0);
    tick();
    EXPECT_FALSE (childAs<juce::Button> (Child::abButton_).getToggleState());
}

TEST_F (EditorRefresh, FlagsRaisedWithoutParameterChangesWaitForOne)
{
    openEditor();
    tick();
    processor->channelChanged.store (true);
    processor->presets[0].activeChannel.store (1);
    tick();
    EXPECT_FALSE (childAs<juce::Button> (Child::abButton_).getToggleState());
    EXPECT_TRUE (processor->channelChanged.load());

    automate ("q", 0.1f);
    tick();
    EXPECT_TRUE (childAs<juce::Button> (Child::abButton_).getToggleState());
}

TEST_F (EditorRefresh, ThePresetNameIsCheckedOnTheThreeTicksAfterEachPresetChange)
{
    openEditor();
    for (int expected : { 1, 2, 3, 3, 3 })
    {
        tick();
        EXPECT_EQ (editor->getPresetRefreshCount(), expected);
    }
    processor->setCurrentProgram (2);
    tick();
    EXPECT_EQ (editor->getPresetRefreshCount(), 1);
}
} // namespace
