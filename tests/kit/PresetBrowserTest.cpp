// The save-preset browser over a real processor, preset menu and files: what a typed name writes
// (or why it writes nothing), Return, linked folders, the overwrite question, and a failed save.

#include "processor/ProductFolders.h"
#include "kit/VelmorPresetBrowser.h"
#include "kit/VelmorPresetFiles.h"
#include "kit/VelmorPresetMenu.h"
#include "kit/VelmorOverwriteComponent.h"
#include "tests/kit/PresetTestSupport.h"

#include <functional>

using namespace PresetTest;

namespace
{
// Fixture: a hidden 325 by 454 window holds the save browser. The browser is wired to the base
// fixture's processor and to a preset menu rooted at the user preset folder. A counter tallies
// what the processor reports for the host's display.
class PresetBrowser : public PresetFolderTest
{
protected:
    // The menu gets its root, wildcard and current file before the browser is added. The processor
    // starts at Init.vqtp, so every refused or failed save can be checked by that path staying
    // unchanged.
    PresetBrowser()
    {
        // The window matches the browser's bounds, and the overwrite question is later expected to
        // fill exactly this rectangle, (0, 0, 325, 454).
        window.setSize (325, 454);
        menu.setRootFolder (ProductFolders::userPresetFolder().getFullPathName());
        menu.setWildcard (VelmorPresetFiles::wildcard);
        menu.setCurrentFile ("Init.vqtp");
        processor.setPresetPath ("Init.vqtp");
        window.addChildComponent (browser);
        browser.setBounds (0, 0, 325, 454);
        browser.setParentModal (false);
        // Registering the counter lets each test compare hostDisplay.changes before and after
        // SAVE. The destructor removes it again before the counter member is destroyed.
        processor.addListener (&hostDisplay);
    }

    ~PresetBrowser() override
    {
        // The alerts and the overwrite question are hidden before the browser itself. That way no
        // modal component from one test outlives it into the next.
        browser.getErrorAlert().hide();
        browser.getOverwriteComponent().hide();
        browser.hide();
        processor.removeListener (&hostDisplay);
    }

    // Shown, the name typed, SAVE's state as the timer sets it.
    void type (const juce::String& name)
    {
        // The browser is shown only when hidden, because showing can move it back to the preset
        // folder. saveIn and the row loops first set a folder and then rely on type keeping it.
        if (! browser.isVisible())
            browser.show();
        // Passing true sends the change message, as real typing would.
        browser.getFileNameBox()->setText (name, true);
        // The timer tick is called directly rather than awaited, so SAVE's enabled state already
        // reflects the new name when the caller checks it.
        browser.timerCallback();
    }

    // Funk/Lead.vqtp saved, then a setting unlike it, the program naming no preset.
    juce::File existingPreset()
    {
        // The file is saved through the menu, not the browser. Parameter 5 is then changed so the
        // processor no longer matches the file, which lets an overwrite be seen as changed bytes.
        EXPECT_TRUE (menu.savePreset (&processor, "Funk/Lead.vqtp"));
        processor.setParameterNotifyingHost (5, 0.77f);
        // The path is reset so that a later check of getPresetPath shows whether a browser save
        // stored Funk/Lead.vqtp.
        processor.setPresetPath ("Init.vqtp");
        return presetFile ("Funk/Lead.vqtp");
    }

    // SAVE on a name typed in a folder
    void saveIn (const juce::File& folder, const juce::String& name)
    {
        // The browser is shown before the root is set, because showing may pick its own folder.
        // Setting the root afterwards makes the chosen folder stick.
        browser.show();
        browser.getFileBrowser()->setRoot (folder);
        type (name);
        click (*browser.getOkButton());
    }

    // Lists every entry at any depth below the folder as a relative path, sorted case-sensitively.
    // Before-and-after comparisons therefore catch any file or folder a refused save might have
    // written.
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
    // The browser is built on the same folder and wildcard as the menu, and is given the processor
    // and the menu. A later test builds one with both pointers null.
    VelmorPresetBrowser browser { "savePresetBrowser_", "Save", ProductFolders::userPresetFolder(),
                                  VelmorPresetFiles::wildcard, &processor, &menu };
    HostDisplayCounter hostDisplay;
};
} // namespace

