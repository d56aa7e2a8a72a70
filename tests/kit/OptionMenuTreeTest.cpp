// The folder-tree menu on real folders: menu order, ids, stepping, the current file, notifying,
// hidden files, links to folders (followed, loops not), and a scan that neither runs away on a
// deep or huge tree nor hides presets behind other files or behind a huge linked tree, and says
// when it cut the list.

#include "kit/VelmorOptionMenuTree.h"
#include "tests/kit/PresetTestSupport.h"

#include <fcntl.h>
#include <limits>

using namespace PresetTest;

namespace
{
// One line per menu entry, depth first: "A/", "  x.vqtp #1", ...; ticked items end in " *".
juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
        {
            lines.add (indent + item.text + "/");
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
        {
            lines.add (indent + item.text + " #" + juce::String (item.itemID) + (item.isTicked ? " *" : ""));
        }
    }
    return lines;
}

struct ChangeCounter : juce::Label::Listener
{
    void labelTextChanged (juce::Label*) override { ++changes; }
    int changes = 0;
};

class OptionMenuTree : public PresetFolderTest
{
protected:
    OptionMenuTree()
    {
        menu.setRootFolder (temporaryHome.presets.getFullPathName());
        menu.setWildcard ("*.vqtp");
        menu.addListener (&counter);
    }

    ~OptionMenuTree() override { menu.removeListener (&counter); }

    void makeFiles (std::initializer_list<const char*> paths)
    {
        for (auto* p : paths)
            writePresetText (p, "<velmorPatch/>");
    }

    VelmorOptionMenuTree menu { "presetMenu_" };
    ChangeCounter counter;
};
} // namespace

TEST_F (OptionMenuTree, SubFoldersFirstThenFilesInNaturalOrderIdsDepthFirst)
{
    makeFiles ({ "10.vqtp", "9.vqtp", "b/z.vqtp", "A/2.vqtp", "A/Deep/1.vqtp", "a2.vqtp", "B1.vqtp" });
    writePresetText ("x.txt", "not a preset");
    writePresetText ("Upper.VQTP", "wrong case of the extension: another file here");
    presetFile ("Empty").createDirectory();

    menu.rebuildMenu();
    const juce::StringArray expected {
        "A/",
        "  Deep/",
        "    1.vqtp #1",
        "  2.vqtp #2",
        "b/",
        "  z.vqtp #3",
        "Empty/",
        "9.vqtp #4",
        "10.vqtp #5",
        "a2.vqtp #6",
        "B1.vqtp #7",
    };
    EXPECT_EQ (describe (menu.getRootMenu()).joinIntoString ("\n"), expected.joinIntoString ("\n"));
    EXPECT_EQ (menu.getNextItemId(), 8);
    EXPECT_EQ (menu.getItemName (3), "9");
    EXPECT_EQ (menu.getItemPath (0), presetFile ("A/Deep/1.vqtp").getFullPathName());
    EXPECT_EQ (menu.getItemPath (7), juce::String());
}

TEST_F (OptionMenuTree, NextAndPreviousWrapAndNeverNotify)
{
    makeFiles ({ "A/1.vqtp", "A/2.vqtp", "3.vqtp" });
    menu.setCurrentFile ("3.vqtp");
    ASSERT_EQ (menu.getCurrentIndex(), 3);

    struct Step { bool next; int id; const char* file; const char* text; };
    const Step steps[] = {
        { true, 1, "A/1.vqtp", "1" },   // from the last to the first
        { true, 2, "A/2.vqtp", "2" },
        { false, 1, "A/1.vqtp", "1" },
        { false, 3, "3.vqtp", "3" },    // from the first to the last
    };
    for (const auto& s : steps)
    {
        s.next ? menu.selectNext() : menu.selectPrevious();
        EXPECT_EQ (menu.getCurrentIndex(), s.id);
        EXPECT_EQ (menu.getCurrentFile(), s.file);
        EXPECT_EQ (menu.getText(), s.text);
    }
    drainMessages();
    EXPECT_EQ (counter.changes, 0);
}

TEST_F (OptionMenuTree, AnEmptyOrMissingRootGivesNothingToSelect)
{
    for (const auto& root : { temporaryHome.presets, temporaryHome.presets.getChildFile ("missing") })
    {
        menu.setRootFolder (root.getFullPathName());
        EXPECT_FALSE (menu.rebuildMenu());
        EXPECT_EQ (menu.getNextItemId(), 1);
        menu.selectNext();
        menu.selectPrevious();
        menu.selectItem (1);
        EXPECT_EQ (menu.getCurrentIndex(), 0);
        EXPECT_EQ (menu.getRootMenu().getNumItems(), 0);
    }
}

