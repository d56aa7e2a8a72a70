#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/DesktopOpener.h"
#include "editor/EditorLayout.h"
#include "editor/HostEdit.h"
#include "kit/LookAndFeel_VelmorJ5.h"

#include <array>
#include <memory>

class SonovraQT2914AudioProcessor;

// The plug-in window: a fixed 325 x 454 panel drawn from pictures, with the 28 kit widgets of
// EditorLayout bound to the processor's parameters and to the preset bar, A/B, the options menu,
// the about box and MIDI learn.
//
// It only ever runs on the message thread. After construction the processor never calls it: a
// 50 ms timer polls the processor's change flags and sets the widgets without notification, so a
// refresh never writes back to the host. Every user edit reaches the host inside one change gesture.
class SonovraQT2914AudioProcessorEditor : public juce::AudioProcessorEditor,
                                          public juce::Timer,
                                          public juce::ActionListener
{
public:
    using Child = EditorLayout::Child;

    explicit SonovraQT2914AudioProcessorEditor (SonovraQT2914AudioProcessor&);
    ~SonovraQT2914AudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // the display refresh (EditorRefresh.cpp)
    void timerCallback() override;

    // MIDI-learn requests from the footswitch and the pedal knob
    void actionListenerCallback (const juce::String& message) override;

    // the about hot spot
    void showAbout();

    // the preset bar, A/B and the options menu (EditorPresetBar.cpp)
    void switchAB();
    void copyAB();
    void loadSelectedPreset();
    void selectNextPreset();
    void selectPreviousPreset();
    void showOptionsMenu();
    void optionsMenuItemChosen (int itemId);
    void createPresetFolder();

    // The child made from a row of EditorLayout, or null before it is made (or after it is gone).
    juce::Component* getChild (Child c) const noexcept { return children[(size_t) c].get(); }

    template <typename Widget>
    Widget* getChildAs (Child c) const noexcept { return dynamic_cast<Widget*> (getChild (c)); }

    bool presetsCopied() const noexcept { return v100Copied; }
    int getPresetRefreshCount() const noexcept { return presetRefreshCount; }

private:
    void installDefaultPresets();
    void createChild (const EditorLayout::ChildRow&);
    std::unique_ptr<juce::Component> createPresetBarChild (const EditorLayout::ChildRow&);
    void bindParameterControl (const EditorLayout::ChildRow&, juce::Component&);
    void setParameterWidgets();
    void showActiveChannel();
    // The program's preset in the preset menu, found by a new scan or in the last one.
    void showPresetName (bool rescan);
    void showPresetFile (const juce::String& relativePath);
    void markPresetModified();
    void showAlert (const juce::String& message, int iconType);
    void askOverwrite (const juce::File& preset, const juce::String& question);
    void showSaveBrowser();
    float typeKnobValue() const;
    juce::RangedAudioParameter& boundParameter (Child c) const { return *boundParameters[(size_t) c]; }
    juce::Image copyButtonPicture() const;
    int activeChannel() const;
    juce::RangedAudioParameter& parameterAt (int index) const;
    HostEdit& editFor (juce::AudioProcessorParameter&);

    // declared first, destroyed last: this window's look until the destructor removes it
    LookAndFeel_VelmorJ5 lookAndFeel;
    SonovraQT2914AudioProcessor& processorRef;
    bool v100Copied = false;
    juce::Image backgroundImage;
    int presetRefreshCount = 0;
    // The preset menu has been scanned for the preset change that the next refresh shows.
    bool presetListScanned = false;

    // one owning pointer per child, indexed by EditorLayout::Child
    std::array<std::unique_ptr<juce::Component>, (size_t) EditorLayout::numChildren> children;

    // the parameter each control is bound to (null for the others)
    std::array<juce::RangedAudioParameter*, (size_t) EditorLayout::numChildren> boundParameters {};

    // one open-or-closed gesture per bound parameter
    std::vector<std::unique_ptr<HostEdit>> hostEdits;

    DesktopOpener opener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SonovraQT2914AudioProcessorEditor)
};
