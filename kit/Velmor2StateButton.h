#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A two-frame switch drawn from a vertical filmstrip: frame 0 off, frame 1 on. It toggles on
// each click; the toggle flips on release, so a press alone changes nothing on screen.
class Velmor2StateButton : public juce::Button
{
public:
    explicit Velmor2StateButton (const juce::String& name);
    ~Velmor2StateButton() override;

    // Shares the caller's pixel data. A null picture keeps the frame sizes and draws nothing.
    void setImage (juce::Image newImage);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    juce::Image image;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Velmor2StateButton)
};