TEST_F (PresetBrowser, ATypedNameSavesBelowThePresetFolder)
{
    // Each row pairs a typed name with the relative file expected below the preset folder. For
    // example, "Loud.VQTP" is not seen as having the extension, so ".vqtp" is appended and the
    // result is Loud.VQTP.vqtp.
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
        // The root is reset for every row because a successful save hides the browser. Each typed
        // name should then be relative to the preset folder, wherever the previous save left it.
        browser.getFileBrowser()->setRoot (temporaryHome.presets);
        type (row.typed);
        EXPECT_TRUE (browser.getOkButton()->isEnabled()) << row.name;
        EXPECT_TRUE (browser.getNewFolderButton()->isEnabled()) << row.name;

        // The count is taken just before the click, so the later EXPECT_GT proves that this
        // particular save was reported to the host.
        const int reportsBefore = hostDisplay.changes;
        click (*browser.getOkButton());
        EXPECT_FALSE (browser.isVisible()) << row.name;
        EXPECT_TRUE (presetFile (row.written).existsAsFile()) << row.name;
        EXPECT_EQ (processor.getPresetPath(), row.written) << row.name;
        EXPECT_EQ (menu.getCurrentFile(), row.written) << row.name;
        // The menu is expected to show the bare file name: Bass/Slow.vqtp shows as "Slow".
        EXPECT_EQ (menu.getText(), juce::File (presetFile (row.written)).getFileNameWithoutExtension()) << row.name;
        // Not modified means the menu sees the processor's state as matching the file just written
        // and named.
        EXPECT_FALSE (menu.isModified()) << row.name;
        EXPECT_GT (hostDisplay.changes, reportsBefore) << row.name;
    }
}

// Every row must leave SAVE and New Folder disabled, must not save when its entry points are
// called directly, and must write nothing anywhere.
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
    // Sub lets "../../x" start inside the preset folder and climb above it. It is also the only
    // entry expected below the folder at the end.
    presetFile ("Sub").createDirectory();

    struct Row { const char* name; juce::File currentFolder; juce::String typed; };
    // The row "absolute path inside" is refused even though its path points into the folder,
    // because a typed name only counts as relative to the current folder.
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
        // Half alpha is the visible sign of the disabled state, checked alongside isEnabled.
        EXPECT_NEAR (browser.getOkButton()->getAlpha(), 0.5f, 0.01f) << row.name;
        EXPECT_FALSE (browser.getNewFolderButton()->isEnabled()) << row.name;

        // refused again at the moment of saving, whatever the buttons showed
        browser.savePresetFromBrowser();
        browser.okClicked();
        browser.newFolderClicked();
        // The New Folder panel opens only when the current folder is the preset folder or below
        // it; the typed name plays no part. The rows whose folder is the parent or a sibling
        // expect it hidden, and the rows in the folder or in Sub expect it shown.
        EXPECT_EQ (browser.getNewFolderComponent()->isVisible(), row.currentFolder == folder || row.currentFolder.isAChildOf (folder))
            << row.name;
        // The panel is hidden here so that the next row starts without it.
        browser.getNewFolderComponent()->hide();
        EXPECT_TRUE (browser.isVisible()) << row.name;
        EXPECT_FALSE (browser.getOverwriteComponent().isVisible()) << row.name;
        EXPECT_FALSE (browser.getErrorAlert().isVisible()) << row.name;
        EXPECT_EQ (processor.getPresetPath(), "Init.vqtp") << row.name;
        browser.hide();
    }
    // The only entry left below the preset folder is the Sub folder the test made itself.
    EXPECT_EQ (filesBelow (folder).joinIntoString (","), "Sub");
    EXPECT_TRUE (filesBelow (outside).isEmpty());
    EXPECT_TRUE (filesBelow (copy).isEmpty());
    EXPECT_TRUE (filesBelow (underscore).isEmpty());
    copy.deleteRecursively();
    underscore.deleteRecursively();
}

