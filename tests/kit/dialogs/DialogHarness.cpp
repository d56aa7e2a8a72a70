// A small window that hosts the kit's preset workflow over a real processor, the way the plug-in
// window will: the preset menu in its place over the editor's background, the save-preset browser
// (with its overwrite question, new-folder dialog and alerts), the editor's overwrite question and
// its alert, each a hidden full-window child. A few harness buttons right of the plug-in area
// stand in for the editor's options menu. A test drives it with real pointer events and typing.
//
//   qt2914_kit_dialogs EVENT_LOG HOME
//
// HOME holds the documents root (HOME/Documents) and the common-data root (HOME/common), set
// through the folders seam. Everything the test needs to know goes to EVENT_LOG, one line per
// event or change of state:
//   target NAME X Y W H       screen bounds of the preset menu and the harness buttons
//   ready
//   shown NAME 0|1            a dialog appeared or went
//   modal NAME                the component that is modal now ("none")
//   message NAME TEXT         a shown dialog's message (line breaks as \n)
//   button DIALOG/NAME X Y W H 0|1   screen bounds of a shown dialog's button, and whether enabled
//                             (blanks in a button's name written as "_")
//   namebox TEXT              the save browser's file name box
//   target namebox X Y W H    its screen bounds, while it shows
//   newfolderbox TEXT         the new-folder dialog's text box
//   rows N                    how many rows the save browser's list shows
//   folder PATH               the save browser's current folder, relative to the preset folder
//                             ("." for the preset folder itself)
//   upbutton 0|1              whether the save browser's go-up button is enabled
//   target upbutton X Y W H   its screen bounds, while it shows
//   target patharrow X Y W H  the arrow end of the save browser's path box, while it shows
//   listcut 0|1               whether the preset menu's last scan was cut by a cap
//   label TEXT                the preset menu's text
//   presetPath PATH           the current program's preset path
//   load PATH RESULT          the preset menu asked for a load (the editor's binding), and its result
//   menu open X Y W H | item X Y W H [highlighted] | ...   /  menu closed
//   pointer down|up X Y on NAME
//   stall MS                  the message thread stopped for a while (diagnostics)
//   pong N                    answer to the command "ping N"
//   window closed             answer to the command "close-window" (the plug-in window and
//                             everything in it deleted, as when the host closes it)
// EVENT_LOG.beat holds a counter the message thread raises every 20 ms. Commands are read from
// EVENT_LOG.cmd (one per line, appended by the test): "ping N", "close-window", "quit".

#include "QT2914Pictures.h"
#include "kit/LookAndFeel_VelmorJ5.h"
#include "kit/VelmorAlertComponent.h"
#include "processor/ProductFolders.h"
#include "kit/VelmorOverwriteComponent.h"
#include "kit/VelmorPresetBrowser.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "processor/SonovraQT2914AudioProcessor.h"
#include "tests/kit/WindowLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using WindowLog::boundsText;
using WindowLog::EventLog;

