#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One dark scheme for every part of the interface that the framework draws: popup menus, the
// file browser, text editors, labels, scroll bars, tooltips and alert windows. The picture
// widgets draw only their filmstrips and do not use it.
class LookAndFeel_VelmorJ5 : public juce::LookAndFeel_V3
{
public:
    LookAndFeel_VelmorJ5();
    ~LookAndFeel_VelmorJ5() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    juce::Button* createFileBrowserGoUpButton() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_VelmorJ5)
};
