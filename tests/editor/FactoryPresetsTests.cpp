// The factory presets and the settings file, through the window's opening and closing: what lands
// in the user preset folder, what is never touched, and the settings file's exact bytes.

#include "EditorTestSupport.h"

#include "editor/EditorSettings.h"
#include "editor/FactoryPresets.h"
#include "tests/FileSyncLog.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace EditorTest;

const char* const currentSet = "Ver.1.0.0";
const char* const fallbackSet = "All";

void writeFile (const juce::File& f, const juce::String& text)
{
    f.getParentDirectory().createDirectory();
    ASSERT_TRUE (f.replaceWithText (text));
}

// a small factory set: one preset at the top and one in a sub-folder
void installSet (const ScopedFolders& folders, const char* set)
{
    const auto root = folders.factorySets().getChildFile (set);
    writeFile (root.getChildFile ("Funk Quack.vqtp"), juce::String ("factory ") + set);
    writeFile (root.getChildFile ("Wah/Slow Sweep.vqtp"), juce::String ("factory ") + set);
}

// the user preset folder's files (relative), each with its text
juce::StringArray userPresets (const ScopedFolders& folders)
{
    juce::StringArray presets;
    for (const auto& f : folders.presetFolder().findChildFiles (juce::File::findFiles, true, "*"))
        presets.add (f.getRelativePathFrom (folders.presetFolder()) + ": " + f.loadFileAsString());
    presets.sort (false);
    return presets;
}

struct CopyCase
{
    const char* name;
    std::function<void (const ScopedFolders&)> setUp;
    const char* expectedPresets; // after the window opened and closed, "; "-joined
    bool copiedAfterwards;       // what the settings file says then
};

const CopyCase copyCases[] = {
    { "no factory set installed", [] (const ScopedFolders&) {}, "", false },
    { "first window: the set arrives, sub-folders too",
      [] (const ScopedFolders& f) { installSet (f, currentSet); },
      "Funk Quack.vqtp: factory Ver.1.0.0; Wah/Slow Sweep.vqtp: factory Ver.1.0.0", true },
    { "a preset the user has under the same name is kept",
      [] (const ScopedFolders& f)
      {
          installSet (f, currentSet);
          writeFile (f.presetFolder().getChildFile ("Funk Quack.vqtp"), "mine");
      },
      "Funk Quack.vqtp: mine; Wah/Slow Sweep.vqtp: factory Ver.1.0.0", true },
    { "a folder of the user's where a preset would go is kept",
      [] (const ScopedFolders& f)
      {
          installSet (f, currentSet);
          writeFile (f.presetFolder().getChildFile ("Funk Quack.vqtp/inside.vqtp"), "mine");
      },
      "Funk Quack.vqtp/inside.vqtp: mine; Wah/Slow Sweep.vqtp: factory Ver.1.0.0", true },
    { "settings say copied: nothing is copied",
      [] (const ScopedFolders& f)
      {
          installSet (f, currentSet);
          writeFile (f.settingsFile(), EditorSettings::createDocument (true).toString());
      },
      "", true },
    { "settings with another root and \"yes\" count as copied",
      [] (const ScopedFolders& f)
      {
          installSet (f, currentSet);
          writeFile (f.settingsFile(), "<other><PresetProperties v100Copied=\"yes\"/></other>");
      },
      "", true },
    { "malformed settings count as not copied",
      [] (const ScopedFolders& f)
      {
          installSet (f, currentSet);
          writeFile (f.settingsFile(), "<velmorPluginProperty><PresetProperties v100Copied=\"true\"");
      },
      "Funk Quack.vqtp: factory Ver.1.0.0; Wah/Slow Sweep.vqtp: factory Ver.1.0.0", true },
    { "the fallback set seeds a new user folder but never counts as copied",
      [] (const ScopedFolders& f) { installSet (f, fallbackSet); },
      "Funk Quack.vqtp: factory All; Wah/Slow Sweep.vqtp: factory All", false },
    { "the fallback set stays out of an existing user folder",
      [] (const ScopedFolders& f)
      {
          installSet (f, fallbackSet);
          writeFile (f.presetFolder().getChildFile ("Own.vqtp"), "mine");
      },
      "Own.vqtp: mine", false },
    { "a FIFO, a link to a device and an oversized file in the set are left out for good",
      [] (const ScopedFolders& f)
      {
          installSet (f, currentSet);
          const auto set = f.factorySets().getChildFile (currentSet);
          ASSERT_EQ (::mkfifo (set.getChildFile ("Fifo.vqtp").getFullPathName().toRawUTF8(), 0600), 0);
          ASSERT_EQ (::symlink ("/dev/zero", set.getChildFile ("Zero.vqtp").getFullPathName().toRawUTF8()), 0);
          writeFile (set.getChildFile ("Huge.vqtp"), juce::String::repeatedString ("x", 1024 * 1024 + 1));
      },
      "Funk Quack.vqtp: factory Ver.1.0.0; Wah/Slow Sweep.vqtp: factory Ver.1.0.0", true },
    { "with both sets the current one is copied",
      [] (const ScopedFolders& f)
      {
          installSet (f, currentSet);
          installSet (f, fallbackSet);
      },
      "Funk Quack.vqtp: factory Ver.1.0.0; Wah/Slow Sweep.vqtp: factory Ver.1.0.0", true },
};

