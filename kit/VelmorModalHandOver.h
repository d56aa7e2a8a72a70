#pragma once

#include "kit/VelmorClickShield.h"

// How the kit's dialogs run modally inside the plug-in window, never in a window of their own.
// A dialog is a full-window hidden child; showing it makes it the modal component, hiding it
// ends that. A dialog shown from inside another dialog (parentModal) first takes the modal state
// from its parent and gives it back when it closes, so the outer dialog is modal again.
// No modal loop runs: everything returns at once and the dialog's buttons call back later.
// Each dialog raises its click shield once it shows and once it has closed, so that the rest of a
// double-click that opened or closed it reaches no button beneath.
struct VelmorModalHandOver
{
    // Before a dialog shows: its parent, when it is the modal component, stops being modal.
    static void takeFromParent (juce::Component& dialog, bool parentModal)
    {
        if (auto* parent = dialog.getParentComponent(); parentModal && parent != nullptr
                                                        && parent == juce::Component::getCurrentlyModalComponent())
            parent->exitModalState (1);
    }

    // The dialog becomes modal (once, however often it is shown) and takes the keyboard focus.
    static void enter (juce::Component& dialog)
    {
        if (! dialog.isCurrentlyModal (false))
            dialog.enterModalState (true, nullptr, false);
    }

    // The dialog stops being modal.
    static void leave (juce::Component& dialog)
    {
        dialog.exitModalState (1);
    }

    // After a dialog closed: its parent, unless something else is modal above it now, is modal again.
    static void giveBackToParent (juce::Component& dialog, bool parentModal)
    {
        if (auto* parent = dialog.getParentComponent(); parentModal && parent != nullptr
                                                        && parent != juce::Component::getCurrentlyModalComponent()
                                                        && ! parent->isCurrentlyModal (false))
            parent->enterModalState (true, nullptr, false);
    }

    // After a dialog showed: the rest of the click that opened it stays off its own buttons.
    static void shieldOpening (juce::Component& dialog, VelmorClickShield& shield)
    {
        shield.notePresses();
        shield.raiseOver (dialog);
    }

    // After a dialog closed: the rest of the click that closed it stays off what lay beneath.
    // A dialog closed by a key (Return, Escape) was closed by no click: the last press is the one
    // that opened it, and the next click there is the player's own.
    static void shieldClosing (juce::Component& dialog, VelmorClickShield& shield)
    {
        if (auto* parent = dialog.getParentComponent(); parent != nullptr && shield.pressedSinceNoted())
            shield.raiseOver (*parent);
    }
};
