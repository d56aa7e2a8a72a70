#pragma once

#include <juce_core/juce_core.h>

// The preset paths that programs store are relative to the user preset folder, written with
// either separator (a state made on Windows uses backslashes).
namespace PresetPaths
{
    // The *.vqtp file a stored path names inside `folder`, or a default File when the path leaves
    // the folder (absolute, a drive letter, "~", "..") or names no preset file.
    juce::File savableFile (const juce::File& folder, const juce::String& storedPath);

    // The path of a file inside `folder`, relative to it.
    juce::String relativeTo (const juce::File& folder, const juce::File& file);
}
