// Where the product's files live: every location hangs below one of two roots, and a test (or
// the environment, for the common data) can move the roots.

#include "processor/ProductFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST (ProductFolders, TheEnvironmentMovesTheCommonDataRootOnlyToAnAbsolutePath)
{
    struct Row { const char* value; juce::File expected; };
    const auto system = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    const Row rows[] = {
        { "/tmp/qt2914-common", juce::File ("/tmp/qt2914-common") },
        { "relative/folder", system },
        { "", system },
    };
    for (const auto& row : rows)
    {
        ::setenv (ProductFolders::commonDataVariable, row.value, 1);
        EXPECT_EQ (ProductFolders::commonDataRoot(), row.expected) << row.value;
    }
    ::unsetenv (ProductFolders::commonDataVariable);
    EXPECT_EQ (ProductFolders::commonDataRoot(), system);

    // a test's own override wins over the environment
    ::setenv (ProductFolders::commonDataVariable, "/tmp/qt2914-env", 1);
    {
        const ProductFolders::ScopedRoots roots (juce::File(), juce::File ("/tmp/qt2914-test"));
        EXPECT_EQ (ProductFolders::commonDataRoot(), juce::File ("/tmp/qt2914-test"));
    }
    ::unsetenv (ProductFolders::commonDataVariable);
}