// An empty name disables SAVE, yet New Folder stays enabled, because that button depends only on
// the current folder.
TEST_F (PresetBrowser, SaveIsOfferedOnlyForANameInsideAndOnReturnToTheFolder)
{
    presetFile ("Bass").createDirectory();
    browser.show();

    type ({});
    EXPECT_FALSE (browser.getOkButton()->isEnabled()) << "an empty name";
    EXPECT_TRUE (browser.getNewFolderButton()->isEnabled());

    type ("Bass");
    // A name equal to an existing folder still saves, as Bass.vqtp next to the folder.
    EXPECT_TRUE (browser.getOkButton()->isEnabled()) << "a folder's name: saved beside the folder";

    // goUp leaves the preset folder for its parent, which is outside, so both buttons turn off
    // until setRoot brings the browser back below the folder.
    browser.getFileBrowser()->goUp();
    type ("Lead");
    EXPECT_FALSE (browser.getOkButton()->isEnabled()) << "above the preset folder";
    EXPECT_FALSE (browser.getNewFolderButton()->isEnabled());

    browser.getFileBrowser()->setRoot (presetFile ("Bass"));
    type ("Lead");
    EXPECT_TRUE (browser.getOkButton()->isEnabled()) << "back inside, in a sub-folder";
    EXPECT_TRUE (browser.getNewFolderButton()->isEnabled());
}

