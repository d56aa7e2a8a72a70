#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One user edit of one parameter as the host should record it: every change the user makes is
// sent inside one begin/end change gesture, so hosts write automation in touch and latch modes. A
// knob drag (or a double-click reset, or a wheel turn) is one gesture however many values it sends;
// a click that changes nothing sends no gesture at all.
class HostEdit
{
public:
    explicit HostEdit (juce::AudioProcessorParameter& parameterToEdit) : parameter (parameterToEdit) {}

    // ends a gesture that the window's closing cut short
    ~HostEdit() { endGesture(); }

    // A knob's drag notifications. The framework may nest them (a double-click inside a press).
    void dragStarted() noexcept { ++dragDepth; }
    void dragEnded()
    {
        if (dragDepth > 0 && --dragDepth == 0)
            endGesture();
    }

    // Sends a new normalised value to the host, inside the current gesture or in one of its own.
    void write (float normalisedValue)
    {
        if (! gestureOpen)
        {
            parameter.beginChangeGesture();
            gestureOpen = true;
        }

        parameter.setValueNotifyingHost (normalisedValue);

        if (dragDepth == 0)
            endGesture();
    }

    juce::AudioProcessorParameter& getParameter() const noexcept { return parameter; }

private:
    void endGesture()
    {
        if (gestureOpen)
        {
            gestureOpen = false;
            parameter.endChangeGesture();
        }
    }

    juce::AudioProcessorParameter& parameter;
    int dragDepth = 0;
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostEdit)
};
