#pragma once

#include <mutex>
#include <juce_core/juce_core.h>

// One preset path of the program table. The host's state calls and program-name queries, the
// editor and the preset dialogs read and write paths from different threads, and a juce::String
// assigned while another thread copies it can free the text under the reader. Every access
// therefore holds a small lock; the audio thread never touches paths, so it never waits on it.
class PresetPath
{
public:
    PresetPath() = default;
    PresetPath (const PresetPath& other) : text (other.get()) {}

    PresetPath& operator= (const PresetPath& other)
    {
        if (this != &other)
            set (other.get());
        return *this;
    }

    juce::String get() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return text;
    }

    void set (const juce::String& path)
    {
        juce::String previous (path);
        {
            const std::lock_guard<std::mutex> guard (lock);
            std::swap (text, previous);
        }
        // the old text is released outside the lock
    }

private:
    mutable std::mutex lock;
    juce::String text;
};
