#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the kit's dialogs offer or withhold a button: a withheld one is disabled and drawn at half
// opacity, so the player sees why a click does nothing.
namespace VelmorDialogButton
{
    inline void setOffered (juce::Button& button, bool offered)
    {
        button.setEnabled (offered);
        button.setAlpha (offered ? 1.0f : 0.5f);
    }
}
