// Where the product's files live: every location hangs below one of two roots, which a test can
// move, and nothing else can.

#include "processor/ProductFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TEST (ProductFolders, EveryLocationHangsBelowItsRootOneFolderPerElement)
{
    const auto base = juce::File::createTempFile ("qt2914-folders");
    const ProductFolders::ScopedRoots roots (base.getChildFile ("docs"), base.getChildFile ("common"));

    struct Row { const char* name; juce::File actual; juce::File expected; };
    const Row rows[] = {
        { "preset folder", ProductFolders::userPresetFolder(),
          base.getChildFile ("docs").getChildFile ("Velmor").getChildFile ("Presets").getChildFile ("SonovraQT2914") },
        { "settings file", ProductFolders::settingsFile(),
          base.getChildFile ("docs").getChildFile ("Velmor").getChildFile ("Settings").getChildFile ("SonovraQT2914.setting") },
        { "factory set", ProductFolders::factoryPresetFolder(),
          base.getChildFile ("common").getChildFile ("Velmor").getChildFile ("Default Presets")
              .getChildFile ("SonovraQT2914").getChildFile ("Ver.1.0.0") },
        { "fallback set", ProductFolders::factoryPresetFallbackFolder(),
          base.getChildFile ("common").getChildFile ("Velmor").getChildFile ("Default Presets")
              .getChildFile ("SonovraQT2914").getChildFile ("All") },
        { "user manual", ProductFolders::userManualFile(),
          base.getChildFile ("common").getChildFile ("Velmor").getChildFile ("User Manuals")
              .getChildFile ("SonovraQT2914 Manual.pdf") },
    };
    for (const auto& row : rows)
        EXPECT_EQ (row.actual.getFullPathName(), row.expected.getFullPathName()) << row.name;

    // nothing is created by asking
    EXPECT_FALSE (base.exists());
}

TEST (ProductFolders, OverridesNestAndRestore)
{
    const auto systemDocuments = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    EXPECT_EQ (ProductFolders::documentsRoot(), systemDocuments);
    {
        const ProductFolders::ScopedRoots outer (juce::File ("/tmp/qt2914-a"), juce::File ("/tmp/qt2914-c"));
        {
            // a default File leaves that root alone
            const ProductFolders::ScopedRoots inner (juce::File ("/tmp/qt2914-b"), juce::File());
            EXPECT_EQ (ProductFolders::documentsRoot(), juce::File ("/tmp/qt2914-b"));
            EXPECT_EQ (ProductFolders::commonDataRoot(), juce::File ("/tmp/qt2914-c"));
        }
        EXPECT_EQ (ProductFolders::documentsRoot(), juce::File ("/tmp/qt2914-a"));
    }
    EXPECT_EQ (ProductFolders::documentsRoot(), systemDocuments);
}

TEST (ProductFolders, NoEnvironmentVariableOfOurOwnMovesAFolder)
{
    const auto system = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    ::setenv ("QT2914_COMMON_DATA_DIR", "/tmp/qt2914-common", 1);
    EXPECT_EQ (ProductFolders::commonDataRoot(), system);
    EXPECT_EQ (ProductFolders::userManualFile().getParentDirectory().getParentDirectory().getParentDirectory(), system);
    ::unsetenv ("QT2914_COMMON_DATA_DIR");
}