TEST_F (OptionMenuTree, CurrentFileWithEitherSeparatorMatchedCaseSensitively)
{
    makeFiles ({ "Funk/Slow Quack.vqtp", "Funk/Fast.vqtp" });

    struct Row { const char* name; const char* path; bool found; const char* text; };
    const Row rows[] = {
        { "slash", "Funk/Slow Quack.vqtp", true, "Slow Quack" },
        { "backslash (a state made on Windows)", "Funk\\Fast.vqtp", true, "Fast" },
        { "letter case differs", "funk/fast.vqtp", false, "fast" },
        { "not in the tree", "Funk/Gone.vqtp", false, "Gone" },
        { "no extension", "Init", false, "Init" },
        { "only a leading dot", ".vqtp", false, ".vqtp" },
    };
    for (const auto& row : rows)
    {
        const int before = menu.getCurrentIndex();
        menu.setCurrentFile (row.path);
        EXPECT_EQ (menu.getText(), row.text) << row.name;

        juce::StringArray ticked;
        for (const auto& line : describe (menu.getRootMenu()))
            if (line.endsWith (" *"))
                ticked.add (line.trim());

        if (row.found)
            EXPECT_EQ (ticked.joinIntoString ("|"),
                       juce::String (row.text) + ".vqtp #" + juce::String (menu.getCurrentIndex()) + " *") << row.name;
        else
        {
            EXPECT_TRUE (ticked.isEmpty()) << row.name;
            EXPECT_EQ (menu.getCurrentIndex(), before) << row.name;
        }
    }
    drainMessages();
    EXPECT_EQ (counter.changes, 0);
}

TEST_F (OptionMenuTree, WithoutSubFoldersOnlyTheRootsFilesInOneMenu)
{
    makeFiles ({ "A/1.vqtp", "2.vqtp", "1.vqtp" });
    menu.setUseSubfolders (false);
    menu.rebuildMenu();
    EXPECT_EQ (describe (menu.getRootMenu()).joinIntoString ("|"), "1.vqtp #1|2.vqtp #2");
}

TEST_F (OptionMenuTree, AChoiceNotifiesFirstThenShowsTheName)
{
    makeFiles ({ "A/1.vqtp", "2.vqtp" });
    menu.setCurrentFile ("2.vqtp");

    juce::String fileSeenByListener, textSeenByListener;
    menu.onTextChange = [&]
    {
        fileSeenByListener = menu.getCurrentFile();
        textSeenByListener = menu.getText();
    };

    struct Row { const char* name; int result; int changes; const char* text; };
    const Row rows[] = {
        { "dismissed", 0, 0, "2" },
        { "an id from no scan", 9, 0, "2" },
        { "a new file", 1, 1, "1" },
        { "the same file again, unchanged", 1, 0, "1" },
        { "the file shown by setCurrentFile, never chosen", 2, 1, "2" },
    };
    for (const auto& row : rows)
    {
        counter.changes = 0;
        fileSeenByListener = {};
        menu.menuItemChosen (row.result);
        drainMessages();
        EXPECT_EQ (counter.changes, row.changes) << row.name;
        EXPECT_EQ (menu.getText(), row.text) << row.name;
        if (row.changes > 0)
        {
            EXPECT_EQ (fileSeenByListener, menu.getCurrentFile()) << row.name;
        }
    }
    EXPECT_EQ (textSeenByListener, "1") << "listeners run before the label shows the new name";

    // the last chosen file, shown under another text, notifies through the text change
    menu.setText ("something else", juce::dontSendNotification);
    counter.changes = 0;
    menu.menuItemChosen (2);
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (menu.getText(), "2");
}

TEST_F (OptionMenuTree, ThePopupCallbackOutlivesTheMenuSafely)
{
    makeFiles ({ "1.vqtp" });
    auto owned = std::make_unique<VelmorOptionMenuTree> ("presetMenu_");
    owned->setRootFolder (temporaryHome.presets.getFullPathName());
    owned->rebuildMenu();

    int notified = 0;
    owned->onTextChange = [&] { ++notified; };
    auto callback = owned->createMenuCallback();
    callback (1);
    EXPECT_EQ (notified, 1);

    // the window closed with the menu open: the choice arrives for a label that is gone
    auto late = owned->createMenuCallback();
    owned.reset();
    late (1);
    late (0);
    EXPECT_EQ (notified, 1);
}