TEST_F (PresetBrowser, WhatATypedNameSavesOrWhyNot)
{
    presetFile ("Bass").createDirectory();
    // Keys.vqtp is made a folder, so typing "Keys" targets a path already taken by a folder. That
    // row expects the folderInTheWay message instead of a save.
    presetFile ("Keys.vqtp").createDirectory();
    // Repeats one three-byte UTF-8 character n times. With ".vqtp" added, n = 82 gives 246 + 5 =
    // 251 bytes and n = 84 gives 252 + 5 = 257 bytes.
    const auto cjk = [] (int n) { return juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe9\x9f\xb3"), n); };

    // saved: the preset file written; message: SAVE offered, and it says this; neither: SAVE
    // withheld and nothing happens
    struct Row { const char* name; juce::String typed; juce::String saved; juce::String message; };
    const Row rows[] = {
        { "separator: a new sub-folder", "Lead/Solo", "Lead/Solo.vqtp", {} },
        { "separator of Windows", "Lead\\Rhythm", "Lead/Rhythm.vqtp", {} },
        { "into a sub-folder that exists", "Bass/Slow", "Bass/Slow.vqtp", {} },
        { "a sub-folder's name: beside the folder", "Bass", "Bass.vqtp", {} },
        { "characters Windows forbids are dropped", "Funk: bright?", "Funk bright.vqtp", {} },
        { "every one of them", "a*b?c\"d<e>f|g:h", "abcdefgh.vqtp", {} },
        { "control characters are dropped", juce::String ("Tab") + juce::juce_wchar (9) + "Name", "TabName.vqtp", {} },
        { "leading dots would hide it", "..Hidden", "Hidden.vqtp", {} },
        { "dots and blanks at the end", "Quack. .", "Quack.vqtp", {} },
        { "a name like a device's, but longer", "CONsole", "CONsole.vqtp", {} },
        { "the longest CJK name that fits (251 bytes)", cjk (82), cjk (82) + ".vqtp", {} },
        { "nothing legal left", "?*?", {}, {} },
        { "climbing out", "../x", {}, {} },
        { "a name Windows keeps for a device", "CON", {}, VelmorPresetBrowser::reservedNameMessageFor ("CON") },
        { "any letter case, any extension", "nul.vqtp", {}, VelmorPresetBrowser::reservedNameMessageFor ("nul") },
        { "as a folder", "com1/Lead", {}, VelmorPresetBrowser::reservedNameMessageFor ("com1") },
        { "one character too long (257 bytes)", cjk (84), {}, VelmorPresetBrowser::nameTooLongMessage() },
        { "a folder too long", juce::String::repeatedString ("f", 256) + "/Lead", {}, VelmorPresetBrowser::nameTooLongMessage() },
        { "a folder where the file would go", "Keys", {}, VelmorPresetBrowser::folderInTheWayMessageFor ("Keys.vqtp") },
    };

    for (const auto& row : rows)
    {
        const auto before = filesBelow (temporaryHome.presets);
        browser.getFileBrowser()->setRoot (temporaryHome.presets);
        type (row.typed);
        // SAVE is expected to be enabled when the row either writes a file or shows a message.
        // Only rows with neither, such as "?*?" and "../x", expect it disabled.
        const bool offered = row.saved.isNotEmpty() || row.message.isNotEmpty();
        EXPECT_EQ (browser.getOkButton()->isEnabled(), offered) << row.name;

        // The click happens in every row, so withheld rows also prove that clicking the disabled
        // button neither saves nor shows an alert.
        click (*browser.getOkButton());
        auto& alert = browser.getErrorAlert();
        if (row.saved.isNotEmpty())
        {
            EXPECT_FALSE (browser.isVisible()) << row.name;
            EXPECT_TRUE (presetFile (row.saved).existsAsFile()) << row.name;
            EXPECT_EQ (processor.getPresetPath(), row.saved) << row.name;
            EXPECT_FALSE (menu.isModified()) << row.name << ": the menu finds what was saved";
            continue;
        }

        EXPECT_TRUE (browser.isVisible()) << row.name;
        EXPECT_EQ (alert.isVisible(), row.message.isNotEmpty()) << row.name;
        if (alert.isVisible())
        {
            EXPECT_EQ (alert.getMessage(), row.message) << row.name;
            // Name-rule alerts expect icon type 1, while save failures later in the file expect 4.
            EXPECT_EQ (alert.getIconType(), 1) << row.name;
            click (alert.getOkButton());
            // After the alert's OK the typed text is still in the box, so the player can correct
            // it rather than type it again.
            EXPECT_EQ (browser.getFileNameBox()->getText(), row.typed) << row.name << ": the name stays to be corrected";
        }
        // Comparing the full listing before and after shows that neither a partial folder nor a
        // file was created.
        EXPECT_EQ (filesBelow (temporaryHome.presets), before) << row.name << ": nothing written";
        browser.hide();
    }
}

TEST_F (PresetBrowser, ReturnNeverStrandsTheBrowser)
{
    presetFile ("Bass").createDirectory();
    // Takes the first Button child of the file browser as its way-up button, or null if there is
    // none.
    const auto upButton = [this]
    {
        for (auto* child : browser.getFileBrowser()->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                return button;
        return (juce::Button*) nullptr;
    };
    const auto pressReturn = [this]
    {
        browser.getFileNameBox()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // the key arrives as a message, and the click it may make as another
        drainMessages();
        drainMessages();
    };

    // a name with a separator saves there, creating the folder, as SAVE does
    type ("New/Lead");
    pressReturn();
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (presetFile ("New/Lead.vqtp").existsAsFile());

    // the next opening is in a folder that exists, and the way up is open
    browser.show();
    EXPECT_TRUE (browser.getFileBrowser()->getRoot().isDirectory());
    ASSERT_NE (upButton(), nullptr);
    EXPECT_TRUE (upButton()->isEnabled());

    // a folder that exists: Return goes into it, with the name box emptied
    browser.getFileBrowser()->setRoot (temporaryHome.presets);
    type ("Bass");
    pressReturn();
    EXPECT_TRUE (browser.isVisible());
    // Return on the name of an existing folder enters it instead of saving. SAVE on the same name
    // writes Bass.vqtp beside the folder.
    EXPECT_EQ (browser.getFileBrowser()->getRoot(), presetFile ("Bass"));
    EXPECT_EQ (browser.getFileNameBox()->getText(), "");
    EXPECT_TRUE (upButton()->isEnabled());

    // deeper folders that do not exist: made by the save
    type ("Gone/Deeper/X");
    // The name is relative to the Bass folder entered above, so the save must create Gone and
    // Deeper below it to write Bass/Gone/Deeper/X.vqtp.
    pressReturn();
    EXPECT_TRUE (presetFile ("Bass/Gone/Deeper/X.vqtp").existsAsFile());

    // the current folder deleted behind the browser's back: it moves up to one that exists
    browser.show();
    browser.getFileBrowser()->setRoot (presetFile ("Bass/Gone/Deeper"));
    // Deleting Gone also removes Deeper, the current root. The next tick must climb two levels to
    // Bass, the nearest folder that still exists.
    ASSERT_TRUE (presetFile ("Bass/Gone").deleteRecursively());
    browser.timerCallback();
    EXPECT_EQ (browser.getFileBrowser()->getRoot(), presetFile ("Bass"));
    EXPECT_TRUE (upButton()->isEnabled());
}

TEST_F (PresetBrowser, AReturnRightAfterTheLastLetterSaves)
{
    // typed as a player types, Return before the timer's next tick and before anything posted
    // meanwhile has run
    browser.show();
    // No timerCallback is called here, so SAVE's enabled state is never refreshed. Return has to
    // judge the name as it stands.
    auto* nameBox = browser.getFileNameBox();
    // Each letter is sent as its own key code and text character, with no modifiers.
    for (auto c : juce::String ("Lead"))
        nameBox->keyPressed (juce::KeyPress (c, 0, c));
    nameBox->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drainMessages();
    drainMessages();
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (presetFile ("Lead.vqtp").existsAsFile());
}

TEST_F (PresetBrowser, ALinkedFolderIsSavedIntoOnlyWhereTheMenuListsIt)
{
    const auto outside = temporaryHome.outside();
    // Linked points to a folder outside the preset folder. Loop has the target ".", which resolves
    // to the preset folder itself, so going through it loops.
    ASSERT_TRUE (makeLink (presetFile ("Linked"), outside.getFullPathName()));
    ASSERT_TRUE (makeLink (presetFile ("Loop"), "."));

    // through the user's link to a folder elsewhere: saved there, and the menu lists it
    type ("Linked/Lead");
    click (*browser.getOkButton());
    EXPECT_TRUE (outside.getChildFile ("Lead.vqtp").existsAsFile());
    // The stored path uses the link's name inside the preset folder, not the outside folder's real
    // path.
    EXPECT_EQ (processor.getPresetPath(), "Linked/Lead.vqtp");
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_FALSE (menu.isModified());

    // through a link that loops back: the menu would not list it there, so nothing is saved
    for (const auto& [folder, typed] : { std::pair { temporaryHome.presets, juce::String ("Loop/Lead2") },
                                         std::pair { presetFile ("Loop"), juce::String ("Lead2") } })
    {
        browser.show();
        browser.getFileBrowser()->setRoot (folder);
        type (typed);
        EXPECT_FALSE (browser.getOkButton()->isEnabled()) << typed;
        click (*browser.getOkButton());
        browser.savePresetFromBrowser();
        // Both ways would resolve to Lead2.vqtp in the preset folder itself. Its absence shows
        // that neither the button nor the direct call wrote through the loop.
        EXPECT_FALSE (presetFile ("Lead2.vqtp").exists()) << typed;
        browser.hide();
    }
}

TEST_F (PresetBrowser, AnExistingPresetIsOverwrittenOnlyAfterTheQuestion)
{
    const auto file = existingPreset();
    const auto oldBytes = bytesOf (file);
    saveIn (presetFile ("Funk"), "Lead");

    auto& question = browser.getOverwriteComponent();
    ASSERT_TRUE (question.isVisible());
    // The question quotes the path relative to the preset folder, after two blank lines.
    EXPECT_EQ (question.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Funk/Lead.vqtp\"");
    EXPECT_EQ (question.getBounds(), juce::Rectangle<int> (0, 0, 325, 454));
    // The question takes the modal focus while the browser stays visible beneath it.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &question);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (bytesOf (file), oldBytes);

    // CANCEL: nothing written, the browser modal again with the typed name
    click (question.getCancelButton());
    EXPECT_FALSE (question.isVisible());
    // CANCEL hands the modal state back to the browser rather than closing it.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browser);
    EXPECT_EQ (browser.getFileNameBox()->getText(), "Lead");
    EXPECT_EQ (bytesOf (file), oldBytes);
    EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");

    // OK: the file replaced (keeping the permissions the user gave it), its path stored, both
    // closed
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);
    // A second SAVE on the still-typed name asks the same question again before the test accepts
    // it.
    click (*browser.getOkButton());
    ASSERT_TRUE (question.isVisible());
    click (question.getOkButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_NE (bytesOf (file), oldBytes);
    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The 07777 mask drops the file-type bits from st_mode and keeps only the permission and
    // special bits.
    EXPECT_EQ (info.st_mode & 07777, 0600u);
    EXPECT_EQ (processor.getPresetPath(), "Funk/Lead.vqtp");
    EXPECT_EQ (menu.getText(), "Lead");
}

// The question's OK, and then the save fails (the preset made write-protected, or a folder put in
// its place, after SAVE): the alert's OK returns to the browser with the typed name, where another
// name can be tried, never to the same question.
TEST_F (PresetBrowser, AFailedSaveAfterTheQuestionReturnsToTheBrowserWithTheName)
{
    const auto file = existingPreset();
    const auto path = file.getFullPathName();
    // Each row breaks the target after the question has appeared and before its OK is clicked, so
    // the checks made at SAVE have already passed. The folder row comes last because its mend
    // deletes the preset for good.
    struct Row { const char* name; std::function<void()> breakIt, mendIt; juce::String message; };
    const Row rows[] = {
        { "write-protected after SAVE", [&] { ::chmod (path.toRawUTF8(), 0444); }, [&] { ::chmod (path.toRawUTF8(), 0644); },
          VelmorOverwriteComponent::writeProtectedMessageFor ("Funk/Lead.vqtp") },
        { "a folder in its place", [&] { file.deleteFile(); file.createDirectory(); }, [&] { file.deleteRecursively(); },
          VelmorOverwriteComponent::saveFailedMessageFor ("Funk/Lead.vqtp") },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto oldBytes = bytesOf (file);
        saveIn (presetFile ("Funk"), "Lead");
        auto& question = browser.getOverwriteComponent();
        ASSERT_TRUE (question.isVisible());
        row.breakIt();
        click (question.getOkButton());

        // The error shown here is expected on the question's own alert, not on the browser's.
        auto& error = question.getErrorAlert();
        EXPECT_TRUE (error.isVisible());
        EXPECT_EQ (error.getMessage(), row.message);
        click (error.getOkButton());
        EXPECT_FALSE (question.isVisible()) << "back at the question";
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browser);
        EXPECT_EQ (browser.getFileNameBox()->getText(), "Lead");
        // The write-protected row still has a file, which must keep its old bytes. The folder row
        // leaves a directory, which must stay as it is.
        if (file.existsAsFile())
            EXPECT_EQ (bytesOf (file), oldBytes);
        else
            EXPECT_TRUE (file.isDirectory()) << "the folder put there stays";
        EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");
        browser.hide();
        // Mending after hiding restores 0644 for the first row, so the second row's save reaches
        // the question again.
        row.mendIt();
    }
}

TEST_F (PresetBrowser, AFailedSaveShowsTheErrorKeepsTheBrowserAndStoresNothing)
{
    // a file where the preset's folder would go
    writePresetText ("Stand", "not a folder");
    const int reportsBefore = hostDisplay.changes;

    type ("Stand/Broken");
    // The name passes every rule, so SAVE is offered; the failure only appears when the folder
    // Stand cannot be made.
    ASSERT_TRUE (browser.getOkButton()->isEnabled());
    click (*browser.getOkButton());

    auto& error = browser.getErrorAlert();
    EXPECT_TRUE (error.isVisible());
    EXPECT_EQ (error.getIconType(), 4);
    EXPECT_EQ (error.getMessage(), VelmorOverwriteComponent::saveFailedMessageFor ("Stand/Broken.vqtp"));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &error);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");
    // The menu still names Init, with its trailing asterisk, and is not moved to the name that
    // failed.
    EXPECT_EQ (menu.getText(), "Init*");
    EXPECT_GT (hostDisplay.changes, reportsBefore) << "SAVE tells the host whatever happened";

    click (error.getOkButton());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browser);
    EXPECT_EQ (browser.getFileNameBox()->getText(), "Stand/Broken");
}