//==============================================================================
// The plug-in window's stand-in: 325 x 454, the background, the preset menu and the dialogs.
class Stage : public juce::Component
{
public:
    explicit Stage (EventLog& l, SonovraQT2914AudioProcessor& p) : log (l), processor (p)
    {
        background = juce::ImageFileFormat::loadFrom (QT2914Pictures::background_png,
                                                      (size_t) QT2914Pictures::background_pngSize);

        presetMenu_ = std::make_unique<VelmorPresetMenu> ("presetMenu_");
        addAndMakeVisible (*presetMenu_);
        presetMenu_->setBounds (67, 3, 192, 26);
        presetMenu_->setRootFolder (ProductFolders::userPresetFolder().getFullPathName());
        presetMenu_->setWildcard (VelmorPresetFiles::wildcard);
        presetMenu_->setCurrentFile (processor.getPresetPath());
        presetMenu_->setColour (juce::Label::textColourId, juce::Colours::black);
        // the editor's binding: store the chosen path, then load it
        presetMenu_->onTextChange = [this]
        {
            processor.setPresetPath (presetMenu_->getCurrentFile());
            const int result = presetMenu_->loadPreset (&processor, processor.getPresetPath());
            log.write ("load " + processor.getPresetPath() + " " + juce::String (result));
        };

        savePresetBrowser_ = std::make_unique<VelmorPresetBrowser> ("savePresetBrowser_", "Save",
                                                                     ProductFolders::userPresetFolder(),
                                                                     VelmorPresetFiles::wildcard, &processor,
                                                                     presetMenu_.get());
        overwritePresetComponent_ = std::make_unique<VelmorOverwriteComponent> ("overwritePresetComponent_",
                                                                                 &processor, presetMenu_.get());
        alert_ = std::make_unique<VelmorAlertComponent> ("alert_");
        for (juce::Component* c : { (juce::Component*) savePresetBrowser_.get(),
                                    (juce::Component*) overwritePresetComponent_.get(), (juce::Component*) alert_.get() })
        {
            addChildComponent (*c);
            c->setBounds (0, 0, 325, 454);
        }
        savePresetBrowser_->setParentModal (false);
        overwritePresetComponent_->setParentModal (false);
        alert_->setParentModal (false);

        setSize (325, 454);
    }

    void paint (juce::Graphics& g) override { g.drawImageAt (background, 0, 0); }

    // "Save Preset As...": the editor creates the preset folder, then shows the browser
    void saveAs()
    {
        ProductFolders::userPresetFolder().createDirectory();
        savePresetBrowser_->show();
    }

    // "Save Preset": the question when the current preset's file exists, else the browser
    void save()
    {
        const auto file = VelmorPresetFiles::fileInside (ProductFolders::userPresetFolder(), processor.getPresetPath());
        if (! file.has_value() || ! file->existsAsFile())
            return saveAs();

        overwritePresetComponent_->targetFile = file->getFullPathName();
        overwritePresetComponent_->setMessage (VelmorOverwriteComponent::questionFor (
            VelmorPresetFiles::relativePath (*file, ProductFolders::userPresetFolder())));
        overwritePresetComponent_->show (2, 1);
    }

    // a knob turned: the setting differs from the file now
    void turnAKnob()
    {
        auto* range = processor.getParameters()[4];
        processor.setParameterNotifyingHost (4, range->getValue() < 0.5f ? 0.9f : 0.1f);
        if (presetMenu_ != nullptr)
            presetMenu_->markModified();
    }

    VelmorPresetMenu* getPresetMenu() const { return presetMenu_.get(); }
    VelmorPresetBrowser& getBrowser() const { return *savePresetBrowser_; }

    // Every dialog that may show, with its name for the log.
    std::vector<juce::Component*> dialogs() const
    {
        auto& b = *savePresetBrowser_;
        return { &b, &b.getOverwriteComponent(), &b.getOverwriteComponent().getErrorAlert(), &b.getErrorAlert(),
                 b.getNewFolderComponent(), &b.getNewFolderComponent()->getAlert(), overwritePresetComponent_.get(),
                 &overwritePresetComponent_->getErrorAlert(), alert_.get() };
    }

private:
    EventLog& log;
    SonovraQT2914AudioProcessor& processor;
    juce::Image background;
    std::unique_ptr<VelmorPresetMenu> presetMenu_;
    std::unique_ptr<VelmorPresetBrowser> savePresetBrowser_;
    std::unique_ptr<VelmorOverwriteComponent> overwritePresetComponent_;
    std::unique_ptr<VelmorAlertComponent> alert_;
};

