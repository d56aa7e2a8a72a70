#pragma once

#include <gtest/gtest.h>

#include "editor/SonovraQT2914AudioProcessorEditor.h"
#include "processor/ProductFolders.h"
#include "processor/SonovraQT2914AudioProcessor.h"

#include <cstdlib>
#include <memory>

namespace EditorTest
{
using Child = EditorLayout::Child;

// A temporary home folder (Documents below it, found through HOME as the plug-in finds it) and a
// common data folder of its own (through the folders seam) for one test; the real ones are never
// touched. Everything is removed afterwards.
class ScopedFolders
{
public:
    explicit ScopedFolders (const juce::String& homeName = "home")
        // a random name: tests run in parallel processes, and a name merely free at the moment
        // of asking could be taken (and later deleted) by another one
        : root (juce::File::createTempFile ("qt2914-editor-test")),
          homeFolderName (homeName),
          commonDataRoot (juce::File(), commonData())
    {
        home().createDirectory();
        commonData().createDirectory();
        oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        setenv ("HOME", home().getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedFolders()
    {
        setenv ("HOME", oldHome.toRawUTF8(), 1);
        root.deleteRecursively();
    }

    juce::File home() const { return root.getChildFile (homeFolderName); }
    juce::File root;
    juce::File commonData() const { return root.getChildFile ("common"); }
    juce::File documents() const { return home().getChildFile ("Documents"); }
    juce::File presetFolder() const { return documents().getChildFile ("Velmor/Presets/SonovraQT2914"); }
    juce::File settingsFile() const { return documents().getChildFile ("Velmor/Settings/SonovraQT2914.setting"); }
    juce::File factorySets() const { return commonData().getChildFile ("Velmor/Default Presets/SonovraQT2914"); }
    juce::File manual() const { return commonData().getChildFile ("Velmor/User Manuals/SonovraQT2914 Manual.pdf"); }

    // every file below the home folder, relative to it, sorted
    juce::StringArray filesInHome() const
    {
        juce::StringArray files;
        for (const auto& f : home().findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
            files.add (f.getRelativePathFrom (home()));
        files.sort (false);
        return files;
    }

private:
    juce::String homeFolderName;
    ProductFolders::ScopedRoots commonDataRoot;
    juce::String oldHome;
};

// Everything the processor's parameters tell a host: values and change gestures, in order.
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* param : processor.getParameters())
            param->addListener (this);
    }

    ~ParameterRecorder() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener (this);
    }

    juce::StringArray events;

    juce::String joined() const { return events.joinIntoString (", "); }
    void clear() { events.clear(); }

private:
    juce::String nameOf (int index) const { return processor.getParameters()[index]->getName (64); }

    void parameterValueChanged (int index, float value) override
    {
        events.add (nameOf (index) + "=" + juce::String (value, 3));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        events.add ((starting ? "begin " : "end ") + nameOf (index));
    }

    juce::AudioProcessor& processor;
};

// A processor with its window, in temporary folders.
struct EditorFixture : ::testing::Test
{
    ScopedFolders folders;
    std::unique_ptr<SonovraQT2914AudioProcessor> processor = std::make_unique<SonovraQT2914AudioProcessor>();
    std::unique_ptr<SonovraQT2914AudioProcessorEditor> editor;
    std::unique_ptr<ParameterRecorder> recorder;

    // The window's own timer is stopped: these tests tick the refresh themselves.
    void openEditor()
    {
        editor = std::make_unique<SonovraQT2914AudioProcessorEditor> (*processor);
        editor->stopTimer();
    }
    void closeEditor() { editor.reset(); }

    void TearDown() override
    {
        recorder.reset();
        closeEditor();
    }

    juce::Component& child (Child c)
    {
        auto* component = editor->getChild (c);
        if (component == nullptr)
            throw std::runtime_error ("no child " + std::to_string ((int) c));
        return *component;
    }

    template <typename Widget>
    Widget& childAs (Child c)
    {
        auto* widget = dynamic_cast<Widget*> (&child (c));
        if (widget == nullptr)
            throw std::runtime_error ("child " + std::to_string ((int) c) + " has another class");
        return *widget;
    }

    juce::AudioProcessorParameter& parameter (const juce::String& hostName)
    {
        for (auto* p : processor->getParameters())
            if (p->getName (64) == hostName)
                return *p;
        throw std::runtime_error ("no parameter " + hostName.toStdString());
    }

    // as a host's automation does, from outside the window
    void automate (const juce::String& hostName, float value) { parameter (hostName).setValueNotifyingHost (value); }

    // one tick of the display refresh
    void tick() { editor->timerCallback(); }
};
} // namespace EditorTest