using FactoryPresetCopy = EditorFixture;

TEST_F (FactoryPresetCopy, OnlyMissingFilesReachTheUserFolderAndTheSettingsRememberIt)
{
    for (const auto& c : copyCases)
    {
        SCOPED_TRACE (c.name);
        ScopedFolders caseFolders;
        c.setUp (caseFolders);

        openEditor();
        closeEditor();

        EXPECT_EQ (userPresets (caseFolders).joinIntoString ("; "), juce::String (c.expectedPresets));
        EXPECT_EQ (EditorSettings::readPresetsCopied (caseFolders.settingsFile()), c.copiedAfterwards);

        // nothing lands anywhere but in the preset folder and the settings file (the desktop's
        // settings cache is the framework's: it asks gsettings for the theme)
        for (const auto& f : caseFolders.filesInHome())
            EXPECT_TRUE (f.startsWith ("Documents/Velmor/Presets/SonovraQT2914/")
                         || f == "Documents/Velmor/Settings/SonovraQT2914.setting"
                         || f.startsWith (".cache/dconf/")) << f;
    }
}

TEST_F (FactoryPresetCopy, APresetTheUserDeletedIsNotBroughtBack)
{
    installSet (folders, currentSet);
    openEditor();
    closeEditor();
    ASSERT_TRUE (folders.presetFolder().getChildFile ("Funk Quack.vqtp").deleteFile());

    openEditor();
    closeEditor();
    EXPECT_FALSE (folders.presetFolder().getChildFile ("Funk Quack.vqtp").exists());
}

TEST_F (FactoryPresetCopy, AFileOfTheSetThatCannotBeCopiedDoesNotBringDeletedPresetsBack)
{
    installSet (folders, currentSet);
    const auto set = folders.factorySets().getChildFile (currentSet);
    ASSERT_EQ (::mkfifo (set.getChildFile ("Fifo.vqtp").getFullPathName().toRawUTF8(), 0600), 0);

    openEditor();
    EXPECT_TRUE (editor->presetsCopied());
    closeEditor();
    ASSERT_TRUE (folders.presetFolder().getChildFile ("Funk Quack.vqtp").deleteFile());

    openEditor();
    closeEditor();
    EXPECT_FALSE (folders.presetFolder().getChildFile ("Funk Quack.vqtp").exists());
    EXPECT_TRUE (EditorSettings::readPresetsCopied (folders.settingsFile()));
}