TEST_F (OptionMenuTree, LinksToFoldersAreFollowedUnlessTheyLeadBackOnTheWay)
{
    makeFiles ({ "Real/1.vqtp", "2.vqtp" });
    // a folder that holds two links back to itself and to the root: following them would list
    // 2^n copies
    ASSERT_TRUE (makeLink (presetFile ("Real/loop1"), "."));
    ASSERT_TRUE (makeLink (presetFile ("Real/loop2"), ".."));
    // the user's own link to a folder elsewhere, which links back into the preset folder
    ASSERT_TRUE (makeLink (presetFile ("Elsewhere"), temporaryHome.outside().getFullPathName()));
    temporaryHome.outside().getChildFile ("Outside.vqtp").replaceWithText ("<velmorPatch/>");
    ASSERT_TRUE (makeLink (temporaryHome.outside().getChildFile ("back"), temporaryHome.presets.getFullPathName()));
    // a link to a file is an item like any other
    ASSERT_TRUE (makeLink (presetFile ("Linked.vqtp"), "2.vqtp"));

    menu.rebuildMenu();
    EXPECT_EQ (describe (menu.getRootMenu()).joinIntoString ("|"),
               "Elsewhere/|  Outside.vqtp #1|Real/|  1.vqtp #2|2.vqtp #3|Linked.vqtp #4");
    EXPECT_FALSE (menu.isListCut()) << "a loop left out is nothing missing";

    // the folders a save may go into are the ones listed
    struct Row { const char* folder; bool listed; };
    const Row rows[] = {
        { "", true }, { "Real", true }, { "Elsewhere", true },
        { "Real/loop1", false }, { "Real/loop2", false }, { "Elsewhere/back", false },
        { "Missing", false }, { "2.vqtp", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (VelmorOptionMenuTree::listsFolder (temporaryHome.presets, presetFile (row.folder)), row.listed) << row.folder;
}

TEST_F (OptionMenuTree, HiddenFilesAndFoldersAreNotListed)
{
    makeFiles ({ "Lead.vqtp", "._Lead.vqtp", ".Lead.tmp.vqtp", ".hidden/In.vqtp", "Sub/.x.vqtp", "Sub/y.vqtp" });

    menu.rebuildMenu();
    EXPECT_EQ (describe (menu.getRootMenu()).joinIntoString ("|"), "Sub/|  y.vqtp #1|Lead.vqtp #2");
    EXPECT_FALSE (VelmorOptionMenuTree::listsFolder (temporaryHome.presets, presetFile (".hidden")));
}

TEST_F (OptionMenuTree, TheScanStopsAtItsDepthAndSaysSo)
{
    // one file at every level, 20 levels down
    juce::String path;
    for (int level = 0; level <= 20; ++level)
    {
        writePresetText (path + "L" + juce::String (level) + ".vqtp", "<velmorPatch/>");
        path += "d/";
    }
    menu.rebuildMenu();
    EXPECT_EQ (menu.getNextItemId() - 1, VelmorOptionMenuTree::maxScanDepth + 1);
    EXPECT_EQ (menu.getItemName (0), "L" + juce::String (VelmorOptionMenuTree::maxScanDepth));
    EXPECT_TRUE (menu.isListCut());

    auto folder = temporaryHome.presets;
    for (int level = 1; level <= 20; ++level)
    {
        folder = folder.getChildFile ("d");
        EXPECT_EQ (VelmorOptionMenuTree::listsFolder (temporaryHome.presets, folder), level <= VelmorOptionMenuTree::maxScanDepth) << level;
    }
}

TEST_F (OptionMenuTree, FilesTheMenuDoesNotShowCountForNothing)
{
    // presets in a sub-folder, behind a root crowded with files that are not presets
    makeFiles ({ "Sub/1.vqtp", "Sub/2.vqtp" });
    const auto root = temporaryHome.presets.getFullPathName();
    for (int i = 0; i < 100000; ++i)
        ::close (::open ((root + "/" + juce::String (i) + ".txt").toRawUTF8(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));

    menu.rebuildMenu();
    EXPECT_EQ (describe (menu.getRootMenu()).joinIntoString ("|"), "Sub/|  1.vqtp #1|  2.vqtp #2");
    EXPECT_FALSE (menu.isListCut());
}

TEST_F (OptionMenuTree, TheScanTakesAtMostItsBudgetOfItemsAndSaysSoOnce)
{
    auto many = presetFile ("Many");
    many.createDirectory();
    const int numFiles = VelmorOptionMenuTree::maxScanEntries + 100;
    for (int i = 0; i < numFiles; ++i)
        many.getChildFile (juce::String (i) + ".vqtp").create();
    writePresetText ("Root.vqtp", "<velmorPatch/>");

    menu.rebuildMenu();
    EXPECT_LT (menu.getNextItemId() - 1, VelmorOptionMenuTree::maxScanEntries);
    EXPECT_GT (menu.getNextItemId() - 1, VelmorOptionMenuTree::maxScanEntries - 10);
    EXPECT_TRUE (menu.isListCut());

    // the root menu: the sub-folder, the root's own preset (taken before the sub-folder's), then
    // one line that says the list was cut, which cannot be chosen
    const auto root = describe (menu.getRootMenu());
    ASSERT_GE (root.size(), 2);
    EXPECT_EQ (root[0], "Many/");
    EXPECT_TRUE (root.contains ("Root.vqtp #" + juce::String (menu.getNextItemId() - 1)));
    const auto rootMenu = menu.getRootMenu();
    juce::PopupMenu::MenuItemIterator it (rootMenu);
    juce::StringArray notices;
    while (it.next())
        if (! it.getItem().isEnabled && ! it.getItem().isSeparator)
            notices.add (it.getItem().text);
    EXPECT_EQ (notices.size(), 1);
    EXPECT_TRUE (notices[0].containsIgnoreCase ("not every file is listed")) << notices[0];

    // choosing it (were it possible) does nothing
    const auto before = menu.getCurrentFile();
    menu.menuItemChosen (std::numeric_limits<int>::max());
    EXPECT_EQ (menu.getCurrentFile(), before);
}

TEST_F (OptionMenuTree, AHugeTreeBehindALinkCrowdsOutNothingBesideItOrAfterIt)
{
    // a link sorted first, to a tree with more below it than the scan takes (as "/" has)
    const auto huge = temporaryHome.outside().getChildFile ("huge");
    const auto deep = huge.getChildFile ("x/y");
    deep.createDirectory();
    for (int i = 0; i < VelmorOptionMenuTree::maxScanEntries + 10; ++i)
        deep.getChildFile ("f" + juce::String (i) + ".vqtp").create();
    ASSERT_TRUE (makeLink (presetFile ("A Linked"), huge.getFullPathName()));
    makeFiles ({ "Top.vqtp", "B Later/Late.vqtp", "B Later/Deeper/Deep.vqtp" });

    menu.setCurrentFile ("Top.vqtp");
    EXPECT_TRUE (menu.isListCut());
    juce::StringArray ours;
    for (int i = 0; i < menu.getNextItemId() - 1; ++i)
        if (! menu.getItemPath (i).contains ("A Linked"))
            ours.add (menu.getItemPath (i).fromFirstOccurrenceOf (temporaryHome.presets.getFullPathName() + "/", false, false));
    EXPECT_EQ (ours.joinIntoString ("|"), "B Later/Deeper/Deep.vqtp|B Later/Late.vqtp|Top.vqtp");

    // the menu keeps its order: the linked tree first, as its name sorts, then the later folder
    const auto root = describe (menu.getRootMenu());
    ASSERT_GE (root.size(), 2);
    EXPECT_EQ (root[0], "A Linked/");
    EXPECT_TRUE (root.contains ("B Later/"));
    EXPECT_TRUE (root.contains ("Top.vqtp #" + juce::String (menu.getCurrentIndex()) + " *"));

    // and previous and next reach them all: the last item is the top-level preset
    menu.selectPrevious();
    menu.selectNext();
    EXPECT_EQ (menu.getCurrentFile(), "Top.vqtp");
    menu.selectNext();
    EXPECT_TRUE (menu.getCurrentFile().startsWith ("A Linked/")) << menu.getCurrentFile();
}

TEST_F (OptionMenuTree, ShowingAFileAgainTakesItFromTheLastScanWithoutScanning)
{
    makeFiles ({ "A/1.vqtp", "2.vqtp" });
    menu.setCurrentFile ("2.vqtp");
    const int scans = menu.getScanCount();
    makeFiles ({ "3.vqtp" });

    struct Row { const char* path; const char* text; int id; };
    const Row rows[] = {
        { "A/1.vqtp", "1", 1 },
        { "A\\1.vqtp", "1", 1 },
        { "3.vqtp", "3", 1 },   // made after the scan: not an item until the next one
        { "2.vqtp", "2", 2 },
    };
    for (const auto& row : rows)
    {
        menu.showFile (row.path);
        EXPECT_EQ (menu.getText(), row.text) << row.path;
        EXPECT_EQ (menu.getCurrentIndex(), row.id) << row.path;
    }
    EXPECT_EQ (menu.getScanCount(), scans);

    menu.setCurrentFile ("3.vqtp");
    EXPECT_EQ (menu.getCurrentIndex(), 3);
    EXPECT_EQ (menu.getScanCount(), scans + 1);
}
