// The window host: loads the built VST3 or VST2 the way a DAW does, runs its audio on a thread of
// its own, opens the plug-in's window on the X screen and lets a test script drive it.
//
//   qt2914_windowhost vst3|vst2 PLUGIN_PATH WORK_DIR
//
// The script appends commands to WORK_DIR/commands, one per line; the host answers each in
// WORK_DIR/events.log as "reply N TEXT" (N = the command's line number) and also logs, as they
// happen:
//   ready X Y                  the window is on the screen, its top-left corner there (and placed,
//                              under a window manager)
//   second ready               a second instance's window is on the screen
//   param NAME VALUE           the plug-in told the host a parameter value (an edit, not the host's own)
//   gesture NAME begin|end     the plug-in began or ended a change gesture
//   shown NAME FRAME MS        an automated value reached the screen MS after the audio thread wrote it
//   notshown NAME FRAME MS S:K the screen still showed strip S frame K after MS (or "never written":
//                              the audio thread did not take the value)
//
// Commands:
//   targets                    "target NAME X Y W H" for every control (screen coordinates)
//   get NAME                   the parameter's value as the host reads it
//   automate NAME VALUE        the audio thread writes the value before its next block, and the
//                              screen is watched until the control shows it
//   cc CHANNEL NUMBER VALUE    a controller message in the next block
//   program N                  the host selects program N
//   frame NAME                 "S K DIFF": which strip and frame the control shows
//   text A|B|...               which candidate text the preset name shows (and "ink ..." with the
//                              widths measured on the screen and for each candidate)
//   menu                       "X Y W H" of the plug-in's open popup menu, or "none"
//   dialog                     which full-window dialog the window shows: about, alert, browser, none
//   offered save               1 when the save browser's SAVE shows at full strength, else 0
//   buttons                    the buttons of the shown message box: "ok", "ok cancel" (a question)
//                              or "none"
//   focus                      where the X input focus is: plugin (the plug-in's own window),
//                              host (the host's window around it) or elsewhere
//   focusfalls                 how often since the host started the X input focus fell back to the
//                              root window (the window that held it went away)
//   menuitem KIND N            centre of item N (options or learn menu) and "highlighted"/"plain"
//   screenshot FILE W H        a PNG of the screen from the window's corner
//   close / open               deletes / opens the plug-in's window
//   second open|close          a second instance of the plug-in with its window, beside the first
//                              (as a DAW with two tracks), / that window and instance deleted
//   quit

#include "tools/testhost/HostedPlugin.h"
#include "tools/windowhost/ExpectedWindow.h"
#include "tools/windowhost/FocusFallWatch.h"
#include "tools/windowhost/ScreenReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <deque>
#include <iostream>
#include <thread>

namespace
{
// where the window opens on the screen, and a second instance's window
const juce::Point<int> windowOrigin { 40, 40 };
const juce::Point<int> secondOrigin { 420, 40 };

// how long the watcher waits for an automated value to be written and to appear before it gives
// up: far beyond what a slow, shared machine needs (the watcher reports the moment it appears)
constexpr double watchCapMs = 60000.0;

constexpr int sampleRate = 48000;
constexpr int blockSize = 256;

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

class EventLog
{
public:
    explicit EventLog (const juce::File& f) : file (f) { file.replaceWithText ({}); }

    void write (const juce::String& line)
    {
        const juce::ScopedLock sl (lock);
        file.appendText (line + "\n", false, false, "\n");
    }

private:
    juce::CriticalSection lock;
    juce::File file;
};

//==================================================================================================
// The host's audio thread: a block every few milliseconds, with the automation and MIDI that the
// script queued. Automation is written here, on the audio thread, as a DAW plays it back.
class AudioThread : public juce::Thread
{
public:
    struct Automation
    {
        juce::AudioProcessorParameter* parameter;
        float value;
        std::function<void (double)> written; // gets the time of the write
    };

    explicit AudioThread (juce::AudioPluginInstance& p) : juce::Thread ("host audio"), plugin (p) {}
    ~AudioThread() override { stopThread (5000); }

    void queue (Automation a)
    {
        const juce::ScopedLock sl (lock);
        automation.push_back (std::move (a));
    }

    void queue (const juce::MidiMessage& m)
    {
        const juce::ScopedLock sl (lock);
        midi.addEvent (m, 0);
    }

    void run() override
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        double phase = 0.0;
        while (! threadShouldExit())
        {
            std::deque<Automation> writes;
            juce::MidiBuffer events;
            {
                const juce::ScopedLock sl (lock);
                writes.swap (automation);
                events.swapWith (midi);
            }

            for (auto& w : writes)
            {
                w.parameter->setValue (w.value);
                if (w.written)
                    w.written (nowMs());
            }

            for (int i = 0; i < blockSize; ++i, phase += 440.0 / sampleRate)
            {
                const auto s = 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * phase);
                buffer.setSample (0, i, s);
                buffer.setSample (1, i, 0.5f * s);
            }
            plugin.processBlock (buffer, events);

