#pragma once

#include <juce_core/juce_core.h>

// Where the product keeps its files. Every folder and file the plug-in reads or writes outside the
// host's state is built here from two roots, so a test can move all of them with one call:
//
//   documents root    the user's Documents folder (JUCE's userDocumentsDirectory: on Linux
//                     XDG_DOCUMENTS_DIR from ~/.config/user-dirs.dirs when that names a folder by
//                     an absolute path, else ~/Documents, read at every call; the home folder ~ is
//                     HOME when that is an absolute path, else the account's own, so an empty or
//                     relative HOME never moves the folders to "/" or the host's working folder)
//   common-data root  the machine-wide program-data folder (JUCE's commonApplicationDataDirectory:
//                     C:\ProgramData on Windows, /opt on Linux)
//
// The plug-in reads no environment variable of its own: tests move the roots through ScopedRoots,
// or run the built plug-in with a home folder and a common-data folder of their own
// (tools/with-common-data.sh).
//
// Below them, one child per path element, never a separator typed into a name:
//
//   userPresetFolder()              <documents>/Velmor/Presets/SonovraQT2914
//   settingsFile()                  <documents>/Velmor/Settings/SonovraQT2914.setting
//   factoryPresetFolder()           <common>/Velmor/Default Presets/SonovraQT2914/Ver.1.0.0
//   factoryPresetFallbackFolder()   <common>/Velmor/Default Presets/SonovraQT2914/All
//   userManualFile()                <common>/Velmor/User Manuals/SonovraQT2914 Manual.pdf
//
// Nothing here creates a folder. Message thread, or any thread: the overrides are guarded.
namespace ProductFolders
{
    juce::File documentsRoot();
    juce::File commonDataRoot();

    juce::File userPresetFolder();
    juce::File settingsFile();
    juce::File factoryPresetFolder();
    juce::File factoryPresetFallbackFolder();
    juce::File userManualFile();

    // Points both roots at other folders for as long as it lives (tests, harnesses). Overrides
    // nest: destroying one restores what was in force before it. A default-constructed File for
    // a root leaves that root as it was.
    class ScopedRoots
    {
    public:
        ScopedRoots (const juce::File& documents, const juce::File& commonData);
        ~ScopedRoots();

    private:
        juce::File previousDocuments, previousCommonData;

        JUCE_DECLARE_NON_COPYABLE (ScopedRoots)
    };
}
