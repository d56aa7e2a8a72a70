#pragma once

#include "tools/testhost/HostedPlugin.h"

#include "processor/MidiMapping.h"

// The checks the test host runs against a built plug-in binary. Each prints what failed and
// returns true when everything held.
namespace HostChecks
{
    bool identity (HostedPlugin::Format, const juce::File&);
    bool parameters (HostedPlugin::Format, const juce::File&);
    bool audio (HostedPlugin::Format, const juce::File&);
    bool midi (HostedPlugin::Format, const juce::File&);
    bool state (HostedPlugin::Format, const juce::File&);
    bool vst3ClassIds (const juce::File& bundle);

    // Gives the plug-in learned MIDI assignments for the footswitch and the pedal the way they
    // arrive after learning in an earlier session: with the host's state (a fresh state otherwise).
    void restoreLearnedMidi (HostedPlugin&, const MidiMapping& footswitch, const MidiMapping& pedal);
}
