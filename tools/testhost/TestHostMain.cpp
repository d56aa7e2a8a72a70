#include "tools/testhost/AllocationCheck.h"
#include "tools/testhost/EditorWindow.h"
#include "tools/testhost/HostChecks.h"
#include "tools/testhost/ProgramStateChecks.h"
#include "tools/testhost/RenderCheck.h"
#include "tools/testhost/Vst3StateBlocks.h"

#include <iostream>

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shellapi.h>
#endif

namespace
{
// The arguments as text: Windows hands a program's main() its arguments in the local code page,
// which cannot hold every file name; its wide command line can.
juce::StringArray argumentsOf (int argc, char* argv[])
{
    juce::StringArray args;
   #if JUCE_WINDOWS
    juce::ignoreUnused (argc, argv);
    int count = 0;
    if (auto** wide = CommandLineToArgvW (GetCommandLineW(), &count))
    {
        for (int i = 0; i < count; ++i)
            args.add (juce::String (wide[i]));
        LocalFree (wide);
    }
   #else
    for (int i = 0; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
   #endif
    return args;
}
} // namespace

// qt2914_testhost vst3|vst2 PLUGIN_PATH CHECK...
//   PLUGIN_PATH: a VST3 bundle folder or the module inside it, or a VST2 DLL or .so
//   checks: identity parameters audio midi state programs program-state audio-thread-allocations
//   class-ids and state-blocks[=ROW] (vst3 only), state-threads (vst2 only), or "all";
//   render-write=FILE, render-compare=FILE, render-close=FILE (a fixed rendering, for comparing builds);
//   editor-window=DIR (the editor in a real window, for a screenshot)
// Exit status 0 when every check held.
int main (int argc, char* argv[])
{
    const auto args = argumentsOf (argc, argv);
    if (args.size() < 4)
    {
        std::cerr << "usage: qt2914_testhost vst3|vst2 PLUGIN_PATH CHECK..." << std::endl;
        return 2;
    }

    const auto& formatName = args[1];
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (args[2]));
    if (formatName != "vst3" && formatName != "vst2")
    {
        std::cerr << "unknown format " << formatName << std::endl;
        return 2;
    }
    if (! file.exists())
    {
        std::cerr << "no such plug-in: " << file.getFullPathName() << std::endl;
        return 2;
    }

    const auto format = formatName == "vst3" ? HostedPlugin::Format::vst3 : HostedPlugin::Format::vst2;

    juce::ScopedJuceInitialiser_GUI juce;
    bool ok = true;

    juce::StringArray checks;
    for (int i = 3; i < args.size(); ++i)
        checks.add (args[i]);
    if (checks.contains ("all"))
        checks = { "identity", "parameters", "audio", "midi", "state" };

    for (const auto& check : checks)
    {
        if (check == "identity")            ok = HostChecks::identity (format, file) && ok;
        else if (check == "parameters")     ok = HostChecks::parameters (format, file) && ok;
        else if (check == "audio")          ok = HostChecks::audio (format, file) && ok;
        else if (check == "midi")           ok = HostChecks::midi (format, file) && ok;
        else if (check == "state")          ok = HostChecks::state (format, file) && ok;
        else if (check == "programs")       ok = ProgramStateChecks::programs (format, file) && ok;
        else if (check == "program-state")  ok = ProgramStateChecks::programState (format, file) && ok;
        else if (check == "state-threads")  ok = ProgramStateChecks::stateThreads (format, file) && ok;
        else if (check == "audio-thread-allocations") ok = AllocationCheck::run (format, file) && ok;
        else if (check.startsWith ("render-"))  ok = RenderCheck::run (format, file, check) && ok;
        else if (check.startsWith ("editor-window")) ok = EditorWindow::run (format, file, check) && ok;
        else if (check == "class-ids" && format == HostedPlugin::Format::vst3)
            ok = HostChecks::vst3ClassIds (file) && ok;
        else if (check.upToFirstOccurrenceOf ("=", false, false) == "state-blocks" && format == HostedPlugin::Format::vst3)
            ok = Vst3StateBlocks::run (file, check) && ok;
        else
        {
            std::cerr << "unknown check " << check << std::endl;
            ok = false;
        }
    }

    return ok ? 0 : 1;
}
