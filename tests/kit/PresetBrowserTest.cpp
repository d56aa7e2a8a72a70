// The save-preset browser over a real processor, preset menu and files: what a typed name writes
// (or that it writes nothing), the overwrite question, and a failed save.

#include "processor/ProductFolders.h"
#include "kit/VelmorPresetBrowser.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "tests/kit/PresetTestSupport.h"

using namespace PresetTest;

namespace
{
class PresetBrowser : public PresetFolderTest
{
protected:
    PresetBrowser()
    {
        window.setSize (325, 454);
        menu.setRootFolder (ProductFolders::userPresetFolder().getFullPathName());
        menu.setWildcard (VelmorPresetFiles::wildcard);
        menu.setCurrentFile ("Init.vqtp");
        processor.setPresetPath ("Init.vqtp");
        window.addChildComponent (browser);
        browser.setBounds (0, 0, 325, 454);
        browser.setParentModal (false);
        processor.addListener (&hostDisplay);
    }

    ~PresetBrowser() override
    {
        browser.getErrorAlert().hide();
        browser.getOverwriteComponent().hide();
        browser.hide();
        processor.removeListener (&hostDisplay);
    }

    // Shown, the name typed, SAVE's state as the timer sets it.
    void type (const juce::String& name)
    {
        if (! browser.isVisible())
            browser.show();
        browser.getFileNameBox()->setText (name, true);
        browser.timerCallback();
    }

    juce::StringArray filesBelow (const juce::File& folder) const
    {
        juce::StringArray names;
        for (const auto& f : TemporaryHome::entriesBelow (folder))
            names.add (f.getRelativePathFrom (folder));
        names.sort (false);
        return names;
    }

    juce::Component window;
    VelmorPresetMenu menu { "presetMenu_" };
    VelmorPresetBrowser browser { "savePresetBrowser_", "Save", ProductFolders::userPresetFolder(),
                                  VelmorPresetFiles::wildcard, &processor, &menu };
    HostDisplayCounter hostDisplay;
};
} // namespace

TEST_F (PresetBrowser, ATypedNameSavesBelowThePresetFolder)
{
    struct Row { const char* name; juce::String typed; juce::String written; };
    const Row rows[] = {
        { "plain name gets the extension", "Lead", "Lead.vqtp" },
        { "extension not doubled", "Rhythm.vqtp", "Rhythm.vqtp" },
        { "extension compared case-sensitively", "Loud.VQTP", "Loud.VQTP.vqtp" },
        { "new sub-folder, Windows separator", "Bass\\Slow", "Bass/Slow.vqtp" },
        { "new sub-folder, slash", "Keys/Fast", "Keys/Fast.vqtp" },
        { "blanks around the name", "  Quack ", "Quack.vqtp" },
    };
    for (const auto& row : rows)
    {
        browser.getFileBrowser()->setRoot (temporaryHome.presets);
        type (row.typed);
        EXPECT_TRUE (browser.getOkButton()->isEnabled()) << row.name;
        EXPECT_TRUE (browser.getNewFolderButton()->isEnabled()) << row.name;

        const int reportsBefore = hostDisplay.changes;
        click (*browser.getOkButton());
        EXPECT_FALSE (browser.isVisible()) << row.name;
        EXPECT_TRUE (presetFile (row.written).existsAsFile()) << row.name;
        EXPECT_EQ (processor.getPresetPath(), row.written) << row.name;
        EXPECT_EQ (menu.getCurrentFile(), row.written) << row.name;
        EXPECT_EQ (menu.getText(), juce::File (presetFile (row.written)).getFileNameWithoutExtension()) << row.name;
        EXPECT_FALSE (menu.isModified()) << row.name;
        EXPECT_GT (hostDisplay.changes, reportsBefore) << row.name;
    }
}

