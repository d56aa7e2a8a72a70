#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Opens a folder, a document or a web address with the desktop's default handler, the way a user's
// double-click would. The target always travels as one argument of the opener (xdg-open on Linux)
// and never through a shell, so quotes, "$", backticks or spaces in a path mean nothing special;
// a document that happens to be executable is opened, never run.
class DesktopOpener
{
public:
    DesktopOpener() = default;

    // Starts the opener for a file or folder, or for an address. False when it could not start,
    // among other reasons when the desktop has no opener (no xdg-open on the PATH): the caller
    // then tells the player where to find the thing.
    bool openFile (const juce::File& fileOrFolder);
    bool openAddress (const juce::String& address);

    // Collects the openers that have finished, so that none lingers as a zombie process.
    void reapFinished();

private:
    bool launch (const juce::String& target);
    static bool openerInstalled();

    std::vector<std::unique_ptr<juce::ChildProcess>> running;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesktopOpener)
};
