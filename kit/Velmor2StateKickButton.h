#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A two-frame momentary push button: frame 0 up, frame 1 held down. Without a picture it is an
// invisible hot spot that still takes clicks.
class Velmor2StateKickButton : public juce::Button
{
public:
    explicit Velmor2StateKickButton (const juce::String& name);
    ~Velmor2StateKickButton() override;

    // Shares the caller's pixel data. A null picture keeps the frame sizes and draws nothing.
    void setImage (juce::Image newImage);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::Image image;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Velmor2StateKickButton)
};