TEST_F (PresetBrowser, ANameThatLeavesThePresetFolderWritesNothing)
{
    const auto folder = temporaryHome.presets;
    const auto folderPath = folder.getFullPathName();
    const auto outside = temporaryHome.outside();
    // siblings of the preset folder that start with its name
    const auto copy = folder.getSiblingFile ("SonovraQT2914 copy");
    const auto underscore = folder.getSiblingFile ("SonovraQT2914_more");
    copy.createDirectory();
    underscore.createDirectory();
    presetFile ("Sub").createDirectory();

    struct Row { const char* name; juce::File currentFolder; juce::String typed; };
    const Row rows[] = {
        { "sibling folder by ..", folder, "../SonovraQT2914 copy/x" },
        { "sibling folder by ..\\", folder, "..\\SonovraQT2914 copy\\x" },
        { "climbing out of a sub-folder", presetFile ("Sub"), "../../x" },
        { "absolute path elsewhere", folder, outside.getChildFile ("x").getFullPathName() },
        { "absolute path inside (a typed name is relative)", folder, folderPath + "/x" },
        { "a path that merely contains the folder's path", folder, outside.getFullPathName() + folderPath + "/x" },
        { "home folder", folder, "~/x" },
        { "current folder above the preset folder", folder.getParentDirectory(), "x" },
        { "current folder a sibling with a space", copy, "x" },
        { "current folder a sibling with an underscore", underscore, "x" },
    };
    for (const auto& row : rows)
    {
        browser.show();
        browser.getFileBrowser()->setRoot (row.currentFolder);
        type (row.typed);
        EXPECT_FALSE (browser.getOkButton()->isEnabled()) << row.name;
        EXPECT_NEAR (browser.getOkButton()->getAlpha(), 0.5f, 0.01f) << row.name;
        EXPECT_FALSE (browser.getNewFolderButton()->isEnabled()) << row.name;

        // refused again at the moment of saving, whatever the buttons showed
        browser.savePresetFromBrowser();
        browser.okClicked();
        browser.newFolderClicked();
        EXPECT_EQ (browser.getNewFolderComponent()->isVisible(), row.currentFolder == folder || row.currentFolder.isAChildOf (folder))
            << row.name;
        browser.getNewFolderComponent()->hide();
        EXPECT_TRUE (browser.isVisible()) << row.name;
        EXPECT_FALSE (browser.getOverwriteComponent().isVisible()) << row.name;
        EXPECT_FALSE (browser.getErrorAlert().isVisible()) << row.name;
        EXPECT_EQ (processor.getPresetPath(), "Init.vqtp") << row.name;
        browser.hide();
    }
    EXPECT_EQ (filesBelow (folder).joinIntoString (","), "Sub");
    EXPECT_TRUE (filesBelow (outside).isEmpty());
    EXPECT_TRUE (filesBelow (copy).isEmpty());
    EXPECT_TRUE (filesBelow (underscore).isEmpty());
    copy.deleteRecursively();
    underscore.deleteRecursively();
}

TEST_F (PresetBrowser, SaveIsOfferedOnlyForANameInsideAndOnReturnToTheFolder)
{
    presetFile ("Bass").createDirectory();
    browser.show();

    type ({});
    EXPECT_FALSE (browser.getOkButton()->isEnabled()) << "an empty name";
    EXPECT_TRUE (browser.getNewFolderButton()->isEnabled());

    type ("Bass");
    EXPECT_FALSE (browser.getOkButton()->isEnabled()) << "a folder's name";

    browser.getFileBrowser()->goUp();
    type ("Lead");
    EXPECT_FALSE (browser.getOkButton()->isEnabled()) << "above the preset folder";
    EXPECT_FALSE (browser.getNewFolderButton()->isEnabled());

    browser.getFileBrowser()->setRoot (presetFile ("Bass"));
    type ("Lead");
    EXPECT_TRUE (browser.getOkButton()->isEnabled()) << "back inside, in a sub-folder";
    EXPECT_TRUE (browser.getNewFolderButton()->isEnabled());
}