//==============================================================================
class HarnessWindow : public juce::Component,
                      private juce::Timer
{
public:
    HarnessWindow (EventLog& l, SonovraQT2914AudioProcessor& p) : log (l), processor (p), stage (std::make_unique<Stage> (l, p))
    {
        setName ("Kit dialogs");
        setOpaque (true);
        addAndMakeVisible (*stage);
        stage->setTopLeftPosition (0, 0);

        struct HarnessButton { juce::TextButton* button; const char* text; std::function<void()> action; };
        const HarnessButton buttons[] = {
            { &saveAsButton, "Save Preset As...", [this] { if (stage != nullptr) stage->saveAs(); } },
            { &saveButton, "Save Preset", [this] { if (stage != nullptr) stage->save(); } },
            { &knobButton, "Turn a knob", [this] { if (stage != nullptr) stage->turnAKnob(); } },
        };
        int y = 10;
        for (const auto& [button, text, action] : buttons)
        {
            button->setButtonText (text);
            addAndMakeVisible (*button);
            button->setBounds (335, y, 150, 28);
            button->onClick = action;
            y += 36;
        }

        setBounds (0, 0, 495, 454);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
        toFront (true);
        juce::Desktop::getInstance().addGlobalMouseListener (&pointerLog);
        startTimer (20);
    }

    ~HarnessWindow() override
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (&pointerLog);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF2B3138)); }

private:
    void timerCallback() override
    {
        log.tick();

        if (! announced)
        {
            if (! isShowing() || getPeer() == nullptr)
                return;
            announced = true;
            log.write ("target presetMenu_ " + boundsText (stage->getPresetMenu()->getScreenBounds()));
            for (auto* b : { &saveAsButton, &saveButton, &knobButton })
                log.write ("target " + b->getName() + " " + boundsText (b->getScreenBounds()));
            log.write ("ready");
        }

        for (const auto& command : log.newCommands())
            run (command);

        report();
    }

    void run (const juce::String& command)
    {
        if (command.startsWith ("ping"))
            log.write ("pong " + command.fromFirstOccurrenceOf (" ", false, false));
        else if (command == "close-window")
        {
            // what the host does when the player closes the plug-in window: everything in it goes
            stage.reset();
            log.write ("window closed");
        }
        else if (command == "quit")
            juce::JUCEApplication::quit();
    }

    // "DIALOG/BUTTON", blanks in names as "_", so that the log's fields stay apart
    static juce::String buttonName (const juce::Component& dialog, const juce::Component& button)
    {
        return dialog.getName() + "/" + button.getName().replaceCharacter (' ', '_');
    }

    // Writes what changed since the last tick.
    void report()
    {
        juce::StringArray now;
        const auto* modal = juce::Component::getCurrentlyModalComponent();
        now.add ("modal " + (modal != nullptr ? (modal->getName().isNotEmpty() ? modal->getName() : juce::String ("popup menu"))
                                             : juce::String ("none")));

        now.add (menuDescription());
        if (stage == nullptr)
            return writeChanges (now);

        for (auto* d : stage->dialogs())
        {
            const bool shown = d->isShowing();
            now.add ("shown " + d->getName() + " " + juce::String (shown ? 1 : 0));
            if (! shown)
            {
                // shown again later, its message and buttons are reported afresh
                lastLines.remove ("message " + d->getName());
                for (auto* child : d->getChildren())
                    lastLines.remove ("button " + buttonName (*d, *child));
                continue;
            }
            if (auto* alert = dynamic_cast<VelmorAlertComponent*> (d))
                now.add ("message " + d->getName() + " " + alert->getMessage().replace ("\n", "\\n"));
            for (auto* child : d->getChildren())
                if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->isShowing())
                    now.add ("button " + buttonName (*d, *b) + " " + boundsText (b->getScreenBounds()) + " "
                             + juce::String (b->isEnabled() ? 1 : 0));
        }

        auto& browser = stage->getBrowser();
        if (auto* box = browser.getFileNameBox())
        {
            now.add ("namebox " + box->getText());
            if (box->isShowing())
                now.add ("target namebox " + boundsText (box->getScreenBounds()));
        }
        now.add ("newfolderbox " + browser.getNewFolderComponent()->getTextEditor().getText());
        if (auto* list = dynamic_cast<juce::ListBox*> (browser.getFileBrowser()->getDisplayComponent()))
            now.add ("rows " + juce::String (list->getModel()->getNumRows()));
        const auto folder = browser.getFileBrowser()->getRoot();
        const auto presets = ProductFolders::userPresetFolder();
        now.add ("folder " + (folder == presets ? juce::String (".") : folder.getRelativePathFrom (presets)));
        if (auto* pathBox = browser.getPathBox(); pathBox != nullptr && pathBox->isShowing())
        {
            // the arrow end, which opens the list (the rest of the box takes typing)
            const auto box = pathBox->getScreenBounds();
            now.add ("target patharrow " + boundsText (box.withLeft (box.getRight() - box.getHeight())));
        }
        for (auto* child : browser.getFileBrowser()->getChildren())
            if (auto* up = dynamic_cast<juce::Button*> (child))
            {
                now.add ("upbutton " + juce::String (up->isEnabled() ? 1 : 0));
                if (up->isShowing())
                    now.add ("target upbutton " + boundsText (up->getScreenBounds()));
            }
        now.add ("listcut " + juce::String (stage->getPresetMenu()->isListCut() ? 1 : 0));
        now.add ("label " + stage->getPresetMenu()->getText());
        now.add ("presetPath " + processor.getPresetPath());
        writeChanges (now);
    }

    void writeChanges (const juce::StringArray& now)
    {
        for (const auto& line : now)
        {
            const auto key = line.upToFirstOccurrenceOf (" ", false, false)
                             + (line.startsWith ("shown") || line.startsWith ("message") || line.startsWith ("button") || line.startsWith ("target")
                                    ? " " + line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false)
                                    : juce::String());
            if (lastLines[key] != line)
            {
                lastLines.set (key, line);
                log.write (line);
            }
        }
    }

    juce::String menuDescription() const
    {
        const auto menu = WindowLog::openMenu (this);
        return menu.isEmpty() ? juce::String ("menu closed") : "menu open " + menu;
    }

    EventLog& log;
    SonovraQT2914AudioProcessor& processor;
    std::unique_ptr<Stage> stage;
    juce::TextButton saveAsButton { "saveAsButton" }, saveButton { "saveButton" }, knobButton { "knobButton" };
    WindowLog::PointerLog pointerLog { log };
    bool announced = false;
    juce::HashMap<juce::String, juce::String> lastLines;
};

