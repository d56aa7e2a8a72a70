#pragma once

// What the kit's window apps (the gallery, the dialog harness) share with the test scripts that
// drive them (tests/kit/window_checks.sh): an event log of one line per event, a beat file that
// shows the message thread running, a command file the script appends to, and the descriptions of
// pointer events and open popup menus.

#include <juce_gui_basics/juce_gui_basics.h>

namespace WindowLog
{
inline juce::String boundsText (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
         + juce::String (r.getHeight());
}

// LOG: the events. LOG.trace: the same lines with the time each was written (for diagnosing a
// failed check). LOG.beat: a counter raised by tick(). LOG.cmd: commands, one per line, appended
// by the test script.
class EventLog
{
public:
    explicit EventLog (const juce::File& f)
        : file (f), beatFile (f.getFullPathName() + ".beat"), commandFile (f.getFullPathName() + ".cmd"),
          traceFile (f.getFullPathName() + ".trace")
    {
        file.replaceWithText ({});
    }

    // Called by the app's 20 ms timer: raises the beat, and notes in the log a message thread that
    // stopped for long (the test's waits would run out).
    void tick()
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (lastTick != 0 && now - lastTick > 500)
            write ("stall " + juce::String (now - lastTick) + " ms");
        lastTick = now;
        beatFile.replaceWithText (juce::String (++beats));
    }

    void write (const juce::String& line)
    {
        file.appendText (line + "\n", false, false, "\n");
        const auto now = juce::Time::getCurrentTime();
        traceFile.appendText (now.formatted ("%H:%M:%S.") + juce::String (now.getMilliseconds()).paddedLeft ('0', 3)
                                  + " " + line + "\n",
                              false, false, "\n");
    }

    // The commands appended since the last call.
    juce::StringArray newCommands()
    {
        juce::StringArray lines;
        lines.addLines (commandFile.loadFileAsString());
        lines.removeEmptyStrings();
        juce::StringArray fresh;
        for (int i = commandsRead; i < lines.size(); ++i)
            fresh.add (lines[i]);
        commandsRead = lines.size();
        return fresh;
    }

private:
    juce::File file, beatFile, commandFile, traceFile;
    juce::int64 beats = 0;
    juce::uint32 lastTick = 0;
    int commandsRead = 0;
};

// Every press and release anywhere in the app, blocked by a modal component or not:
// "pointer down|up X Y on NAME [right]". A test takes a release on its target as proof that a
// click went through.
struct PointerLog : juce::MouseListener
{
    explicit PointerLog (EventLog& l) : log (l) {}
    void mouseDown (const juce::MouseEvent& e) override { write ("down", e); }
    void mouseUp (const juce::MouseEvent& e) override { write ("up", e); }

    void write (const char* what, const juce::MouseEvent& e)
    {
        const auto p = e.getScreenPosition();
        log.write (juce::String ("pointer ") + what + " " + juce::String (p.x) + " " + juce::String (p.y) + " on "
                   + e.eventComponent->getName() + (e.mods.isRightButtonDown() ? " right" : ""));
    }

    EventLog& log;
};

// The open popup menu's window and its items, top to bottom ("X Y W H | item X Y W H
// [highlighted] | ..."), or empty when no menu is open. A popup menu is a desktop window of its
// own, holding one child per item; the menu paints the item it has chosen under the pointer in
// the highlight colour.
inline juce::String openMenu (const juce::Component* appWindow)
{
    const auto isHighlighted = [] (juce::Component& item)
    {
        if (item.getHeight() < 12)
            return false;  // a separator
        const auto highlight = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::highlightedBackgroundColourId);
        return item.createComponentSnapshot (item.getLocalBounds(), true, 1.0f).getPixelAt (2, item.getHeight() / 2) == highlight;
    };

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* c = desktop.getComponent (i);
        if (c == appWindow || c == nullptr || ! c->isShowing() || c->getNumChildComponents() == 0)
            continue;

        auto items = c->getChildren();
        std::sort (items.begin(), items.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        juce::String text = boundsText (c->getScreenBounds());
        for (auto* item : items)
        {
            text << " | item " << boundsText (item->getScreenBounds());
            if (isHighlighted (*item))
                text << " highlighted";
        }
        return text;
    }
    return {};
}
} // namespace WindowLog
