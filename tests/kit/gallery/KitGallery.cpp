// The kit gallery: one window that shows every widget of the kit in each of its states, next to
// a live copy of the editor's layout that a test drives with real pointer events.
//
//   qt2914_kit_gallery EVENT_LOG
//
// Everything the test needs to know goes to EVENT_LOG, one line per event:
//   target NAME X Y W H          screen bounds of each live widget (written once, after "ready")
//   ready                        the window is on screen
//   click NAME / toggle NAME 0|1 / value NAME V
//   action MESSAGE               an action message from a MIDI-learn widget
//   menu open X Y W H | item X Y W H [highlighted] | ...   a popup menu appeared or changed
//                                (items top to bottom; "highlighted" marks the item under the pointer)
//   menu closed
//   about shown MODAL / about hidden
//   stall MS                     the message thread stopped for a while (diagnostics)
// and EVENT_LOG.beat holds a counter that the message thread raises every 20 ms, so that a test
// can wait until the gallery has caught up with the pointer events it sent.

#include "QT2914Pictures.h"
#include "kit/LookAndFeel_VelmorJ5.h"
#include "kit/Velmor2StateButton.h"
#include "kit/Velmor2StateKickButton.h"
#include "kit/Velmor4StateButton.h"
#include "kit/Velmor4StateButton3PDT.h"
#include "kit/Velmor4StateButton3PDTMidiLearn.h"
#include "kit/Velmor4StateButtonLed.h"
#include "kit/VelmorKnob.h"
#include "kit/VelmorKnobMidiLearn.h"
#include "kit/VelmorSplashScreen.h"
#include "tests/kit/WindowLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::Image picture (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

#define PICTURE(name) picture (QT2914Pictures::name##_png, QT2914Pictures::name##_pngSize)

using WindowLog::boundsText;
using WindowLog::EventLog;

