#pragma once

#include <juce_core/juce_core.h>

// What a MIDI-learn widget's action message asks of the processor. The widgets send
// "<class> midiLearn paramName:<component name>" or "... midiClear ...", and only the footswitch
// and the pedal knob of this window may start or clear learning for their slots.
struct MidiLearnRequest
{
    enum class Action { none, learn, clear };

    Action action = Action::none;
    int slot = -1; // 0 footswitch, 1 pedal position

    // The first known prefix found in the message decides; its widget's name must then follow
    // " paramName:" exactly, or nothing is asked.
    static MidiLearnRequest parse (const juce::String& message,
                                   const juce::String& footswitchName,
                                   const juce::String& pedalKnobName);
};