            // paced like a sound card, roughly: a block of 256 frames lasts 5.3 ms at 48 kHz
            wait (5);
        }
    }

private:
    juce::AudioPluginInstance& plugin;
    juce::CriticalSection lock;
    std::deque<Automation> automation;
    juce::MidiBuffer midi;
};

//==================================================================================================
// The top-level window that holds the plug-in's editor, at a fixed place on the screen.
class HostWindow : public juce::Component
{
public:
    HostWindow (std::unique_ptr<juce::AudioProcessorEditor> e, juce::Point<int> origin) : editor (std::move (e))
    {
        setOpaque (true);
        addAndMakeVisible (*editor);
        setBounds (juce::Rectangle<int> (origin.x, origin.y, editor->getWidth(), editor->getHeight()));
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
        toFront (true);
    }

    ~HostWindow() override
    {
        editor.reset();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    void resized() override { editor->setBounds (getLocalBounds()); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

//==================================================================================================
class WindowHost : private juce::Timer,
                   private juce::AudioProcessorParameter::Listener
{
public:
    WindowHost (HostedPlugin::Format format, const juce::File& pluginFile, const juce::File& workDir)
        : plugin (format, pluginFile),
          commands (workDir.getChildFile ("commands")),
          log (workDir.getChildFile ("events.log"))
    {
        if (! plugin.isLoaded())
        {
            log.write ("error " + plugin.getError());
            return;
        }

        plugin.prepare (sampleRate, blockSize, 2);
        auto& instance = plugin.get();
        for (auto* p : instance.getParameters())
            p->addListener (this);

        audio = std::make_unique<AudioThread> (instance);
        audio->startThread (juce::Thread::Priority::high);

        commands.replaceWithText ({});
        openWindow();
        startTimer (10);
    }

    ~WindowHost() override
    {
        stopTimer();
        window.reset();
        secondWindow.reset();
        secondInstance.reset();
        if (plugin.isLoaded())
            for (auto* p : plugin.get().getParameters())
                p->removeListener (this);
        watchers.clear();
        audio.reset();
    }

    bool isRunning() const { return plugin.isLoaded(); }

private:
    void openWindow()
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.get().createEditorIfNeeded());
        if (editor == nullptr)
        {
            log.write ("error no editor");
            return;
        }
        window = std::make_unique<HostWindow> (std::move (editor), windowOrigin);
        announced = false;
    }

    juce::String runSecond (const juce::String& what)
    {
        if (what == "close")
        {
            // the window first, as a host closes a track's plug-in window before it removes the plug-in
            secondWindow.reset();
            secondInstance.reset();
            return "closed";
        }
        if (what != "open" || secondInstance != nullptr)
            return "error";
        secondInstance = plugin.createAnother (sampleRate, blockSize);
        if (secondInstance == nullptr)
            return "error no instance";
        std::unique_ptr<juce::AudioProcessorEditor> editor (secondInstance->createEditorIfNeeded());
        if (editor == nullptr)
            return "error no editor";
        secondWindow = std::make_unique<HostWindow> (std::move (editor), secondOrigin);
        secondAnnounced = false;
        return "opening";
    }

    juce::Rectangle<int> windowArea() const
    {
        return { windowOrigin.x, windowOrigin.y, ExpectedWindow::width, ExpectedWindow::height };
    }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name)
    {
        for (auto* p : plugin.get().getParameters())
            if (p->getName (64) == name)
                return p;
        return nullptr;
    }

    juce::String nameOf (int index) { return plugin.get().getParameters()[index]->getName (64); }

    void parameterValueChanged (int index, float value) override
    {
        log.write ("param " + nameOf (index) + " " + juce::String (value, 5));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        log.write ("gesture " + nameOf (index) + (starting ? " begin" : " end"));
    }

    void timerCallback() override
    {
        if (window != nullptr && ! announced && isInPlace (*window, windowOrigin))
        {
            announced = true;
            log.write ("ready " + juce::String (windowOrigin.x) + " " + juce::String (windowOrigin.y));
        }
        if (secondWindow != nullptr && ! secondAnnounced && isInPlace (*secondWindow, secondOrigin))
        {
            secondAnnounced = true;
            log.write ("second ready");
        }

        const auto text = commands.loadFileAsString();
        if (text.length() <= consumed)
            return;

        auto pending = text.substring (consumed);
        const auto lastNewline = pending.lastIndexOfChar ('\n');
        if (lastNewline < 0)
            return;
        pending = pending.substring (0, lastNewline + 1);
        consumed += pending.length();

        for (const auto& line : juce::StringArray::fromLines (pending))
        {
            if (line.trim().isEmpty())
                continue;
            ++lineNumber;
            log.write ("reply " + juce::String (lineNumber) + " " + run (line.trim()));
            if (quitting)
            {
                juce::JUCEApplicationBase::quit();
                return;
            }
        }
    }