#if JUCE_LINUX
// The Documents folder as ~/.config/user-dirs.dirs names it, ours and the framework's (patched)
// alike; HOME is the test's own.
TEST (ProductFolders, XdgDocumentsCountOnlyWhenTheyNameAFolderByAnAbsolutePath)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto config = home.getChildFile (".config/user-dirs.dirs");
    config.getParentDirectory().createDirectory();
    const auto mine = home.getChildFile ("Mine");
    mine.createDirectory();
    // a folder of that name below the working folder, where a relative value would lead
    const auto working = home.getChildFile ("work");
    working.getChildFile ("Docs").createDirectory();
    // (by its full path: a child name starting with "~" counts as a path of its own)
    juce::File (working.getFullPathName() + "/~qt2914-no-such-user/Docs").createDirectory();
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    working.setAsCurrentWorkingDirectory();

    struct Row { const char* name; juce::String text; juce::File expected; };
    const auto fallback = home.getChildFile ("Documents");
    const Row rows[] = {
        { "absolute", "XDG_DOCUMENTS_DIR=\"" + mine.getFullPathName() + "\"\n", mine },
        { "below $HOME", "# a comment\nXDG_DOCUMENTS_DIR=\"$HOME/Mine\"\n", mine },
        { "relative: as unset", "XDG_DOCUMENTS_DIR=\"Docs\"\n", fallback },
        { "relative with ./: as unset", "XDG_DOCUMENTS_DIR=\"./Docs\"\n", fallback },
        { "~name of no such user: as unset", "XDG_DOCUMENTS_DIR=\"~qt2914-no-such-user/Docs\"\n", fallback },
        { "below ~", "XDG_DOCUMENTS_DIR=\"~/Mine\"\n", mine },
        { "a folder that is not there", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", fallback },
        { "empty", "XDG_DOCUMENTS_DIR=\"\"\n", fallback },
        { "no such line", "XDG_MUSIC_DIR=\"$HOME/Mine\"\n", fallback },
        { "the first line that names a folder", "XDG_DOCUMENTS_DIR=\"Docs\"\nXDG_DOCUMENTS_DIR=\"$HOME/Mine\"\n", mine },
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (config.replaceWithText (row.text));
        EXPECT_EQ (ProductFolders::documentsRoot().getFullPathName(), row.expected.getFullPathName()) << row.name;
        EXPECT_TRUE (ProductFolders::userPresetFolder().isAChildOf (row.expected)) << row.name;
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName(),
                   row.expected.getFullPathName()) << "the framework's: " << row.name;
    }

    // a FIFO in its place answers at once (the framework's own lookup would wait for a writer)
    ASSERT_TRUE (config.deleteFile());
    ASSERT_EQ (::mkfifo (config.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (ProductFolders::documentsRoot(), fallback);

    config.deleteFile();
    previousWorkingFolder.setAsCurrentWorkingDirectory();
    working.deleteRecursively();
    mine.deleteRecursively();
}

// HOME empty, relative or unset counts as unset: the folders are the account's own, never under
// "/" or the host's working folder (and "~" does not send the lookup round in circles). The
// framework's home folder (patched), on which "~" and its own folders hang, follows the same rule.
TEST (ProductFolders, AnEmptyOrRelativeHomeGivesTheAccountsFolders)
{
    const auto* account = ::getpwuid (::getuid());
    ASSERT_NE (account, nullptr);
    const juce::String accountHome (account->pw_dir);
    const auto testHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});

    // a working folder with folders of those names, where a relative HOME would lead
    const auto working = juce::File::createTempFile ("qt2914-cwd");
    for (auto* name : { "relative/Documents", "Documents" })
        working.getChildFile (name).createDirectory();
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    working.setAsCurrentWorkingDirectory();

    ::setenv ("HOME", accountHome.toRawUTF8(), 1);
    const auto accountDocuments = ProductFolders::documentsRoot();
    EXPECT_TRUE (accountDocuments.getFullPathName().startsWith (accountHome)) << accountDocuments.getFullPathName();

    for (const char* home : { "", "relative", ".", "./relative", "~", "~/relative", (const char*) nullptr })
    {
        const juce::String name = home == nullptr ? "unset" : "\"" + juce::String (home) + "\"";
        home == nullptr ? ::unsetenv ("HOME") : ::setenv ("HOME", home, 1);
        EXPECT_EQ (ProductFolders::documentsRoot().getFullPathName(), accountDocuments.getFullPathName()) << name;
        EXPECT_TRUE (ProductFolders::userPresetFolder().isAChildOf (accountDocuments)) << name;
        EXPECT_TRUE (ProductFolders::settingsFile().isAChildOf (accountDocuments)) << name;
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName(), accountHome) << name;
        EXPECT_EQ (juce::File ("~/Documents").getFullPathName(), accountHome + "/Documents") << name;
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName(),
                   accountDocuments.getFullPathName()) << name;
    }

    ::setenv ("HOME", testHome.toRawUTF8(), 1);
    previousWorkingFolder.setAsCurrentWorkingDirectory();
    working.deleteRecursively();
}
#endif
