// What one press of "next preset" costs on the message thread, with the window's refresh ticks
// that follow it, in a preset folder holding the factory set and a link to a large folder tree
// (by default "/"): the press, the preset's load and the ticks until the name has been checked
// again. Headless; the folders are temporary and the real home folder is never touched.
//
//   qt2914_preset_step [LINK_TARGET] [PRESSES]      (LINK_TARGET "none": no link)
//
// Prints the time of every press, the median and the slowest, and the presets the menu lists.

#include "editor/SonovraQT2914AudioProcessorEditor.h"
#include "kit/VelmorPresetMenu.h"
#include "processor/ProductFolders.h"
#include "processor/SonovraQT2914AudioProcessor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

int main (int argc, char** argv)
{
    const juce::String linkTarget = argc > 1 ? argv[1] : "/";
    const int presses = argc > 2 ? juce::jmax (1, atoi (argv[2])) : 20;

    juce::ScopedJuceInitialiser_GUI gui;
    const auto root = juce::File::createTempFile ("qt2914-preset-step");
    const auto home = root.getChildFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    const ProductFolders::ScopedRoots roots (juce::File(), root.getChildFile ("common"));

    const auto presets = ProductFolders::userPresetFolder();
    juce::File (QT2914_FACTORY_PRESETS).copyDirectoryTo (presets);
    // sorted among the factory folders, before the last of them
    if (linkTarget != "none")
        ::symlink (linkTarget.toRawUTF8(), presets.getChildFile ("System").getFullPathName().toRawUTF8());

    double median = 0, slowest = 0;
    int listed = 0;
    {
        SonovraQT2914AudioProcessor processor;
        SonovraQT2914AudioProcessorEditor editor (processor);
        editor.stopTimer();
        while (editor.getPresetRefreshCount() < 3)
            editor.timerCallback();

        std::vector<double> ms;
        for (int i = 0; i < presses; ++i)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            editor.selectNextPreset();
            do
                editor.timerCallback();
            while (editor.getPresetRefreshCount() < 3);
            ms.push_back (juce::Time::getMillisecondCounterHiRes() - start);
            std::printf ("press %d: %.1f ms, %s\n", i + 1, ms.back(), processor.getPresetPath().toRawUTF8());
        }
        std::sort (ms.begin(), ms.end());
        median = ms[ms.size() / 2];
        slowest = ms.back();

        if (auto* menu = dynamic_cast<VelmorPresetMenu*> (editor.getChild (EditorLayout::Child::presetMenu_)))
            for (int id = 1; id < menu->getNextItemId(); ++id)
                listed += menu->getItemPath (id - 1).startsWith (presets.getFullPathName() + "/System/") ? 0 : 1;
    }

    std::printf ("link to %s: next press median %.1f ms, slowest %.1f ms; %d presets listed outside the link\n",
                 linkTarget.toRawUTF8(), median, slowest, listed);
    root.deleteRecursively (false);
    return 0;
}
