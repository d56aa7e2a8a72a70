#include "editor/DesktopOpener.h"

#include <algorithm>

#if ! (JUCE_WINDOWS || JUCE_MAC)
 #include <unistd.h>
#endif

namespace
{
[[maybe_unused]] const char* const opener = "xdg-open";
} // namespace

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

    // an empty argument would be dropped on the way and leave xdg-open without a target; a missing
    // opener would still start a child process, which fails only afterwards, unseen
    if (target.isEmpty() || ! openerInstalled())
        return false;

    auto process = std::make_unique<juce::ChildProcess>();
    // no output is read: the opener writes to /dev/null rather than into a pipe nobody empties
    if (! process->start (juce::StringArray { opener, target }, 0))
        return false;

    running.push_back (std::move (process));
    return true;
}

bool DesktopOpener::openerInstalled()
{
   #if JUCE_WINDOWS || JUCE_MAC
    return true;
   #else
    // as the child's execvp will look for it: the first executable of that name on the PATH
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
        if (const auto candidate = juce::File::getCurrentWorkingDirectory().getChildFile (folder.isEmpty() ? "." : folder).getChildFile (opener);
            candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return true;
    return false;
   #endif
}

void DesktopOpener::reapFinished()
{
    // isRunning() collects the exit status of an opener that has finished
    running.erase (std::remove_if (running.begin(), running.end(),
                                   [] (const auto& p) { return ! p->isRunning(); }),
                   running.end());
}
