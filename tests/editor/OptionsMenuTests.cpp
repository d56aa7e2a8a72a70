// The options menu's outside effects: the preset folder, the manual and the web page are handed to
// the desktop's opener (a stub xdg-open on PATH here, logging its argument list) as one argument
// each, whatever the path holds; the manual is never run, even when it is executable. Without an
// opener, the player is told where each of them is.

#include "EditorTestSupport.h"
#include "tools/messageloop/MessageLoop.h"

#include <sys/stat.h>
#include <unistd.h>

#include "kit/VelmorAlertComponent.h"
#include "tests/kit/AlertTextCheck.h"

namespace
{
using namespace EditorTest;

enum Item { savePreset = 1, savePresetAs, presetFolder, userManual, website };

// A stub xdg-open first on PATH. Each call writes its record ("call", then one "arg <value>" line
// per argument) into a file of its own and renames it into the records folder when it is whole, so
// a reader never sees half a record. Records are named by the time of the call.
class StubOpener
{
public:
    StubOpener()
    {
        bin.createDirectory();
        records.createDirectory();
        const auto dir = records.getFullPathName();
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\n"
                                "partial=$(mktemp '" + dir + "/.partial.XXXXXX') || exit 1\n"
                                "{ echo call; for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; } > \"$partial\"\n"
                                "mv \"$partial\" \"" + dir + "/$(date +%s%N).$$\"\n", false, false, "\n");
        script.setExecutePermission (true);
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~StubOpener()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // The whole records, in the order of the calls, once there are at least `calls` of them and
    // every opener started so far has ended (a late one cannot add a record afterwards). A cap that
    // passes first is a failure; the records then are what there is.
    juce::StringArray waitForCalls (int calls) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitCapMs;
        while (numRecords() < calls || openerRunning())
        {
            if (juce::Time::getMillisecondCounter() > end)
            {
                ADD_FAILURE() << "the opener was called " << numRecords() << " time(s), not " << calls
                              << (openerRunning() ? ", and is still running" : "");
                break;
            }
            juce::Thread::sleep (5);
        }

        juce::StringArray lines;
        for (const auto& record : recordFiles())
            lines.addLines (record.loadFileAsString().trimEnd());
        lines.removeEmptyStrings();
        return lines;
    }

private:
    juce::Array<juce::File> recordFiles() const
    {
        auto files = records.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
        files.removeIf ([] (const juce::File& f) { return f.getFileName().startsWithChar ('.'); });
        struct ByName { static int compareElements (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()); } } order;
        files.sort (order);
        return files;
    }

    int numRecords() const { return recordFiles().size(); }

    // Whether a process this test started (the window's openers) has not ended yet: a child that
    // is not a zombie, found by its parent's id in /proc.
    static bool openerRunning()
    {
        const auto self = juce::String ((int) getpid());
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "*",
                                                                       juce::File::FollowSymlinks::no))
        {
            if (! entry.getFileName().containsOnly ("0123456789"))
                continue;
            // "PID (NAME) STATE PPID ...": the name may hold spaces, so read after its last ')'
            const auto fields = juce::StringArray::fromTokens (entry.getChildFile ("stat").loadFileAsString()
                                                                   .fromLastOccurrenceOf (")", false, false), " ", "");
            if (fields.size() > 2 && fields[1] == self && fields[0] != "Z")
                return true;
        }
        return false;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("qt2914-stub-opener", "", false);
    juce::File bin = folder.getChildFile ("bin");
    juce::File records = folder.getChildFile ("calls");
    juce::String oldPath;
};

// a home folder whose path a shell would take apart
const char* const awkwardHome = "home \"quoted\" $HOME `touch pwned` 'single'";

struct OpenerFixture : EditorFixture
{
    StubOpener stub;
};

using OptionsMenuOpeners = OpenerFixture;

TEST_F (OptionsMenuOpeners, ThePresetFolderGoesToTheOpenerAsOneArgumentWhateverItsPathHolds)
{
    ScopedFolders awkward (awkwardHome);
    awkward.presetFolder().createDirectory();
    openEditor();

    editor->optionsMenuItemChosen (presetFolder);

    const auto calls = stub.waitForCalls (1);
    EXPECT_EQ (calls.joinIntoString ("\n"), "call\narg " + awkward.presetFolder().getFullPathName());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
}

