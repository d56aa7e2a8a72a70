#include "editor/DesktopOpener.h"

#include <algorithm>

bool DesktopOpener::openFile (const juce::File& fileOrFolder)
{
   #if JUCE_WINDOWS || JUCE_MAC
    // ShellExecute and Launch Services take the path as one value and open it by its type
    return fileOrFolder.startAsProcess();
   #else
    return launch (fileOrFolder.getFullPathName());
   #endif
}

bool DesktopOpener::openAddress (const juce::String& address)
{
   #if JUCE_WINDOWS || JUCE_MAC
    return juce::URL (address).launchInDefaultBrowser();
   #else
    return launch (address);
   #endif
}

bool DesktopOpener::launch (const juce::String& target)
{
    reapFinished();

    // an empty argument would be dropped on the way and leave xdg-open without a target
    if (target.isEmpty())
        return false;

    auto process = std::make_unique<juce::ChildProcess>();
    // no output is read: the opener writes to /dev/null rather than into a pipe nobody empties
    if (! process->start (juce::StringArray { "xdg-open", target }, 0))
        return false;

    running.push_back (std::move (process));
    return true;
}

void DesktopOpener::reapFinished()
{
    // isRunning() collects the exit status of an opener that has finished
    running.erase (std::remove_if (running.begin(), running.end(),
                                   [] (const auto& p) { return ! p->isRunning(); }),
                   running.end());
}
