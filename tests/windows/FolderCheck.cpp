// The plug-in's Windows folders as a Windows program resolves them (under wine: inside the wine
// prefix). Checks the full paths, with drive letter and backslashes; finds the factory presets and
// the manual that the installer put under ProgramData; then makes the user's folders and files the
// plug-in makes, including a preset in a sub-folder named with a backslash. The calling script
// finds those files in the prefix on the Linux side.
//   qt2914_wine_folders    prints one "location: PATH" line per folder; exit status 0 when all held
#include "processor/DurableFile.h"
#include "processor/ProductFolders.h"
#include "ProductIdentity.h"
#include "tools/testhost/Checker.h"

#include <juce_core/juce_core.h>

#include <iostream>

namespace
{
struct Location
{
    const char* name;
    juce::File file;
    juce::String expected; // below the Windows base folder named by `base`
    bool inDocuments;
};

// The locations as the plug-in builds them (the same code the plug-in runs).
std::vector<Location> pluginLocations()
{
    return {
        { "user presets", ProductFolders::userPresetFolder(), "\\Velmor\\Presets\\SonovraQT2914", true },
        { "settings file", ProductFolders::settingsFile(), "\\Velmor\\Settings\\SonovraQT2914.setting", true },
        { "factory presets", ProductFolders::factoryPresetFolder(),
          "\\Velmor\\Default Presets\\SonovraQT2914\\Ver.1.0.0", false },
        { "factory presets fallback", ProductFolders::factoryPresetFallbackFolder(),
          "\\Velmor\\Default Presets\\SonovraQT2914\\All", false },
        { "user manual", ProductFolders::userManualFile(), "\\Velmor\\User Manuals\\SonovraQT2914 Manual.pdf", false },
    };
}
} // namespace

int main()
{
    Checker c ("windows-folders");

    // Windows' own folders: the user's Documents and the machine's ProgramData on drive C
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName();
    const auto commonData = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getFullPathName();
    const auto user = juce::SystemStats::getLogonName();
    c.expect (documents.equalsIgnoreCase ("C:\\users\\" + user + "\\Documents"), "Documents is " + documents);
    c.expect (commonData.equalsIgnoreCase ("C:\\ProgramData"), "common data is " + commonData);

    const auto locations = pluginLocations();
    for (const auto& l : locations)
    {
        const auto path = l.file.getFullPathName();
        std::cout << l.name << ": " << path << std::endl;
        c.expect (path == (l.inDocuments ? documents : commonData) + l.expected, juce::String (l.name) + " is " + path);
        c.expect (! path.containsChar ('/'), juce::String (l.name) + " has a forward slash");
    }

    // what the installer put there
    const auto factorySet = locations[2].file.findChildFiles (juce::File::findFiles, true, "*.vqtp");
    c.expect (! factorySet.isEmpty(), "no factory presets in " + locations[2].file.getFullPathName());
    juce::FileInputStream manual (locations[4].file);
    juce::MemoryBlock manualStart;
    c.expect (manual.openedOk() && manual.readIntoMemoryBlock (manualStart, 4) == 4 && manualStart.toString() == "%PDF",
              "no manual at " + locations[4].file.getFullPathName());
    std::cout << factorySet.size() << " factory presets, manual of " << locations[4].file.getSize() << " bytes" << std::endl;

    // what the plug-in writes for its user
    const auto& presets = locations[0].file;
    c.expect (presets.createDirectory().wasOk(), "cannot create the user preset folder");
    const auto inSubFolder = presets.getChildFile ("Funk\\Quack.vqtp");
    c.expect (inSubFolder.getParentDirectory().getFileName() == "Funk", "a backslash in a preset path is no separator");
    // written as the plug-in writes (a temporary file renamed over the old one), twice: the
    // second time replaces a file that exists. A temporary file that a killed save left there two
    // minutes ago goes with the first.
    c.expect (inSubFolder.getParentDirectory().createDirectory().wasOk(), "cannot create " + inSubFolder.getParentDirectory().getFullPathName());
    for (const auto& f : { inSubFolder, locations[1].file })
    {
        c.expect (f.getParentDirectory().createDirectory().wasOk(), "cannot create the folder of " + f.getFullPathName());
        const auto stale = f.getSiblingFile ("." + juce::String (ProductIdentity::productKey) + "-0123abcd.tmp");
        c.expect (stale.replaceWithText ("left over")
                      && stale.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2)),
                  "cannot leave " + stale.getFullPathName());
        for (const auto* text : { "<first/>", "<second/>" })
            c.expect (DurableFile::replaceWithText (f, text) && f.loadFileAsString() == text, "cannot write " + f.getFullPathName());
        c.expect (f.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.tmp") == 0,
                  "a temporary file is left beside " + f.getFullPathName());
    }

    return c.result() ? 0 : 1;
}
