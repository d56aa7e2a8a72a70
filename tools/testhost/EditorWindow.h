#pragma once

#include "tools/testhost/HostedPlugin.h"

// Opens the plug-in's editor in a real top-level window, as a host does, for a screenshot taken
// from outside (a hosted editor is a window of its own: a snapshot from inside the host is blank).
//   editor-window=DIR   shows the window, writes its screen bounds "x y width height" to DIR/shown,
//                       then runs the message loop until DIR/close exists (at most two minutes)
namespace EditorWindow
{
    bool run (HostedPlugin::Format, const juce::File& plugin, const juce::String& check);
}