//==============================================================================
// The editor's layout, live: every widget at the editor's position over the background.
class Stage : public juce::Component,
              private juce::ActionListener
{
public:
    explicit Stage (EventLog& l) : log (l)
    {
        background = PICTURE (background);

        kick (fileButton_, PICTURE (button_file), { 5, 3, 61, 29 });
        kick (presetDecButton_, PICTURE (button_prev), { 261, 3, 30, 28 });
        kick (presetIncButton_, PICTURE (button_next), { 291, 3, 31, 28 });
        toggle (abButton_, PICTURE (switch_ab), { 92, 35, 62, 23 });
        kick (abCopyButton_, PICTURE (button_copy_ab), { 162, 30, 76, 28 });

        addAndMakeVisible (bypassButton_);
        bypassButton_.setImage (PICTURE (footswitch));
        bypassButton_.setBounds (217, 352, 102, 102);
        bypassButton_.onClick = [this] { logToggle (bypassButton_); };
        bypassButton_.addActionListener (this);

        toggle (sweepTypeButton_, PICTURE (key_sweep), { 7, 62, 54, 22 });
        toggle (linkOnButton_, PICTURE (key_link), { 264, 62, 54, 22 });

        addAndMakeVisible (pedalPosKnob_);
        pedalPosKnob_.setFilmstrip (PICTURE (knob_large), 101);
        pedalPosKnob_.setBounds (16, 122, 90, 91);
        pedalPosKnob_.setValue (0.5, juce::dontSendNotification);
        pedalPosKnob_.setDoubleClickReturnValue (true, 0.0);
        pedalPosKnob_.onValueChange = [this] { logValue (pedalPosKnob_); };
        pedalPosKnob_.addActionListener (this);

        knob (rangeKnob_, PICTURE (knob_medium), { 111, 122, 60, 60 }, 0.5);
        knob (qKnob_, PICTURE (knob_medium), { 177, 122, 60, 60 }, 0.5);
        knob (envAmountKnob_, PICTURE (knob_small), { 158, 236, 39, 39 }, 0.0);
        knob (envAttackKnob_, PICTURE (knob_small), { 203, 236, 39, 39 }, 0.2);
        knob (envReleaseKnob_, PICTURE (knob_small), { 248, 236, 39, 39 }, 0.5);
        knob (levelKnob_, PICTURE (knob_medium), { 243, 122, 60, 60 }, 0.5);

        addAndMakeVisible (filterTypeKnob_);
        filterTypeKnob_.setRange (0.0, 1.0, 0.2);
        filterTypeKnob_.setFilmstrip (PICTURE (knob_type), 6);
        filterTypeKnob_.setBounds (6, 256, 140, 100);
        filterTypeKnob_.onValueChange = [this] { logValue (filterTypeKnob_); };

        for (int i = 0; i < 6; ++i)
        {
            auto& hotSpot = typeShortcuts[(size_t) i];
            addAndMakeVisible (hotSpot);
            hotSpot.setBounds (114, 270 + 15 * i, i < 3 ? 18 : 32, 9);
            hotSpot.onClick = [this, i, &hotSpot]
            {
                log.write ("click " + hotSpot.getName());
                filterTypeKnob_.setValue (i / 5.0, juce::sendNotificationSync);
            };
        }

        addAndMakeVisible (aboutShowButton_);
        aboutShowButton_.setBounds (15, 379, 109, 58);
        aboutShowButton_.onClick = [this]
        {
            log.write ("click aboutShowButton_");
            aboutContainer_.getVersionLabel().setText (juce::String ("1.2.1") + " (64bit)",
                                                      juce::dontSendNotification);
            aboutContainer_.show();
        };

        addChildComponent (aboutContainer_);
        aboutContainer_.setBounds (0, 0, 325, 454);

        setSize (325, 454);
    }

    ~Stage() override
    {
        bypassButton_.removeActionListener (this);
        pedalPosKnob_.removeActionListener (this);
    }

    void paint (juce::Graphics& g) override
    {
        g.drawImageAt (background, 0, 0);
    }

    void writeTargets()
    {
        for (auto* c : getChildren())
            log.write ("target " + c->getName() + " " + boundsText (c->getScreenBounds()));
    }

    // about box shown/hidden and modal, for the log
    juce::String aboutState() const
    {
        if (! aboutContainer_.isVisible())
            return "about hidden";

        return "about shown " + juce::String (aboutContainer_.isCurrentlyModal (false) ? 1 : 0);
    }

private:
    void actionListenerCallback (const juce::String& message) override
    {
        log.write ("action " + message);
    }

    void kick (Velmor2StateKickButton& b, juce::Image image, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (b);
        b.setImage (image);
        b.setBounds (bounds);
        b.onClick = [this, &b] { log.write ("click " + b.getName()); };
    }

    void toggle (Velmor2StateButton& b, juce::Image image, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (b);
        b.setImage (image);
        b.setBounds (bounds);
        b.onClick = [this, &b] { logToggle (b); };
    }

    void knob (VelmorKnob& k, juce::Image image, juce::Rectangle<int> bounds, double resetValue)
    {
        addAndMakeVisible (k);
        k.setFilmstrip (image, 101);
        k.setBounds (bounds);
        k.setValue (resetValue, juce::dontSendNotification);
        k.setDoubleClickReturnValue (true, resetValue);
        k.onValueChange = [this, &k] { logValue (k); };
    }

    void logToggle (juce::Button& b)
    {
        log.write ("click " + b.getName());
        log.write ("toggle " + b.getName() + " " + juce::String (b.getToggleState() ? 1 : 0));
    }

    void logValue (juce::Slider& s)
    {
        log.write ("value " + s.getName() + " " + juce::String (s.getValue(), 5));
    }

    EventLog& log;
    juce::Image background;

    Velmor2StateKickButton fileButton_ { "fileButton_" };
    Velmor2StateKickButton presetDecButton_ { "presetDecButton_" };
    Velmor2StateKickButton presetIncButton_ { "presetIncButton_" };
    Velmor2StateButton abButton_ { "abButton_" };
    Velmor2StateKickButton abCopyButton_ { "abCopyButton_" };
    Velmor4StateButton3PDTMidiLearn bypassButton_ { "bypassButton_" };
    Velmor2StateButton sweepTypeButton_ { "sweepTypeButton_" };
    Velmor2StateButton linkOnButton_ { "linkOnButton_" };
    VelmorKnobMidiLearn pedalPosKnob_ { "pedalPosKnob_" };
    VelmorKnob rangeKnob_ { "rangeKnob_" };
    VelmorKnob qKnob_ { "qKnob_" };
    VelmorKnob envAmountKnob_ { "envAmountKnob_" };
    VelmorKnob envAttackKnob_ { "envAttackKnob_" };
    VelmorKnob envReleaseKnob_ { "envReleaseKnob_" };
    VelmorKnob levelKnob_ { "levelKnob_" };
    VelmorKnob filterTypeKnob_ { "filterTypeKnob_" };
    std::array<Velmor2StateKickButton, 6> typeShortcuts { { Velmor2StateKickButton { "type1ShortcutButton_" },
                                                            Velmor2StateKickButton { "type2ShortcutButton_" },
                                                            Velmor2StateKickButton { "type3ShortcutButton_" },
                                                            Velmor2StateKickButton { "type4ShortcutButton_" },
                                                            Velmor2StateKickButton { "type5ShortcutButton_" },
                                                            Velmor2StateKickButton { "type6ShortcutButton_" } } };
    Velmor2StateKickButton aboutShowButton_ { "aboutShowButton_" };
    VelmorSplashScreen aboutContainer_ { "aboutContainer_" };
};