// A preset the player made read-only stays as it is, whatever the folder allows (and root may
// write anything): SAVE says why instead of asking to overwrite it.
TEST_F (PresetBrowser, AWriteProtectedPresetIsRefusedWithAWord)
{
    // None of these modes has a write bit.
    for (const auto mode : { 0444, 0555, 0400 })
    {
        SCOPED_TRACE (mode);
        // The preset is made again for each mode. That works because the previous pass restored
        // 0644 at its end.
        const auto file = existingPreset();
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
        const auto oldBytes = bytesOf (file);
        saveIn (presetFile ("Funk"), "Lead");

        auto& error = browser.getErrorAlert();
        EXPECT_TRUE (error.isVisible());
        EXPECT_FALSE (browser.getOverwriteComponent().isVisible());
        EXPECT_EQ (error.getMessage(), VelmorOverwriteComponent::writeProtectedMessageFor ("Funk/Lead.vqtp"));
        click (error.getOkButton());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &browser);
        EXPECT_EQ (browser.getFileNameBox()->getText(), "Lead");

        // nor does the menu's own save replace it
        EXPECT_FALSE (menu.savePreset (&processor, "Funk/Lead.vqtp"));
        EXPECT_EQ (bytesOf (file), oldBytes);
        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 07777, (mode_t) mode);
        EXPECT_EQ (processor.getPresetPath(), "Init.vqtp");
        browser.hide();
        // Write permission is restored so that the next mode's existingPreset, and the fixture's
        // cleanup, can write or remove the file.
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0644), 0);
    }
}

