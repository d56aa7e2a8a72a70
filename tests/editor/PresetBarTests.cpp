// The preset bar's answers to the player: "Save Preset" overwrites only a preset file inside the
// preset folder (after asking) and never a write-protected one, a preset that cannot be loaded
// says so and changes nothing, previous and next with no preset in the folder do nothing and
// follow the folder as it is at the press, and a preset change costs one scan of the folder.

#include "EditorTestSupport.h"

#include "kit/VelmorAlertComponent.h"
#include "kit/VelmorOverwriteComponent.h"
#include "kit/VelmorPresetMenu.h"

#include <functional>

#include <sys/stat.h>

namespace
{
using namespace EditorTest;

constexpr int savePresetItem = 1;

// the text a dialog shows
juce::String messageOf (juce::Component& dialog)
{
    return dynamic_cast<VelmorAlertComponent&> (dialog).getMessage();
}

struct SaveCase
{
    const char* storedPath;
    const char* question; // the overwrite question's quoted path, or nullptr when the save browser opens
};

const SaveCase saveCases[] = {
    { "Funk.vqtp", "Funk.vqtp" },
    { "Sub/Slow.vqtp", "Sub/Slow.vqtp" },
    { "Sub\\Slow.vqtp", "Sub/Slow.vqtp" },
    { "Init.vqtp", nullptr },                 // no such file yet
    { "../Escape.vqtp", nullptr },            // exists, but outside the preset folder
    { "Sub/../../Escape.vqtp", nullptr },
    { "Notes.txt", nullptr },                 // exists, but not a preset
    { "Funk.VQTP", nullptr },                 // another name on this file system
    { "C:\\Funk.vqtp", nullptr },             // another disk on Windows
    { "~/Funk.vqtp", nullptr },
    { "", nullptr },
};

using PresetBar = EditorFixture;

TEST_F (PresetBar, SavePresetAsksBeforeOverwritingOnlyPresetFilesInsideTheFolder)
{
    const auto folder = folders.presetFolder();
    for (auto* name : { "Funk.vqtp", "Sub/Slow.vqtp", "Notes.txt", "../Escape.vqtp" })
    {
        folder.getChildFile (name).getParentDirectory().createDirectory();
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("before"));
    }
    // an absolute path to a file outside
    const auto outside = folders.root.getChildFile ("outside.vqtp");
    ASSERT_TRUE (outside.replaceWithText ("before"));

    std::vector<SaveCase> cases (std::begin (saveCases), std::end (saveCases));
    const auto outsidePath = outside.getFullPathName().toStdString();
    cases.push_back ({ outsidePath.c_str(), nullptr });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.storedPath);
        openEditor();
        processor->setPresetPath (c.storedPath);
        editor->optionsMenuItemChosen (savePresetItem);

        auto& overwrite = child (Child::overwritePresetComponent_);
        auto& browser = child (Child::savePresetBrowser_);
        if (c.question != nullptr)
        {
            EXPECT_TRUE (overwrite.isVisible());
            EXPECT_FALSE (browser.isVisible());
            EXPECT_EQ (messageOf (overwrite),
                       "Are you sure you want to overwrite this preset?\n\n\"" + juce::String (c.question) + "\"");
        }
        else
        {
            EXPECT_FALSE (overwrite.isVisible());
            EXPECT_TRUE (browser.isVisible());
            EXPECT_TRUE (folder.isDirectory());
        }
        closeEditor();
    }

    EXPECT_EQ (outside.loadFileAsString(), "before");
    EXPECT_EQ (folder.getChildFile ("../Escape.vqtp").loadFileAsString(), "before");
}