//==============================================================================
// Every widget in each of its states, frozen: the mouse cannot change them.
class States : public juce::Component
{
public:
    States()
    {
        // footswitch: LED off up, off pressed, lit up, lit pressed, and disabled (faded)
        const auto footswitch = PICTURE (footswitch);
        int x = 0;
        for (int i = 0; i < 5; ++i)
        {
            auto* b = add (std::make_unique<Velmor4StateButton3PDT> ("footswitch"), { x, 0, 102, 102 },
                           i == 4 ? "disabled" : juce::StringArray { "off", "off down", "lit", "lit down" }[i]);
            static_cast<Velmor4StateButton3PDT*> (b)->setImage (footswitch);
            b->setToggleState (i >= 2, juce::dontSendNotification);
            b->setState (i == 1 || i == 3 ? juce::Button::buttonDown : juce::Button::buttonNormal);
            b->setEnabled (i != 4);
            x += 108;
        }

        // four-state button (and the LED variant) on the footswitch strip, drawn at half size
        const char* fourNames[] = { "off", "off over", "on over", "on" };
        for (int i = 0; i < 4; ++i)
        {
            auto b = std::make_unique<Velmor4StateButton> ("4state");
            b->setImage (footswitch);
            b->setToggleState (i >= 2, juce::dontSendNotification);
            b->setState (i == 1 || i == 2 ? juce::Button::buttonOver : juce::Button::buttonNormal);
            add (std::move (b), { x, 0, 51, 51 }, fourNames[i]);
            x += 57;
        }
        x -= 4 * 57;
        for (int i = 0; i < 2; ++i)
        {
            auto b = std::make_unique<Velmor4StateButtonLed> ("led");
            b->setImage (footswitch);
            b->setToggleState (true, juce::dontSendNotification);
            b->setLedLit (i == 0);
            add (std::move (b), { x + 57 * i, 67, 51, 51 }, i == 0 ? "led lit" : "led dark");
        }

        // the two-frame pictures, frame 0 and frame 1 of each
        struct Two { juce::Image image; const char* name; bool toggles; };
        const Two twos[] = {
            { PICTURE (button_file), "file", false }, { PICTURE (button_prev), "prev", false },
            { PICTURE (button_next), "next", false }, { PICTURE (switch_ab), "a/b", true },
            { PICTURE (button_copy_ab), "copy a>b", false }, { PICTURE (button_copy_ba), "copy b>a", false },
            { PICTURE (key_sweep), "sweep", true }, { PICTURE (key_link), "link", true },
        };
        x = 0;
        for (const auto& t : twos)
        {
            for (int frame = 0; frame < 2; ++frame)
            {
                const auto w = t.image.getWidth(), h = t.image.getHeight() / 2;
                juce::Button* b = nullptr;
                if (t.toggles)
                {
                    auto s = std::make_unique<Velmor2StateButton> (t.name);
                    s->setImage (t.image);
                    s->setToggleState (frame == 1, juce::dontSendNotification);
                    b = add (std::move (s), { x, 140, w, h }, frame == 0 ? t.name : "");
                }
                else
                {
                    auto k = std::make_unique<Velmor2StateKickButton> (t.name);
                    k->setImage (t.image);
                    k->setState (frame == 1 ? juce::Button::buttonDown : juce::Button::buttonNormal);
                    b = add (std::move (k), { x, 140, w, h }, frame == 0 ? t.name : "");
                }
                juce::ignoreUnused (b);
                x += w + 2;
            }
            x += 6;
        }

        // knobs at 0, 0.5 and 1 in their three sizes
        struct KnobRow { juce::Image image; int w, h; };
        const KnobRow knobRows[] = { { PICTURE (knob_large), 90, 91 }, { PICTURE (knob_medium), 60, 60 },
                                  { PICTURE (knob_small), 39, 39 } };
        x = 0;
        for (const auto& k : knobRows)
        {
            for (double v : { 0.0, 0.5, 1.0 })
            {
                auto knob = std::make_unique<VelmorKnob> ("knob");
                knob->setFilmstrip (k.image, 101);
                knob->setValue (v, juce::dontSendNotification);
                addKnob (std::move (knob), { x, 200, k.w, k.h }, juce::String (v, 1));
                x += k.w + 6;
            }
            x += 10;
        }

        // the filter-type knob at its six values
        const char* types[] = { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };
        for (int i = 0; i < 6; ++i)
        {
            auto knob = std::make_unique<VelmorKnob> ("type");
            knob->setRange (0.0, 1.0, 0.2);
            knob->setFilmstrip (PICTURE (knob_type), 6);
            knob->setValue (i / 5.0, juce::dontSendNotification);
            addKnob (std::move (knob), { i * 146, 312, 140, 100 }, types[i]);
        }

        // the dialog buttons, up and pressed, at half size
        const juce::Image dialogButtons[] = { PICTURE (dialog_ok), PICTURE (dialog_cancel), PICTURE (dialog_save),
                                              PICTURE (dialog_new_folder), PICTURE (dialog_download),
                                              PICTURE (dialog_overwrite) };
        x = 0;
        for (const auto& image : dialogButtons)
        {
            for (int frame = 0; frame < 2; ++frame)
            {
                auto k = std::make_unique<Velmor2StateKickButton> ("dialog");
                k->setImage (image);
                k->setState (frame == 1 ? juce::Button::buttonDown : juce::Button::buttonNormal);
                add (std::move (k), { x, 430, 66, 25 }, "");
                x += 68;
            }
            x += 6;
        }

        setSize (900, 460);
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colours::white);
        g.setFont (11.0f);
        for (const auto& c : captions)
            g.drawText (c.text, c.area, juce::Justification::centredTop, false);
    }

