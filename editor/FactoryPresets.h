#pragma once

#include <juce_core/juce_core.h>

// The factory presets that the installer puts in the common data folder, and their way into the
// user's preset folder. Only files the user does not have are copied: a preset the user changed,
// or anything else standing under the same name, is never replaced or deleted.
namespace FactoryPresets
{
    struct Locations
    {
        juce::File currentSet;  // the set of this version
        juce::File fallbackSet; // the set for every version, used only to seed a new user folder
        juce::File userFolder;  // the user preset folder
    };

    // Copies every file of `set` (and of its sub-folders) that is missing at the same place below
    // `destination`, creating folders as needed. Symbolic links to folders are not followed, and
    // only regular files up to the preset size cap are copied (anything else in the set is left
    // out for good). True when every such file that was missing has arrived.
    bool copyMissingFiles (const juce::File& set, const juce::File& destination);

    // The copy an editor makes when it opens: the current set until it has arrived once (the result
    // is the new "copied" flag), and the fallback set into a user folder that does not exist yet.
    bool install (bool alreadyCopied, const Locations& locations);
}