TEST_F (PresetBrowser, AnExistingPresetIsOverwrittenOnlyAfterTheQuestion)
{
    ASSERT_TRUE (menu.savePreset (&processor, "Funk/Lead.vqtp"));
    const auto file = presetFile ("Funk/Lead.vqtp");
    const auto oldBytes = bytesOf (file);
    processor.setParameterNotifyingHost (5, 0.77f);
    processor.setPresetPath ("Init.vqtp");

    browser.show();
    browser.getFileBrowser()->setRoot (presetFile ("Funk"));
    type ("Lead");
    click (*browser.getOkButton());

    auto& question = browser.getOverwriteComponent();
    ASSERT_TRUE (question.isVisible());
    EXPECT_EQ (question.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Funk/Lead.vqtp\"");
    EXPECT_EQ (question.getBounds(), juce::Rectangle<int> (0, 0, 325, 454));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &question);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (bytesOf (file), oldBytes);

    // CANCEL: nothing written, the browser modal again with the typed name
    click (question.getCancelButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browser);
    EXPECT_EQ (browser.getFileNameBox()->getText(), "Lead");
    EXPECT_EQ (bytesOf (file), oldBytes);
    EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");

    // OK: the file replaced, its path stored, both closed
    click (*browser.getOkButton());
    ASSERT_TRUE (question.isVisible());
    click (question.getOkButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_NE (bytesOf (file), oldBytes);
    EXPECT_EQ (processor.getPresetPath(), "Funk/Lead.vqtp");
    EXPECT_EQ (menu.getText(), "Lead");
}

TEST_F (PresetBrowser, AFailedSaveShowsTheErrorKeepsTheBrowserAndStoresNothing)
{
    // a folder where the preset file would go
    presetFile ("Broken.vqtp").createDirectory();
    const int reportsBefore = hostDisplay.changes;

    type ("Broken");
    ASSERT_TRUE (browser.getOkButton()->isEnabled());
    click (*browser.getOkButton());

    auto& error = browser.getErrorAlert();
    EXPECT_TRUE (error.isVisible());
    EXPECT_EQ (error.getIconType(), 4);
    EXPECT_EQ (error.getMessage(), VelmorOverwriteComponent::saveFailedMessageFor ("Broken.vqtp"));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &error);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");
    EXPECT_EQ (menu.getText(), "Init*");
    EXPECT_GT (hostDisplay.changes, reportsBefore) << "SAVE tells the host whatever happened";

    click (error.getOkButton());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browser);
    EXPECT_EQ (browser.getFileNameBox()->getText(), "Broken");
}

TEST_F (PresetBrowser, WithoutProcessorOrMenuSaveDoesNothing)
{
    VelmorPresetBrowser bare ("savePresetBrowser_", "Save", temporaryHome.presets, "*.vqtp", nullptr, nullptr);
    window.addChildComponent (bare);
    bare.show();
    bare.getFileNameBox()->setText ("Lead", true);
    bare.timerCallback();
    click (*bare.getOkButton());
    EXPECT_TRUE (bare.isVisible());
    EXPECT_FALSE (presetFile ("Lead.vqtp").exists());
    bare.hide();
}

TEST_F (PresetBrowser, ItOpensInThePresetFolderWhenLeftOutsideOrBuiltBeforeTheFolderExisted)
{
    // built while the preset folder did not exist yet (a new user), shown once it does
    temporaryHome.presets.deleteRecursively();
    VelmorPresetBrowser early ("savePresetBrowser_", "Save", ProductFolders::userPresetFolder(),
                               VelmorPresetFiles::wildcard, &processor, &menu);
    window.addChildComponent (early);
    temporaryHome.presets.createDirectory();
    early.show();
    EXPECT_EQ (early.getFileBrowser()->getRoot(), temporaryHome.presets);
    early.getFileNameBox()->setText ("Lead", true);
    early.timerCallback();
    EXPECT_TRUE (early.getOkButton()->isEnabled());
    early.hide();

    // left above the preset folder: back in it; left in a sub-folder: still there
    presetFile ("Sub").createDirectory();
    struct Row { juce::File leftIn; juce::File opensIn; };
    const Row rows[] = {
        { temporaryHome.presets.getParentDirectory(), temporaryHome.presets },
        { presetFile ("Sub"), presetFile ("Sub") },
    };
    for (const auto& row : rows)
    {
        browser.show();
        browser.getFileBrowser()->setRoot (row.leftIn);
        click (*browser.getCancelButton());
        browser.show();
        EXPECT_EQ (browser.getFileBrowser()->getRoot(), row.opensIn) << row.leftIn.getFullPathName();
        browser.hide();
    }
}