TEST_F (OptionsMenuOpeners, AMissingPresetFolderIsMadeAsTheFirstWindowMakesItThenOpened)
{
    // the fallback set seeds a new folder, as when the first window opens
    const auto fallback = folders.factorySets().getChildFile ("All");
    fallback.createDirectory();
    ASSERT_TRUE (fallback.getChildFile ("Seed.vqtp").replaceWithText ("<velmorPatch/>"));
    openEditor();
    ASSERT_TRUE (folders.presetFolder().getChildFile ("Seed.vqtp").existsAsFile());

    // the player deletes the folder while the window is open
    ASSERT_TRUE (folders.presetFolder().deleteRecursively());
    editor->optionsMenuItemChosen (presetFolder);

    EXPECT_TRUE (folders.presetFolder().getChildFile ("Seed.vqtp").existsAsFile());
    const auto calls = stub.waitForCalls (1);
    EXPECT_EQ (calls.joinIntoString ("\n"), "call\narg " + folders.presetFolder().getFullPathName());
    auto& alert = childAs<VelmorAlertComponent> (Child::alert_);
    EXPECT_FALSE (alert.isVisible());

    // a folder that cannot be made (a file stands where Documents should be) is not opened: the
    // player is told where the presets belong
    ASSERT_TRUE (folders.documents().deleteRecursively());
    ASSERT_TRUE (folders.documents().replaceWithText ("not a folder"));
    editor->optionsMenuItemChosen (presetFolder);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "Couldn't open the preset folder.\nYour presets are in:\n\n\"" + folders.presetFolder().getFullPathName() + "\"");
    EXPECT_EQ (stub.waitForCalls (1), calls);
}

TEST_F (OptionsMenuOpeners, TheManualIsOpenedNeverRunEvenWhenItIsExecutable)
{
    const auto marker = folders.root.getChildFile ("manual-was-run");
    folders.manual().getParentDirectory().createDirectory();
    folders.manual().replaceWithText ("#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n", false, false, "\n");
    folders.manual().setExecutePermission (true);
    openEditor();

    editor->optionsMenuItemChosen (userManual);
    const auto calls = stub.waitForCalls (1);
    EXPECT_EQ (calls.joinIntoString ("\n"), "call\narg " + folders.manual().getFullPathName());
    EXPECT_FALSE (marker.exists());
}

TEST_F (OptionsMenuOpeners, TheWebsiteItemOpensTheMakersPage)
{
    openEditor();
    editor->optionsMenuItemChosen (website);
    const auto calls = stub.waitForCalls (1);
    ASSERT_EQ (calls.size(), 2);
    EXPECT_TRUE (calls[1].startsWith ("arg https://")) << calls[1];
}

TEST_F (OptionsMenuOpeners, ADismissedMenuDoesNothing)
{
    openEditor();
    editor->optionsMenuItemChosen (0);
    editor->optionsMenuItemChosen (website);
    // the website's call proves the stub would have logged the dismissed one first
    const auto calls = stub.waitForCalls (1);
    EXPECT_EQ (calls.size(), 2);
}

// A PATH that holds no xdg-open, as on a desktop without the xdg utilities.
class NoOpener
{
public:
    NoOpener()
    {
        bin.createDirectory();
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    }

    ~NoOpener()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        bin.deleteRecursively();
    }

private:
    juce::File bin = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("qt2914-no-opener", "", false);
    juce::String oldPath;
};

struct NoOpenerFixture : EditorFixture
{
    NoOpener noOpener;
};

using OptionsMenuWithoutOpener = NoOpenerFixture;