private:
    juce::Button* add (std::unique_ptr<juce::Button> b, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        b->setBounds (bounds);
        b->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*b);
        caption_ (bounds, caption);
        buttons.push_back (std::move (b));
        return buttons.back().get();
    }

    void addKnob (std::unique_ptr<VelmorKnob> k, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        k->setBounds (bounds);
        k->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*k);
        caption_ (bounds, caption);
        knobs.push_back (std::move (k));
    }

    void caption_ (juce::Rectangle<int> bounds, const juce::String& text)
    {
        if (text.isNotEmpty())
            captions.push_back ({ text, bounds.withY (bounds.getBottom() + 1).withHeight (13).expanded (10, 0) });
    }

    struct Caption { juce::String text; juce::Rectangle<int> area; };
    std::vector<Caption> captions;
    std::vector<std::unique_ptr<juce::Button>> buttons;
    std::vector<std::unique_ptr<VelmorKnob>> knobs;
};

//==============================================================================
class GalleryWindow : public juce::Component,
                      private juce::Timer
{
public:
    explicit GalleryWindow (EventLog& l) : log (l), stage (l)
    {
        setName ("Kit gallery");
        setOpaque (true);
        addAndMakeVisible (stage);
        addAndMakeVisible (states);
        addAndMakeVisible (aboutStill);
        aboutStill.setVersionText ("1.2.1 (64bit)");
        aboutStill.setInterceptsMouseClicks (false, false);
        aboutStill.setVisible (true);

        stage.setTopLeftPosition (10, 10);
        states.setTopLeftPosition (345, 10);
        aboutStill.setTopLeftPosition (1255, 10);
        setBounds (0, 0, 1590, 474);

        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
        toFront (true);
        startTimer (20);
        juce::Desktop::getInstance().addGlobalMouseListener (&pointerLog);
    }

    ~GalleryWindow() override
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (&pointerLog);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF2B3138));
    }

private:
    void timerCallback() override
    {
        log.tick();

        if (! announced)
        {
            if (! isShowing() || getPeer() == nullptr)
                return;

            announced = true;
            stage.writeTargets();
            log.write ("ready");
        }

        const auto menuNow = WindowLog::openMenu (this);
        if (menuNow != lastMenu)
        {
            log.write (menuNow.isEmpty() ? "menu closed" : "menu open " + menuNow);
            lastMenu = menuNow;
        }

        const auto about = stage.aboutState();
        if (about != lastAbout)
        {
            log.write (about);
            lastAbout = about;
        }
    }

    EventLog& log;
    Stage stage;
    States states;
    VelmorSplashScreen aboutStill { "aboutStill" };
    WindowLog::PointerLog pointerLog { log };
    bool announced = false;
    juce::String lastMenu, lastAbout { "about hidden" };
};

//==============================================================================
class GalleryApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "qt2914_kit_gallery"; }
    const juce::String getApplicationVersion() override { return "1.2.1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();
        if (args.isEmpty())
        {
            std::fprintf (stderr, "usage: qt2914_kit_gallery EVENT_LOG\n");
            setApplicationReturnValue (2);
            quit();
            return;
        }

        // as in the editor: everything the framework draws (the learn menus) uses the kit's look
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        log = std::make_unique<EventLog> (juce::File::getCurrentWorkingDirectory().getChildFile (args[0]));
        window = std::make_unique<GalleryWindow> (*log);
    }

    void shutdown() override
    {
        window.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    LookAndFeel_VelmorJ5 lookAndFeel;
    std::unique_ptr<EventLog> log;
    std::unique_ptr<GalleryWindow> window;
};
} // namespace

START_JUCE_APPLICATION (GalleryApp)
