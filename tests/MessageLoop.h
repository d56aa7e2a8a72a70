#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// How long a test (or our test host) waits for the message loop, another thread or a process
// before it fails: far longer than anything takes on a slow, shared machine. A wait returns as
// soon as its condition holds, so the cap costs nothing when all is well.
constexpr int waitCapMs = 60000;

// Runs the message loop until the condition holds (or the cap passes); true when it held.
template <typename Condition>
bool runUntil (Condition condition, int capMs = waitCapMs)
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

// Runs every message posted so far. Something posted before this call (a click, an action
// message, a change notice) has been handled, or dropped, when it returns true: the framework
// runs posted messages in order, so this is the proof that a post which "does nothing" had its
// chance. False when the loop never got there within the cap.
inline bool deliverPostedMessages()
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([done] { *done = true; });
    return runUntil ([done] { return done->load(); });
}