//==============================================================================
class HarnessApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "qt2914_kit_dialogs"; }
    const juce::String getApplicationVersion() override { return "1.2.1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();
        if (args.size() != 2)
        {
            std::fprintf (stderr, "usage: qt2914_kit_dialogs EVENT_LOG HOME\n");
            setApplicationReturnValue (2);
            quit();
            return;
        }

        const auto cwd = juce::File::getCurrentWorkingDirectory();
        const auto home = cwd.getChildFile (args[1]);
        roots = std::make_unique<ProductFolders::ScopedRoots> (home.getChildFile ("Documents"), home.getChildFile ("common"));

        // as in the editor: everything the framework draws uses the kit's look
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        log = std::make_unique<EventLog> (cwd.getChildFile (args[0]));
        processor = std::make_unique<SonovraQT2914AudioProcessor>();
        window = std::make_unique<HarnessWindow> (*log, *processor);
    }

    void shutdown() override
    {
        window.reset();
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        roots.reset();
    }

    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    LookAndFeel_VelmorJ5 lookAndFeel;
    std::unique_ptr<ProductFolders::ScopedRoots> roots;
    std::unique_ptr<EventLog> log;
    std::unique_ptr<SonovraQT2914AudioProcessor> processor;
    std::unique_ptr<HarnessWindow> window;
};
} // namespace

START_JUCE_APPLICATION (HarnessApp)
