// The options menu's outside effects: the preset folder, the manual and the web page are handed to
// the desktop's opener (a stub xdg-open on PATH here, logging its argument list) as one argument
// each, whatever the path holds; the manual is never run, even when it is executable. Without an
// opener, the player is told where each of them is.

#include "EditorTestSupport.h"

#include "kit/VelmorAlertComponent.h"

namespace
{
using namespace EditorTest;

enum Item { savePreset = 1, savePresetAs, presetFolder, userManual, website };

// A stub xdg-open first on PATH. Each call appends "call", then one "arg <value>" line per argument.
class StubOpener
{
public:
    StubOpener()
    {
        bin.createDirectory();
        const auto script = bin.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\n"
                                "{ echo call; for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; } >> '"
                                + log.getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission (true);
        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~StubOpener()
    {
        setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // the log once it holds `calls` calls (the stub runs on its own), or what it holds after the cap
    juce::StringArray waitForCalls (int calls) const
    {
        for (int i = 0; i < 2000; ++i)
        {
            auto lines = juce::StringArray::fromLines (log.loadFileAsString().trimEnd());
            lines.removeEmptyStrings();
            if (lines.indexOf ("call") >= 0 && count (lines, "call") >= calls)
                return lines;
            juce::Thread::sleep (5);
        }
        auto lines = juce::StringArray::fromLines (log.loadFileAsString().trimEnd());
        lines.removeEmptyStrings();
        return lines;
    }

private:
    static int count (const juce::StringArray& lines, const juce::String& s)
    {
        int n = 0;
        for (const auto& l : lines)
            n += l == s ? 1 : 0;
        return n;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("qt2914-stub-opener", "", false);
    juce::File bin = folder.getChildFile ("bin");
    juce::File log = folder.getChildFile ("calls.log");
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
    openEditor();

    // a missing folder is not made just to be opened
    editor->optionsMenuItemChosen (presetFolder);
    awkward.presetFolder().createDirectory();
    editor->optionsMenuItemChosen (presetFolder);

    const auto calls = stub.waitForCalls (1);
    EXPECT_EQ (calls.joinIntoString ("\n"), "call\narg " + awkward.presetFolder().getFullPathName());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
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

    // a folder that is not there is neither made nor reported
    editor->optionsMenuItemChosen (presetFolder);
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (folders.presetFolder().exists());
    folders.presetFolder().createDirectory();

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
}

} // namespace
