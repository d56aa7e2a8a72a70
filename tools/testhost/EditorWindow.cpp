#include "tools/testhost/EditorWindow.h"

#include "tools/messageloop/MessageLoop.h"
#include "tools/testhost/Checker.h"

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace
{
// a host's plain window around the plug-in's editor
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("Sonovra QT2914 test host", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (40, 40);
        setVisible (true);
    }
};

// JUCE on Windows holds back a window's repaints until the display's vertical blank, which it waits
// for through DXGI. Wine's DXGI does not implement that wait, so under wine nothing the plug-in
// repaints after its window first appears would reach the screen (a click that opens the about box
// would leave the old picture). The host stands in for the blank: it invalidates its whole window,
// children included, ten times a second. On Windows that only redraws what is already there.
#if JUCE_WINDOWS
class VerticalBlankStandIn : private juce::Timer
{
public:
    explicit VerticalBlankStandIn (juce::Component& windowToRefresh) : window (windowToRefresh)
    {
        startTimer (100);
    }

private:
    void timerCallback() override
    {
        if (auto* peer = window.getPeer())
            RedrawWindow ((HWND) peer->getNativeHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }

    juce::Component& window;
};
#else
struct VerticalBlankStandIn
{
    explicit VerticalBlankStandIn (juce::Component&) {}
};
#endif

} // namespace

namespace EditorWindow
{
bool run (HostedPlugin::Format format, const juce::File& plugin, const juce::String& check)
{
    Checker c ("editor-window");
    const juce::File dir (juce::File::getCurrentWorkingDirectory()
                              .getChildFile (check.fromFirstOccurrenceOf ("=", false, false)));
    if (! c.expect (check.startsWith ("editor-window=") && dir.isDirectory(), "use editor-window=DIR with a folder"))
        return c.result();

    HostedPlugin host (format, plugin);
    if (! c.expect (host.isLoaded(), "load: " + host.getError()))
        return c.result();
    host.prepare (48000.0, 512, 2);

    std::unique_ptr<juce::AudioProcessorEditor> editor (host.get().createEditorIfNeeded());
    if (! c.expect (editor != nullptr, "the plug-in made no editor"))
        return c.result();

    {
        HostWindow window (*editor);
        const VerticalBlankStandIn refresh (window);
        const bool shown = runUntil ([&] { return editor->isShowing() && editor->getPeer() != nullptr; });
        if (c.expect (shown, "the editor's window did not appear"))
        {
            const auto r = editor->getScreenBounds();
            dir.getChildFile ("shown").replaceWithText (juce::String (r.getX()) + " " + juce::String (r.getY()) + " "
                                                       + juce::String (r.getWidth()) + " " + juce::String (r.getHeight()));
            // the script asks once it has its pictures, each within its own cap
            c.expect (runUntil ([&] { return dir.getChildFile ("close").exists(); }, 5 * waitCapMs),
                      "nobody asked to close the window");
        }
        window.clearContentComponent();
    }

    editor.reset();
    deliverPostedMessages();
    return c.result();
}
} // namespace EditorWindow
