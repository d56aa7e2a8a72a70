// The action messages the MIDI-learn widgets send when a learn-menu item is chosen.

#include "kit/Velmor4StateButton3PDTMidiLearn.h"
#include "kit/VelmorKnobMidiLearn.h"
#include "kit/VelmorLearnMenu.h"
#include "tools/messageloop/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
struct Listener : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

template <typename Widget>
juce::StringArray messagesFor (const juce::String& name, int menuResult)
{
    Widget widget (name);
    Listener listener;
    widget.addActionListener (&listener);
    Widget::learnMenuItemChosen (menuResult, &widget);
    // action messages arrive later, on the message thread
    EXPECT_TRUE (deliverPostedMessages());
    widget.removeActionListener (&listener);
    return listener.messages;
}
} // namespace

TEST (MidiLearnMessages, ChosenItemsSendTheWidgetsMessage)
{
    using Footswitch = Velmor4StateButton3PDTMidiLearn;
    using Knob = VelmorKnobMidiLearn;

    EXPECT_EQ (messagesFor<Footswitch> ("bypassButton_", 1),
               juce::StringArray ("Velmor4StateButton3PDTMidiLearn midiLearn paramName:bypassButton_"));
    EXPECT_EQ (messagesFor<Footswitch> ("bypassButton_", 2),
               juce::StringArray ("Velmor4StateButton3PDTMidiLearn midiClear paramName:bypassButton_"));
    EXPECT_EQ (messagesFor<Knob> ("pedalPosKnob_", 1),
               juce::StringArray ("VelmorKnobMidiLearn midiLearn paramName:pedalPosKnob_"));
    EXPECT_EQ (messagesFor<Knob> ("pedalPosKnob_", 2),
               juce::StringArray ("VelmorKnobMidiLearn midiClear paramName:pedalPosKnob_"));

    // a widget with an empty name sends the prefix alone
    EXPECT_EQ (messagesFor<Knob> ("", 2), juce::StringArray ("VelmorKnobMidiLearn midiClear paramName:"));
}

TEST (MidiLearnMessages, DismissedMenuOrDeletedWidgetSendsNothing)
{
    for (int result : { 0, 3, -1 })
    {
        EXPECT_TRUE ((messagesFor<Velmor4StateButton3PDTMidiLearn> ("bypassButton_", result).isEmpty())) << result;
        EXPECT_TRUE ((messagesFor<VelmorKnobMidiLearn> ("pedalPosKnob_", result).isEmpty())) << result;
    }

    // the menu's callback after the widget is gone
    Velmor4StateButton3PDTMidiLearn::learnMenuItemChosen (1, nullptr);
    VelmorKnobMidiLearn::learnMenuItemChosen (2, nullptr);
    EXPECT_TRUE (deliverPostedMessages());
}

TEST (MidiLearnMessages, EachChoiceSendsExactlyOneMessageToEveryListener)
{
    VelmorKnobMidiLearn knob ("pedalPosKnob_");
    Listener a, b;
    knob.addActionListener (&a);
    knob.addActionListener (&b);

    VelmorKnobMidiLearn::learnMenuItemChosen (1, &knob);
    EXPECT_TRUE (deliverPostedMessages());
    EXPECT_EQ (a.messages.size(), 1);
    EXPECT_EQ (b.messages.size(), 1);

    knob.removeActionListener (&a);
    knob.removeActionListener (&b);
}

TEST (MidiLearnMessages, LearnMenuHasLearnThenASeparatorThenClear)
{
    const auto menu = VelmorLearnMenu::create();
    juce::StringArray entries;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.add (item.isSeparator ? juce::String ("-")
                                      : juce::String (item.itemID) + " " + item.text
                                            + (item.isEnabled ? "" : " disabled")
                                            + (item.isTicked ? " ticked" : ""));
    }

    EXPECT_EQ (entries, juce::StringArray ({ "1 Learn", "-", "2 Clear Controllers" }));
}