    // A window is ready for pointer events once it is on the screen where the tests expect it: under
    // a window manager it is mapped into a frame first and may be placed after that.
    static bool isInPlace (HostWindow& w, juce::Point<int> origin)
    {
        auto* peer = w.isShowing() ? w.getPeer() : nullptr;
        return peer != nullptr
            && ScreenReader().isViewableAt ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), origin);
    }

    juce::String run (const juce::String& line)
    {
        auto words = juce::StringArray::fromTokens (line, " ", "");
        const auto command = words[0];
        ScreenReader screen;

        if (command == "targets")
        {
            for (const auto& w : ExpectedWindow::widgets)
                log.write ("target " + juce::String (w.name) + " "
                           + juce::String (windowOrigin.x + w.bounds.getX()) + " "
                           + juce::String (windowOrigin.y + w.bounds.getY()) + " "
                           + juce::String (w.bounds.getWidth()) + " " + juce::String (w.bounds.getHeight()));
            return "ok";
        }

        if (command == "get")
        {
            auto* p = parameterNamed (words[1]);
            return p == nullptr ? "error no parameter" : juce::String (p->getValue(), 5);
        }

        if (command == "automate")
        {
            auto* p = parameterNamed (words[1]);
            const auto* w = findWidgetFor (words[1]);
            if (p == nullptr || w == nullptr)
                return "error no parameter";
            watch (*p, *w, words[2].getFloatValue());
            return "queued";
        }

        if (command == "cc")
        {
            audio->queue (juce::MidiMessage::controllerEvent (words[1].getIntValue(), words[2].getIntValue(),
                                                              words[3].getIntValue()));
            return "queued";
        }

        if (command == "program")
        {
            plugin.get().setCurrentProgram (words[1].getIntValue());
            return "ok";
        }

        if (command == "frame")
        {
            const auto* w = ExpectedWindow::find (words[1]);
            if (w == nullptr)
                return "error no control";
            const auto r = ExpectedWindow::read (*w, screen.capture (windowArea()));
            return juce::String (r.strip) + " " + juce::String (r.frame) + " " + juce::String (r.difference, 3);
        }

        if (command == "text")
        {
            const auto candidates = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (" ", false, false), "|", "");
            juce::String widths;
            const auto best = ExpectedWindow::nearestText (screen.capture (windowArea()), *ExpectedWindow::find ("presetMenu_"),
                                                           candidates, widths);
            log.write ("ink " + widths);
            return best;
        }

        if (command == "menu")
        {
            const auto menus = screen.otherTopLevelWindows (windowArea().reduced (4));
            if (menus.isEmpty())
                return "none";
            const auto m = menus.getLast();
            return juce::String (m.getX()) + " " + juce::String (m.getY()) + " "
                 + juce::String (m.getWidth()) + " " + juce::String (m.getHeight());
        }

        if (command == "dialog")
            return ExpectedWindow::shownDialog (screen.capture (windowArea()));

        if (command == "buttons")
            return ExpectedWindow::shownAlertButtons (screen.capture (windowArea()));

        if (command == "offered" && words[1] == "save")
            return ExpectedWindow::showsOffered (screen.capture (windowArea()), "dialog_save_png", { 179, 336, 132, 51 }) ? "1" : "0";

        if (command == "second")
            return runSecond (words[1]);

        if (command == "focus")
        {
            auto* peer = window != nullptr ? window->getPeer() : nullptr;
            return peer == nullptr ? "elsewhere" : screen.inputFocusFrom ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
        }

        if (command == "focusfalls")
            return juce::String (focusFalls.falls());

        if (command == "menuitem")
            return menuItem (screen, words[1], words[2].getIntValue());

        if (command == "screenshot")
        {
            const auto area = windowArea().withSize (words[2].getIntValue(), words[3].getIntValue());
            const auto image = screen.capture (area);
            juce::File file (words[1]);
            file.deleteFile();
            juce::FileOutputStream out (file);
            return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out) ? "ok" : "error";
        }

        if (command == "close")
        {
            window.reset();
            return "closed";
        }

        if (command == "open")
        {
            openWindow();
            return "opening";
        }

        if (command == "quit")
        {
            quitting = true;
            return "bye";
        }

        return "error unknown command";
    }

    static const ExpectedWindow::Widget* findWidgetFor (const juce::String& parameterName)
    {
        for (const auto& w : ExpectedWindow::widgets)
            if (w.parameter != nullptr && parameterName == w.parameter)
                return &w;
        return nullptr;
    }

    // The rows of JUCE's popup menus, top to bottom: a 2-pixel border, then items and separators.
    // The options menu asks for 20-pixel items (separators half as high); the learn menus keep the
    // default height of the 17-point menu font (22, separators 10).
    juce::String menuItem (ScreenReader& screen, const juce::String& kind, int item)
    {
        const auto menus = screen.otherTopLevelWindows (windowArea().reduced (4));
        if (menus.isEmpty())
            return "none";
        const auto menu = menus.getLast();

        const std::vector<int> rows = kind == "options" ? std::vector<int> { 20, 20, 10, 20, 10, 20, 10, 20 }
                                                        : std::vector<int> { 22, 10, 22 };
        int y = 2, n = 0;
        for (auto h : rows)
        {
            const bool separator = h == 10;
            if (! separator && ++n == item)
            {
                const juce::Point<int> centre (menu.getX() + menu.getWidth() / 2, menu.getY() + y + h / 2);
                const auto pixel = screen.capture ({ menu.getX() + 3, centre.y, 1, 1 }).getPixelAt (0, 0);
                const bool highlighted = pixel.getPerceivedBrightness() > 0.9f;
                return juce::String (centre.x) + " " + juce::String (centre.y) + (highlighted ? " highlighted" : " plain");
            }
            y += h;
        }
        return "error no item";
    }

    // Writes the value on the audio thread and watches the screen until the control shows it.
    void watch (juce::AudioProcessorParameter& p, const ExpectedWindow::Widget& w, float value)
    {
        auto written = std::make_shared<std::atomic<double>> (0.0);
        audio->queue ({ &p, value, [written] (double t) { written->store (t); } });

        const auto frame = ExpectedWindow::frameForValue (w, value);
        const auto expected = ExpectedWindow::composite (w, ExpectedWindow::picture (w.picture), frame);
        const auto area = w.bounds + windowOrigin;
        const juce::String name (w.parameter);

        watchers.emplace_back (new std::thread ([this, written, expected, area, name, frame, &w]
        {
            ScreenReader screen;
            const auto queued = nowMs();
            while (written->load() == 0.0)
            {
                if (nowMs() - queued > watchCapMs)
                {
                    log.write ("notshown " + name + " " + juce::String (frame) + " never written");
                    return;
                }
                std::this_thread::yield();
            }
            const auto start = written->load();

            for (;;)
            {
                const auto shown = screen.capture (area);
                const auto elapsed = nowMs() - start;
                if (ExpectedWindow::difference (shown, expected) < 1.0)
                {
                    log.write ("shown " + name + " " + juce::String (frame) + " " + juce::String (elapsed, 1));
                    return;
                }
                if (elapsed > watchCapMs)
                {
                    const auto r = ExpectedWindow::read (w, screen.capture ({ windowOrigin.x, windowOrigin.y,
                                                                              ExpectedWindow::width, ExpectedWindow::height }));
                    log.write ("notshown " + name + " " + juce::String (frame) + " " + juce::String (elapsed, 1)
                               + " " + juce::String (r.strip) + ":" + juce::String (r.frame));
                    return;
                }
            }
        }));
    }

    struct ThreadJoiner
    {
        void operator() (std::thread* t) const
        {
            if (t->joinable())
                t->join();
            delete t;
        }
    };

    HostedPlugin plugin;
    FocusFallWatch focusFalls;
    juce::File commands;
    EventLog log;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<juce::AudioPluginInstance> secondInstance;
    std::unique_ptr<HostWindow> secondWindow;
    bool secondAnnounced = false;
    std::vector<std::unique_ptr<std::thread, ThreadJoiner>> watchers;
    int consumed = 0;
    int lineNumber = 0;
    bool announced = false;
    bool quitting = false;
};

//==================================================================================================
class WindowHostApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "qt2914_windowhost"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();
        if (args.size() < 3 || (args[0] != "vst3" && args[0] != "vst2"))
        {
            std::cerr << "usage: qt2914_windowhost vst3|vst2 PLUGIN_PATH WORK_DIR" << std::endl;
            setApplicationReturnValue (2);
            quit();
            return;
        }

        const auto cwd = juce::File::getCurrentWorkingDirectory();
        host = std::make_unique<WindowHost> (args[0] == "vst3" ? HostedPlugin::Format::vst3 : HostedPlugin::Format::vst2,
                                             cwd.getChildFile (args[1]), cwd.getChildFile (args[2]));
        if (! host->isRunning())
        {
            setApplicationReturnValue (1);
            quit();
        }
    }

    void shutdown() override { host.reset(); }
    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    std::unique_ptr<WindowHost> host;
};
} // namespace

START_JUCE_APPLICATION (WindowHostApp)
