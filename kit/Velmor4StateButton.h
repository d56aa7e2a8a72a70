#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A four-frame toggle button that shows mouse-over: frame 0 off, 1 off under the mouse (or
// pressed, as a plain button), 2 on under the mouse, 3 on. Drawn at 40 % opacity when disabled.
class Velmor4StateButton : public juce::Button
{
public:
    explicit Velmor4StateButton (const juce::String& name);
    ~Velmor4StateButton() override;

    // Shares the caller's pixel data. A null picture keeps the frame sizes and draws nothing.
    void setImage (juce::Image newImage);

    // Read from the picture itself: 0 without one.
    virtual int getFrameHeight();
    virtual int getFrameWidth();

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    // Draws one frame over the whole button with the enabled/disabled opacity.
    void paintFrame (juce::Graphics&, int frame);

private:
    juce::Image image;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Velmor4StateButton)
};
