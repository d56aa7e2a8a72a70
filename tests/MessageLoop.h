#pragma once

#include <juce_events/juce_events.h>

// Runs the message loop until the condition holds (or a generous cap passes); true when it held.
template <typename Condition>
bool runUntil (Condition condition, int capMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) capMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
