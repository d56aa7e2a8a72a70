#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The compiled-in pictures the kit's dialogs share, decoded afresh at every call (a dialog keeps
// the images it needs). A kind that names no picture gives a null image, which draws nothing.

// Icon overlays (325 x 454, transparent around one symbol near 162, 134):
//   1 warning (yellow triangle), 3 success (green tick), 4 error (red cross).
juce::Image getAlertIconImage (int iconType);

// Two-frame dialog buttons (132 x 102: up, pressed):
//   1, 2, 6 OK; 3, 4 CANCEL; 5 SAVE; 8 NEW FOLDER; 9 DOWNLOAD; 10 OVERWRITE.
juce::Image getDialogButtonImage (int buttonKind);

// The pictures of the dialogs themselves (325 x 454 each).
namespace VelmorDialogPictures
{
    // dark rounded panel, opaque x 7..317, y 88..365 (alert, overwrite, new-folder dialogs)
    juce::Image dialogPanel();
    // tall panel with a rule under the title, opaque x 7..317, y 9..444 (file browser)
    juce::Image browserPanel();
    // browser titles: 1 SAVE AS, 2 LOAD, any other kind none
    juce::Image browserTitle (int titleKind);

    // Draws a small dialog's panel at 0, 0 over a dark veil that covers the rest of the window:
    // what lies beneath (another dialog's buttons, the knobs) reads as out of reach while the
    // dialog is open.
    void drawPanelOverVeil (juce::Graphics&, const juce::Image& panel);
}
