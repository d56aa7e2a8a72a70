#include "tools/testhost/EditorWindow.h"

#include "tools/testhost/Checker.h"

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

// the message loop runs until the condition holds or the time is up
template <typename Condition>
bool pumpUntil (Condition condition, int maxMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    return true;
}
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
        const bool shown = pumpUntil ([&] { return editor->isShowing() && editor->getPeer() != nullptr; }, 30000);
        if (c.expect (shown, "the editor's window did not appear"))
        {
            const auto r = editor->getScreenBounds();
            dir.getChildFile ("shown").replaceWithText (juce::String (r.getX()) + " " + juce::String (r.getY()) + " "
                                                       + juce::String (r.getWidth()) + " " + juce::String (r.getHeight()));
            c.expect (pumpUntil ([&] { return dir.getChildFile ("close").exists(); }, 120000),
                      "nobody asked to close the window");
        }
        window.clearContentComponent();
    }

    editor.reset();
    host.pumpMessages (50);
    return c.result();
}
} // namespace EditorWindow
