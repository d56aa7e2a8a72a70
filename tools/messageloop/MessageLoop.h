#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

#if JUCE_WINDOWS
 #include <windows.h>

namespace juce
{
extern HWND juce_messageWindowHandle;
}
#endif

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
   #if JUCE_WINDOWS
    // Our test host under wine: once a VST3 module has been unloaded and loaded again, the window
    // message that wakes the framework's queue for a post can go missing, and the queue, holding
    // messages, asks for no other. A marker not run within a second is posted again after a
    // wake-up of our own (the framework's message to its message window, juce_win32_Messaging.cpp).
    for (auto start = juce::Time::getMillisecondCounter(); juce::Time::getMillisecondCounter() - start < (juce::uint32) waitCapMs;)
    {
        if (runUntil ([done] { return done->load(); }, 1000))
            return true;
        PostMessage (juce::juce_messageWindowHandle, WM_USER + 123, 0, 0);
        juce::MessageManager::callAsync ([done] { *done = true; });
    }
    return false;
   #else
    return runUntil ([done] { return done->load(); });
   #endif
}
