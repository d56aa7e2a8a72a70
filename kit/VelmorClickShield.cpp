#include "kit/VelmorClickShield.h"

namespace
{
constexpr int tickMs = 20;
// a tick this much later than due means the message thread was held up: presses may be waiting
constexpr juce::uint32 stallMs = 100;
} // namespace

VelmorClickShield::VelmorClickShield()
    : juce::Component ("clickShield")
{
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);
}

VelmorClickShield::~VelmorClickShield()
{
    stopTimer();
}

void VelmorClickShield::raiseOver (juce::Component& host)
{
    const auto& source = juce::Desktop::getInstance().getMainMouseSource();
    if (! host.isShowing() || source.getLastMouseDownTime() == juce::Time())
        return;

    // a pointer that has moved away can no longer add to the click
    const auto press = source.getLastMouseDownPosition();
    const auto pointer = source.getScreenPosition();
    if (std::abs (pointer.x - press.x) >= (float) tolerance || std::abs (pointer.y - press.y) >= (float) tolerance)
        return;

    const auto spot = host.getLocalPoint (nullptr, press).roundToInt();
    if (! host.getLocalBounds().contains (spot))
        return;

    if (getParentComponent() != &host)
        host.addChildComponent (this);
    setBounds (juce::Rectangle<int> (2 * tolerance - 1, 2 * tolerance - 1).withCentre (spot));
    setVisible (true);
    toFront (false);
    restartWindow();
}

void VelmorClickShield::lower()
{
    stopTimer();
    setVisible (false);
}

void VelmorClickShield::restartWindow()
{
    runningMs = 0;
    lastTickMs = juce::Time::getMillisecondCounter();
    startTimer (tickMs);
}

void VelmorClickShield::mouseDown (const juce::MouseEvent& e)
{
    // swallowed either way; a press the framework counts as a new click ends the multi-click
    if (e.getNumberOfClicks() > 1)
        restartWindow();
    else
        lower();
}

void VelmorClickShield::mouseExit (const juce::MouseEvent&)
{
    if (! isMouseButtonDown())
        lower();
}

void VelmorClickShield::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    const auto gap = now - lastTickMs;
    lastTickMs = now;

    // time while the thread was held up does not count: the rest of the click may still be queued
    runningMs = gap > stallMs ? 0 : runningMs + (int) gap;

    if (runningMs >= juce::MouseEvent::getDoubleClickTimeout() && ! isMouseButtonDown())
        lower();
}
