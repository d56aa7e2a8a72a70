#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The right-click menu both MIDI-learnable widgets share, and the action messages its items
// send: "<sender class> midiLearn paramName:<component name>" and "... midiClear ...". The
// editor reads these messages, so their text is fixed.
struct VelmorLearnMenu
{
    enum ItemId
    {
        learnItem = 1,
        clearItem = 2
    };

    static juce::PopupMenu create()
    {
        juce::PopupMenu menu;
        menu.addItem (learnItem, "Learn");
        menu.addSeparator();
        menu.addItem (clearItem, "Clear Controllers");
        return menu;
    }

    // The message for a chosen item, or an empty string for a dismissed menu or another id.
    static juce::String messageFor (int result, const juce::String& senderClass,
                                    const juce::String& componentName)
    {
        if (result == learnItem)
            return senderClass + " midiLearn paramName:" + componentName;

        if (result == clearItem)
            return senderClass + " midiClear paramName:" + componentName;

        return {};
    }

    // Opens the menu at the mouse, in the widget's look, without blocking (plug-ins run without
    // modal loops). The callback gets a null widget if the widget is deleted while the menu is open.
    template <typename Widget>
    static void showFor (Widget& widget, void (*callback) (int, Widget*))
    {
        auto menu = create();
        menu.setLookAndFeel (&widget.getLookAndFeel());
        menu.showMenuAsync (juce::PopupMenu::Options(),
                            juce::ModalCallbackFunction::forComponent (callback, &widget));
    }
};
