#include "editor/MidiLearnRequest.h"

MidiLearnRequest MidiLearnRequest::parse (const juce::String& message,
                                          const juce::String& footswitchName,
                                          const juce::String& pedalKnobName)
{
    struct Row
    {
        const char* prefix;
        const juce::String& widgetName;
        Action action;
        int slot;
    };

    // tried in this order; the first prefix that occurs anywhere in the message decides
    const Row rows[] = {
        { "Velmor4StateButton3PDTMidiLearn midiLearn ", footswitchName, Action::learn, 0 },
        { "Velmor4StateButton3PDTMidiLearn midiClear ", footswitchName, Action::clear, 0 },
        { "VelmorKnobMidiLearn midiLearn ", pedalKnobName, Action::learn, 1 },
        { "VelmorKnobMidiLearn midiClear ", pedalKnobName, Action::clear, 1 },
    };

    for (const auto& row : rows)
    {
        if (message.indexOf (row.prefix) < 0)
            continue;

        const auto marker = juce::String (" paramName:");
        const auto name = message.contains (marker) ? message.fromFirstOccurrenceOf (marker, false, false)
                                                    : juce::String();
        if (name != row.widgetName)
            return {};

        return { row.action, row.slot };
    }

    return {};
}
