#pragma once

#include "tools/testhost/HostedPlugin.h"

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
}
