#pragma once

#include <functional>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

// A label that shows the name of a current file and, when pressed, pops up a menu of every file
// below a root folder that matches a wildcard, each sub-folder a sub-menu. Choosing an item makes
// it current and tells the label's listeners (onTextChange); previous and next step through the
// items in menu order and wrap around, without telling anyone.
//
// Menu order: in every menu the sub-folders come first, then the files, each group in natural
// order ignoring case ("9" before "10"). Item ids run from 1 depth first, so they follow the menu
// from top to bottom. Paths use this platform's separator; a relative path given with '\' (made
// on Windows) or '/' works the same. Matching the current file is case-sensitive on the whole path.
//
// Hidden files and folders (dot-files, and on Windows those marked hidden) are never listed. A link
// to a folder is followed like a folder, unless it leads back to a folder on the way to it (a
// loop), judged on the folders as the file system resolves them. The scan takes at most
// maxScanEntries folders and items into the menus, goes maxScanDepth levels deep and reads at most
// maxScanReads entries, so a looping or huge tree can neither hang nor exhaust the message thread;
// when a cap leaves anything out, the root menu ends in one line that says so. It takes the tree
// level by level, each folder's own files before its sub-folders, so what a cap leaves out is
// always the deepest part: a huge tree behind one link (to "/", say) never crowds out the files
// beside it or in the folders after it. The menus keep the order above all the same.
//
// The window waits for a scan at every preset change, so once a scan has taken
// untimedScanEntries entries it looks into no further folder after maxScanMilliseconds: a huge or
// slow tree (a link to "/", a network share) cannot stall a change for long. A tree of fewer
// entries is always listed whole, however slow the disk.
class VelmorOptionMenuTree : public juce::Label
{
public:
    static constexpr int maxScanDepth = 16;
    static constexpr int maxScanEntries = 10000;
    static constexpr int maxScanReads = 1000000;
    static constexpr int untimedScanEntries = 1000;
    static constexpr double maxScanMilliseconds = 100.0;

    explicit VelmorOptionMenuTree (const juce::String& name);
    ~VelmorOptionMenuTree() override;

    // The scanned folder (full path; either separator); no scan.
    virtual void setRootFolder (const juce::String& path);
    // Makes the file at relativePath (below the root; either separator) current, scans, and shows
    // its name without extension. Never notifies.
    virtual void setCurrentFile (const juce::String& relativePath);
    // The same from the items of the last scan, without scanning: for showing a file again soon
    // after a scan (the menu shown at the next press is scanned anew in any case).
    void showFile (const juce::String& relativePath);
    // Makes item itemId (1-based) current and shows its name; ignored when there is no such item.
    // No scan, never notifies.
    virtual void selectItem (int itemId);
    virtual void setUseSubfolders (bool shouldUseSubfolders);
    virtual void setWildcard (const juce::String& pattern);

    virtual juce::String getCurrentFile() const;   // relative to the root, platform separators
    virtual int getCurrentIndex() const;           // current item id, 0 for none
    virtual juce::String getItemPath (int index) const;  // 0-based; full path
    virtual juce::String getItemName (int index) const;  // 0-based; file name without extension
    virtual int getNextItemId() const;             // number of items + 1
    virtual void selectNext();
    virtual void selectPrevious();
    // Forgets the current item (not the current file): next then starts at the first item and
    // previous at the last, as from a file that is not in the tree.
    void forgetCurrentItem() noexcept { currentItemId = 0; }

    juce::String getRootFolder() const { return rootFolder; }

    // Scans the tree and rebuilds every menu; true when the current file was found.
    bool rebuildMenu();
    // Scans since construction: each costs a walk of the whole tree.
    int getScanCount() const noexcept { return scanCount; }

    // The root menu of the last scan (empty before the first). Copies are cheap to look at.
    juce::PopupMenu getRootMenu() const;
    // Whether a cap left something out of the last scan.
    bool isListCut() const noexcept { return listCut; }

    // Whether a scan of scanRoot lists folder (scanRoot itself included): the scan's rules
    // for hidden folders, links that loop and depth, followed from the root down.
    static bool listsFolder (const juce::File& scanRoot, const juce::File& folder);

    // Scans and pops up the root menu under the label, without waiting for it.
    void mouseDown (const juce::MouseEvent&) override;

    // What a choice from the popup does (also what a test calls to stand in for one).
    virtual void menuItemChosen (int result);

    // The callback the popup gets: it outlives the label when the window closes with the menu
    // open, and then does nothing.
    std::function<void (int)> createMenuCallback();

    // Natural, case-ignoring order of two file names, the order of every menu.
    static int compareByFileName (const juce::File& a, const juce::File& b);
    static int compareNames (const juce::String& a, const juce::String& b);

protected:
    // Shows the current file: its item's name when the last scan found it (found), else the name
    // of its path. Never notifies.
    virtual void showCurrentFile (bool found);
    bool isSelectableId (int itemId) const;
    // An item's full path made relative to the root.
    juce::String relativeItemPath (int itemId) const;
    // The file's name without extension, as the label shows a file that is not in the tree.
    juce::String nameOfPath (const juce::String& relativePath) const;

    std::optional<juce::PopupMenu> rootMenu; // none before a scan, or when the root is no folder
    int nextItemId = 1;
    juce::StringArray itemPaths;
    juce::StringArray itemNames;
    juce::String rootFolder;
    juce::String lastChosenPath;
    juce::String currentPath;
    int currentItemId = 0;
    juce::String wildcard { "*" };
    bool useSubfolders = true;
    bool listCut = false;

private:
    struct Scan;
    void collect (const juce::File& root, Scan& scan) const;
    juce::PopupMenu buildMenu (Scan& scan, int folderIndex);

    int scanCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorOptionMenuTree)
};