// "Save Preset" on a preset the player made write-protected: said at once, without the question,
// with the way to keep the changes; OK returns to the window and the preset keeps its bytes. The
// mode bits decide, so root meets it too.
TEST_F (PresetBar, SavePresetOnAWriteProtectedPresetSaysSoAtOnce)
{
    struct Row { const char* storedPath; const char* shown; mode_t mode; };
    const Row rows[] = {
        { "Funk.vqtp", "Funk.vqtp", 0444 },
        { "Sub\\Slow.vqtp", "Sub/Slow.vqtp", 0555 },
        { "Sub/Slow.vqtp", "Sub/Slow.vqtp", 0400 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.storedPath);
        const auto file = folders.presetFolder().getChildFile (row.shown);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText ("before"));
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), row.mode), 0);
        openEditor();
        processor->setPresetPath (row.storedPath);
        editor->optionsMenuItemChosen (savePresetItem);

        auto& alert = childAs<VelmorAlertComponent> (Child::alert_);
        EXPECT_TRUE (alert.isVisible());
        EXPECT_EQ (alert.getMessage(), VelmorOverwriteComponent::writeProtectedSaveAsMessageFor (row.shown));
        EXPECT_TRUE (alert.getMessage().contains ("\"Save Preset As...\""));
        EXPECT_EQ (alert.getIconType(), VelmorAlertComponent::warningIcon);
        EXPECT_FALSE (alert.getCancelButton().isVisible());
        EXPECT_FALSE (child (Child::overwritePresetComponent_).isVisible());
        EXPECT_FALSE (child (Child::savePresetBrowser_).isVisible());

        alert.okClicked();
        EXPECT_FALSE (alert.isVisible());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "back at the window";
        EXPECT_EQ (file.loadFileAsString(), "before");
        EXPECT_EQ (processor->getPresetPath(), row.storedPath);
        closeEditor();
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0644), 0);
    }
}

TEST_F (PresetBar, APresetThatCannotBeLoadedSaysWhyAndChangesNothing)
{
    const auto folder = folders.presetFolder();
    folder.createDirectory();

    // a good preset of ours with q at 0.9, the same from another product, and a broken file
    automate ("q", 0.9f);
    const auto good = processor->createPatchXml (true).toString();
    ASSERT_TRUE (folder.getChildFile ("A Good.vqtp").replaceWithText (good));
    ASSERT_TRUE (folder.getChildFile ("B Other.vqtp").replaceWithText (good.replace ("com.velmor.sonovraqt2914", "com.velmor.other")));
    ASSERT_TRUE (folder.getChildFile ("C Broken.vqtp").replaceWithText ("<velmorPatch><Properties"));
    automate ("q", 0.3f);
    processor->setPresetPath ("A Good.vqtp");
    openEditor();
    tick();

    editor->selectNextPreset(); // B: another product's
    auto& alert = child (Child::alert_);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (messageOf (alert), "\"B Other.vqtp\"\ncould not be read: it is not a preset of Sonovra QT2914.");
    EXPECT_EQ (processor->getPresetPath(), "A Good.vqtp");
    EXPECT_FLOAT_EQ (parameter ("q").getValue(), 0.3f);

    dynamic_cast<VelmorAlertComponent&> (alert).hide();
    editor->selectNextPreset(); // C: broken
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (messageOf (alert), "\"C Broken.vqtp\"\ncould not be read: the file is unreadable or not a preset.");
    EXPECT_EQ (processor->getPresetPath(), "A Good.vqtp");
    EXPECT_FLOAT_EQ (parameter ("q").getValue(), 0.3f);
}

TEST_F (PresetBar, AMissingManualIsReportedWithItsPath)
{
    openEditor();
    editor->optionsMenuItemChosen (4);
    auto& alert = child (Child::alert_);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (messageOf (alert), "User manual on: \"" + folders.manual().getFullPathName() + "\" is not available.");
}
} // namespace

TEST_F (PresetBar, PreviousAndNextDoNothingWithNoPresetToStepTo)
{
    folders.presetFolder().createDirectory();
    openEditor();
    tick();
    recorder = std::make_unique<ParameterRecorder> (*processor);

    editor->selectNextPreset();
    editor->selectPreviousPreset();
    EXPECT_FALSE (child (Child::alert_).isVisible()) << messageOf (child (Child::alert_));
    EXPECT_EQ (processor->getPresetPath(), "Init.vqtp");
    EXPECT_EQ (recorder->joined(), "");
    tick();
    EXPECT_EQ (childAs<juce::Label> (Child::presetMenu_).getText(), "Init*");

    // a preset that has come into the folder since is found by the next step
    automate ("q", 0.9f);
    ASSERT_TRUE (folders.presetFolder().getChildFile ("Funk.vqtp").replaceWithText (processor->createPatchXml (true).toString()));
    automate ("q", 0.3f);
    editor->selectNextPreset();
    EXPECT_EQ (processor->getPresetPath(), "Funk.vqtp");
    EXPECT_FLOAT_EQ (parameter ("q").getValue(), 0.9f);
}