// No preset folder, and none to be made: the browser says so with the path, and closes with it.
TEST_F (PresetBrowser, WithoutAPresetFolderSaveAsSaysWhy)
{
    const auto documents = temporaryHome.home.getChildFile ("Documents");
    struct Row { const char* name; juce::File standIn; };
    // Each row puts a plain file at a different level of the preset folder's path, so the folder
    // cannot be created.
    const Row rows[] = {
        { "Documents is a file", documents },
        { "the vendor's folder is a file", documents.getChildFile ("Velmor") },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Deleting Documents removes the previous row's blocking file along with the preset folder
        // below it.
        ASSERT_TRUE (documents.deleteRecursively());
        // The parent is created first so replaceWithText has somewhere to write. For the first row
        // that parent is the home folder.
        row.standIn.getParentDirectory().createDirectory();
        ASSERT_TRUE (row.standIn.replaceWithText ("not a folder"));

        browser.show();
        auto& error = browser.getErrorAlert();
        ASSERT_TRUE (error.isVisible());
        EXPECT_EQ (error.getIconType(), 4);
        // The expected message gives the preset folder's path and then the path of the file that
        // blocks it, each in quotes.
        EXPECT_EQ (error.getMessage(), "Couldn't make the preset folder!\n\n\"" + temporaryHome.presets.getFullPathName()
                                           + "\"\n\n\"" + row.standIn.getFullPathName() + "\" is a file, not a folder.");
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &error);

        click (error.getOkButton());
        EXPECT_FALSE (error.isVisible());
        EXPECT_FALSE (browser.isVisible());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
    // The preset folder is rebuilt so the fixture's teardown and later tests find it.
    ASSERT_TRUE (documents.deleteRecursively());
    temporaryHome.presets.createDirectory();
}

TEST_F (PresetBrowser, WithoutProcessorOrMenuSaveDoesNothing)
{
    // This browser is built with no processor and no menu. SAVE is still clicked, and must neither
    // close the browser nor write a file.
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
    // leftIn is the folder the browser is cancelled in, and opensIn is the one expected at the
    // next show.
    struct Row { juce::File leftIn; juce::File opensIn; };
    const Row rows[] = {
        { temporaryHome.presets.getParentDirectory(), temporaryHome.presets },
        { presetFile ("Sub"), presetFile ("Sub") },
    };
    for (const auto& row : rows)
    {
        browser.show();
        browser.getFileBrowser()->setRoot (row.leftIn);
        // Cancelling from above the preset folder sends the next show back to the folder, while a
        // sub-folder is kept.
        click (*browser.getCancelButton());
        browser.show();
        EXPECT_EQ (browser.getFileBrowser()->getRoot(), row.opensIn) << row.leftIn.getFullPathName();
        browser.hide();
    }
}