TEST_F (OptionsMenuWithoutOpener, TellsWhereThePresetFolderTheManualAndTheWebPageAre)
{
    folders.manual().getParentDirectory().createDirectory();
    ASSERT_TRUE (folders.manual().replaceWithText ("%PDF-1.4"));
    openEditor();
    auto& alert = childAs<VelmorAlertComponent> (Child::alert_);

    // the preset folder is not there yet: it is made, and then the opener is missed
    ASSERT_FALSE (folders.presetFolder().exists());

    struct Row { int item; juce::String message; };
    const Row rows[] = {
        { presetFolder, "Couldn't open the preset folder.\nYour presets are in:\n\n\"" + folders.presetFolder().getFullPathName() + "\"" },
        { userManual, "Couldn't open the user manual.\nYou can find it at:\n\n\"" + folders.manual().getFullPathName() + "\"" },
        { website, "Couldn't open a web browser.\nVelmor's web page is at:\n\nhttps://velmor.com/sonovraqt2914" },
    };
    for (const auto& row : rows)
    {
        editor->optionsMenuItemChosen (row.item);
        EXPECT_TRUE (alert.isVisible()) << row.item;
        EXPECT_EQ (alert.getMessage(), row.message);
        EXPECT_EQ (alert.getIconType(), 1);
        EXPECT_FALSE (alert.getCancelButton().isVisible());
        alert.hide();
    }
    EXPECT_TRUE (folders.presetFolder().isDirectory());
}

// Every message of the window's own alert, with the longest paths it can show: a home folder deep
// down, a preset three folders below the preset folder, each name long. The text keeps below the
// icon and above the OK button.
TEST_F (OptionsMenuWithoutOpener, EveryAlertKeepsBelowTheIconWithTheLongestPaths)
{
    const auto longName = [] (const char* word) { return juce::String::repeatedString (word, 200 / (int) strlen (word)); };
    juce::StringArray homeFolders;
    for (int i = 0; i < 6; ++i)
        homeFolders.add (longName (i % 2 == 0 ? "Guitarist " : "W"));
    ScopedFolders longHome (homeFolders.joinIntoString ("/"));
    longHome.manual().getParentDirectory().createDirectory();
    ASSERT_TRUE (longHome.manual().replaceWithText ("%PDF-1.4"));

    // a preset of a newer version and one of another product, three folders down
    const auto threeDeep = longName ("Rhythm Funk ") + "/" + longName ("W") + "/" + longName ("Slow Attack ") + "/";
    const auto newer = longName ("Lead With Slow Attack ") + ".vqtp";
    const auto other = longName ("X") + ".vqtp";
    auto xml = processor->createPatchXml (true);
    xml.getChildByName ("Properties")->setAttribute ("presetVersion", "1.01");
    const auto folder = longHome.presetFolder().getChildFile (threeDeep);
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile (newer).replaceWithText (xml.toString()));
    xml.getChildByName ("Properties")->setAttribute ("deviceProductID", "com.example.other");
    ASSERT_TRUE (folder.getChildFile (other).replaceWithText (xml.toString()));
    ASSERT_GT (folder.getChildFile (newer).getFullPathName().length(), 2000);

    openEditor();
    auto& alert = childAs<VelmorAlertComponent> (Child::alert_);
    struct Row { const char* name; std::function<void()> action; const char* says; };
    const Row rows[] = {
        { "newer version", [this] { editor->selectNextPreset(); }, "was made using a newer version" },
        { "another product's", [this] { editor->selectNextPreset(); }, "could not be read" },
        // the newer preset, still the program's, made write-protected
        { "write-protected preset", [&] { ::chmod (folder.getChildFile (newer).getFullPathName().toRawUTF8(), 0444);
                                           editor->optionsMenuItemChosen (savePreset); }, "Save Preset As..." },
        { "preset folder", [this] { editor->optionsMenuItemChosen (presetFolder); }, "Couldn't open the preset folder." },
        { "user manual", [this] { editor->optionsMenuItemChosen (userManual); }, "Couldn't open the user manual." },
        { "web page", [this] { editor->optionsMenuItemChosen (website); }, "Couldn't open a web browser." },
        { "no user manual", [&] { longHome.manual().deleteFile(); editor->optionsMenuItemChosen (userManual); }, "User manual on:" },
    };
    for (const auto& row : rows)
    {
        row.action();
        EXPECT_TRUE (alert.getMessage().contains (row.says)) << row.name << ": " << alert.getMessage();
        AlertTextCheck::expectMessageBetweenIconAndButtons (alert, row.name);
        alert.hide();
    }
    closeEditor();
}

} // namespace