namespace
{
// Good presets of ours at these paths below the preset folder, each with its own q.
void writePresets (EditorFixture& f, std::initializer_list<const char*> paths)
{
    float q = 0.1f;
    for (auto* path : paths)
    {
        f.automate ("q", q += 0.1f);
        const auto file = f.folders.presetFolder().getChildFile (path);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (f.processor->createPatchXml (true).toString()));
    }
}

// a preset change, then the ticks that show it and check it again
void settle (EditorFixture& f)
{
    for (int i = 0; i < 4; ++i)
        f.tick();
}
} // namespace

TEST_F (PresetBar, EveryPresetChangeScansThePresetFolderOnce)
{
    writePresets (*this, { "A/1.vqtp", "A/2.vqtp", "3.vqtp" });
    processor->setPresetPath ("3.vqtp");
    openEditor();
    auto& menu = childAs<VelmorPresetMenu> (Child::presetMenu_);
    settle (*this);
    EXPECT_EQ (menu.getScanCount(), 1) << "the window opening";
    EXPECT_EQ (menu.getText(), "3");

    auto& ab = childAs<juce::Button> (Child::abButton_);
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "next", [&] { editor->selectNextPreset(); } },
        { "previous", [&] { editor->selectPreviousPreset(); } },
        // the popup is scanned as it opens, and a choice loads from that list
        { "a choice from the menu", [&] { menu.rebuildMenu(); menu.menuItemChosen (2); } },
        { "the host selects a program", [&] { processor->setCurrentProgram (3); } },
        { "A/B", [&] { ab.setToggleState (! ab.getToggleState(), juce::dontSendNotification); editor->switchAB(); } },
        { "the host sets the state", [&] { juce::MemoryBlock state; processor->getStateInformation (state);
                                           processor->setStateInformation (state.getData(), (int) state.getSize()); } },
    };
    for (const auto& [change, make] : changes)
    {
        const int before = menu.getScanCount();
        make();
        settle (*this);
        EXPECT_EQ (menu.getScanCount() - before, 1) << change;
    }
    EXPECT_FALSE (child (Child::alert_).isVisible()) << messageOf (child (Child::alert_));
}

TEST_F (PresetBar, PreviousAndNextFollowPresetsThatVanishWhileTheWindowIsOpen)
{
    writePresets (*this, { "1.vqtp", "2.vqtp", "3.vqtp", "4.vqtp" });
    processor->setPresetPath ("1.vqtp");
    openEditor();
    settle (*this);
    auto& alert = child (Child::alert_);
    const auto remove = [&] (const char* name) { ASSERT_TRUE (folders.presetFolder().getChildFile (name).deleteFile()); };

    struct Step { const char* gone; bool next; const char* shown; };
    const Step steps[] = {
        { "2.vqtp", true, "3.vqtp" },      // the one after the shown preset: stepped over
        { "3.vqtp", true, "1.vqtp" },      // the shown one: the steps start over, next at the first
        { "1.vqtp", false, "4.vqtp" },     // and previous at the last
        { "4.vqtp", true, "4.vqtp" },      // none left: nothing to step to, nothing reported
    };
    for (const auto& s : steps)
    {
        remove (s.gone);
        s.next ? editor->selectNextPreset() : editor->selectPreviousPreset();
        settle (*this);
        EXPECT_FALSE (alert.isVisible()) << s.gone << ": " << messageOf (alert);
        EXPECT_EQ (processor->getPresetPath(), s.shown) << s.gone;
    }
}
