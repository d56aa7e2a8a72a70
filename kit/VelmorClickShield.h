#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the rest of a double-click off what lies under a dialog. A dialog closes on the first
// click of its button, so the second click of a double-click on SAVE would land on the footswitch
// the dialog covered; a dialog opens on the first click, so the second would land on the dialog's
// own buttons. Each kit dialog owns one shield and raises it over the spot of that click: in its
// parent when it closes, in itself when it opens.
//
// The shield is an invisible component over the spot, on top of its host. It swallows the presses
// that come as part of the same multi-click (within the framework's double-click time of the last
// press there, a few pixels from it) and goes away once that time has passed, or when the pointer
// leaves the spot, or at a press the framework counts as a new click. The time counts only while
// the message thread runs: presses that queued up while it was busy (a save, a folder scan) still
// meet the shield, however long the thread was held up.
class VelmorClickShield : public juce::Component,
                          private juce::Timer
{
public:
    VelmorClickShield();
    ~VelmorClickShield() override;

    // Covers the spot of the last press in host, when that press came from a pointer that is still
    // there and the spot lies in host's area; otherwise does nothing.
    void raiseOver (juce::Component& host);
    void lower();
    // notes the presses so far; pressedSinceNoted() tells whether the pointer was pressed since
    void notePresses() noexcept { pressesNoted = juce::Desktop::getInstance().getMouseButtonClickCounter(); }
    bool pressedSinceNoted() const noexcept { return juce::Desktop::getInstance().getMouseButtonClickCounter() != pressesNoted; }
    bool isRaised() const noexcept { return isTimerRunning(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // presses count as one multi-click up to this far apart, in pixels (as the framework counts them)
    static constexpr int tolerance = 8;

private:
    void timerCallback() override;
    void restartWindow();

    int runningMs = 0;
    int pressesNoted = 0;
    juce::uint32 lastTickMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorClickShield)
};
