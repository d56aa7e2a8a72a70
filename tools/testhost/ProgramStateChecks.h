#pragma once

#include "tools/testhost/HostedPlugin.h"

#include "processor/PatchXml.h"

// Programs and host state through the built binaries: a full state with every program, both
// channels, odd preset paths and both MIDI assignments moves from one instance into another
// byte-identical; programs switch through the host; program state (VST2 program chunks) lands in
// the current program only; two host threads restoring two states while a third saves leave one
// whole state or the other, never a mix.
namespace ProgramStateChecks
{
    bool programs (HostedPlugin::Format, const juce::File&);
    bool programState (HostedPlugin::Format, const juce::File&);
    bool stateThreads (HostedPlugin::Format, const juce::File&);

    // Two full states the checks give the plug-in: every program and channel different, with
    // odd preset paths and both MIDI assignments, program 4 current; and one that differs from it
    // everywhere, program 9 current.
    PatchXml::PatchState distinctState();
    PatchXml::PatchState otherState();
}