TEST_F (FactoryPresetCopy, ACopyThatFailsIsTriedAgainByTheNextWindow)
{
    installSet (folders, currentSet);
    // the user preset folder cannot be made: a file stands where its parent would be
    writeFile (folders.documents().getChildFile ("Velmor/Presets"), "not a folder");
    openEditor();
    closeEditor();
    EXPECT_FALSE (EditorSettings::readPresetsCopied (folders.settingsFile()));

    ASSERT_TRUE (folders.documents().getChildFile ("Velmor/Presets").deleteFile());
    openEditor();
    EXPECT_TRUE (editor->presetsCopied());
    closeEditor();
    EXPECT_TRUE (folders.presetFolder().getChildFile ("Wah/Slow Sweep.vqtp").existsAsFile());
}

TEST (EditorSettingsFile, HasTheseExactBytes)
{
    ScopedFolders folders;
    for (bool copied : { false, true })
    {
        ASSERT_TRUE (EditorSettings::write (folders.settingsFile(), copied));
        juce::MemoryBlock bytes;
        ASSERT_TRUE (folders.settingsFile().loadFileAsData (bytes));
        const juce::String expected = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                                    "<velmorPluginProperty>\r\n"
                                                    "  <PresetProperties v100Copied=\"")
                                      + (copied ? "true" : "false") + "\"/>\r\n"
                                      "</velmorPluginProperty>\r\n";
        EXPECT_EQ (bytes.toString(), expected);
        EXPECT_EQ (EditorSettings::readPresetsCopied (folders.settingsFile()), copied);
    }
}

TEST (EditorSettingsFile, IsSyncedBeforeItsNameAndKeepsItsPermissions)
{
    ScopedFolders folders;
    const auto file = folders.settingsFile();
    ASSERT_TRUE (EditorSettings::write (file, false));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);

    FileSyncLog::start();
    ASSERT_TRUE (EditorSettings::write (file, true));
    const auto calls = FileSyncLog::stop();

    ASSERT_EQ (calls.size(), 3) << calls.joinIntoString ("\n");
    const auto temporary = calls[0].fromFirstOccurrenceOf ("fsync ", false, false);
    EXPECT_EQ (juce::File (temporary).getParentDirectory(), file.getParentDirectory());
    EXPECT_EQ (calls[1], "rename " + temporary + " -> " + file.getFullPathName());
    EXPECT_EQ (calls[2], "fsync " + file.getParentDirectory().getFullPathName());

    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0600u);
    EXPECT_TRUE (EditorSettings::readPresetsCopied (file));
}

TEST (EditorSettingsFile, ReadsTheFlagTheFrameworksWayAndAnythingElseAsNotCopied)
{
    ScopedFolders folders;
    const std::pair<const char*, bool> documents[] = {
        { "<velmorPluginProperty><PresetProperties v100Copied=\"true\"/></velmorPluginProperty>", true },
        { "<velmorPluginProperty><PresetProperties v100Copied=\"1\"/></velmorPluginProperty>", true },
        { "<velmorPluginProperty><PresetProperties v100Copied=\" Yes\"/></velmorPluginProperty>", true },
        { "<velmorPluginProperty><PresetProperties v100Copied=\"false\"/></velmorPluginProperty>", false },
        { "<velmorPluginProperty><PresetProperties/></velmorPluginProperty>", false },
        { "<velmorPluginProperty><Other v100Copied=\"true\"/></velmorPluginProperty>", false },
        { "<velmorPluginProperty v100Copied=\"true\"/>", false },
        { "not xml at all", false },
        { "", false },
        { "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a><PresetProperties v100Copied=\"true\"/></a>", false },
    };
    for (auto [text, expected] : documents)
    {
        folders.settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (folders.settingsFile().replaceWithText (text));
        EXPECT_EQ (EditorSettings::readPresetsCopied (folders.settingsFile()), expected) << text;
    }

    ASSERT_TRUE (folders.settingsFile().deleteFile());
    EXPECT_FALSE (EditorSettings::readPresetsCopied (folders.settingsFile()));
    ASSERT_TRUE (folders.settingsFile().createDirectory());
    EXPECT_FALSE (EditorSettings::readPresetsCopied (folders.settingsFile()));
}
} // namespace
