#include "kit/VelmorOptionMenuTree.h"

#include "processor/ProductFolders.h"
#include "kit/VelmorPresetFiles.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#if ! JUCE_WINDOWS
 #include <dirent.h>
 #include <fcntl.h>
 #include <sys/stat.h>
#endif

namespace
{
// the popup's rows, as in every menu of the plug-in window
constexpr int menuItemHeight = 20;

// a line the player reads but cannot choose
const char* const listCutNotice = "Not every file is listed: too many, or too deep";
constexpr int listCutNoticeId = std::numeric_limits<int>::max();

// A sub-folder of a folder resolved as parentResolved, as the file system resolves it; only a
// link needs asking.
juce::String resolvedBelow (const juce::String& parentResolved, const juce::File& sub, bool isLink)
{
    return isLink ? VelmorPresetFiles::resolvedPath (sub)
                  : parentResolved + juce::File::getSeparatorString() + sub.getFileName();
}

// One entry of a folder, as a scan needs it.
struct Entry
{
    juce::String name;
    bool hidden, isFolder, isLink;
};

// Hands every entry of the folder at path to take until take returns false. On Linux the kind of
// most entries comes with its name: only links (and file systems that do not say) are asked
// about, relative to the open folder, so a huge tree costs little more than reading its names.
template <typename Take>
void readFolder (const juce::String& path, Take&& take)
{
   #if JUCE_WINDOWS
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (path), false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& f = entry.getFile();
        const bool hidden = entry.isHidden() || VelmorPresetFiles::isHiddenName (f);
        if (! take (Entry { f.getFileName(), hidden, entry.isDirectory(), entry.isDirectory() && f.isSymbolicLink() }))
            return;
    }
   #else
    DIR* dir = ::opendir (path.toRawUTF8());
    if (dir == nullptr)
        return;

    while (const auto* e = ::readdir (dir))
    {
        const char* name = e->d_name;
        if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0)
            continue;

        bool isFolder = e->d_type == DT_DIR;
        bool isLink = e->d_type == DT_LNK;
        if (e->d_type != DT_DIR && e->d_type != DT_REG)
        {
            // what a link leads to; an entry that cannot be asked about counts as a file
            struct stat target {};
            isFolder = ::fstatat (::dirfd (dir), name, &target, 0) == 0 && S_ISDIR (target.st_mode);
            struct stat own {};
            if (e->d_type == DT_UNKNOWN)
                isLink = ::fstatat (::dirfd (dir), name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK (own.st_mode);
        }

        if (! take (Entry { juce::String (juce::CharPointer_UTF8 (name)), name[0] == '.', isFolder, isLink }))
            break;
    }
    ::closedir (dir);
   #endif
}

juce::File absoluteFolder (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

struct VelmorOptionMenuTree::Scan
{
    juce::String target;  // full path of the current file
    int shown = 0;        // folders and items put into the menus, against maxScanEntries
    int read = 0;         // entries read, against maxScanReads
    bool cut = false;     // a cap left something out
    bool found = false;   // the current file is an item

    // One folder taken into the menus, with what of it was taken: its matching files and its
    // sub-folders (indices into folders), each in menu order.
    struct Folder
    {
        juce::File file;
        juce::String resolved; // as the file system resolves it: a link back to it is a loop
        int depth = 0;
        int parent = -1;
        std::vector<juce::File> files;
        std::vector<int> subFolders;
    };
    // breadth first: every folder after the folders above it
    std::vector<Folder> folders;

    // Whether a sub-folder resolved so would lead back to folder index or one above it.
    bool leadsBack (int index, const juce::String& resolved) const
    {
        for (; index >= 0; index = folders[(size_t) index].parent)
            if (folders[(size_t) index].resolved == resolved)
                return true;
        return false;
    }

    struct Listing
    {
        std::vector<juce::File> files;
        std::vector<std::pair<juce::File, bool>> folders; // with whether each is a link
    };

    // One folder's direct sub-folders and matching files, each sorted; hidden ones are left out.
    // Only what the menu shows counts against maxScanEntries, so a folder crowded with other
    // files hides nothing; reading stops only at the far larger maxScanReads. The folder is read
    // at the path it resolves to, which spares the file system walking the links on the way.
    Listing list (const juce::File& folder, const juce::String& resolved, const juce::StringArray& patterns,
                  bool withFolders, bool belowDepth)
    {
        std::vector<Entry> folderEntries;
        juce::StringArray fileNames;
        readFolder (readPath (folder, resolved), [&] (const Entry& entry)
        {
            if (read >= maxScanReads)
            {
                cut = true;
                return false;
            }
            ++read;

            if (entry.hidden)
                return true;

            if (entry.isFolder)
            {
                if (withFolders && belowDepth)
                    folderEntries.push_back (entry);
                else if (withFolders)
                    cut = true; // too deep to follow
            }
            else if (matches (entry.name, patterns))
            {
                fileNames.add (entry.name);
            }
            return true;
        });

        sort (folderEntries, [] (const Entry& e) -> const juce::String& { return e.name; });
        sort (fileNames, [] (const juce::String& name) -> const juce::String& { return name; });

        Listing result;
        for (const auto& e : folderEntries)
            result.folders.emplace_back (childOf (folder, e.name), e.isLink);
        for (const auto& name : fileNames)
            result.files.push_back (childOf (folder, name));
        return result;
    }

    static juce::String readPath (const juce::File& folder, const juce::String& resolved)
    {
       #if JUCE_WINDOWS
        juce::ignoreUnused (resolved);
        return folder.getFullPathName();
       #else
        juce::ignoreUnused (folder);
        return resolved;
       #endif
    }

    // a name read from the folder itself: nothing in it to check
    static juce::File childOf (const juce::File& folder, const juce::String& name)
    {
        const auto path = folder.getFullPathName();
        return juce::File::createFileWithoutCheckingPath (path.endsWith (juce::File::getSeparatorString())
                                                              ? path + name
                                                              : path + juce::File::getSeparatorString() + name);
    }

    // Takes one more entry into the menus, or notes that the cap cut the list.
    bool take()
    {
        if (shown >= maxScanEntries)
        {
            cut = true;
            return false;
        }
        ++shown;
        return true;
    }

    static bool matches (const juce::String& name, const juce::StringArray& patterns)
    {
        for (const auto& p : patterns)
            if (name.matchesWildcard (p, ! juce::File::areFileNamesCaseSensitive()))
                return true;
        return false;
    }

    template <typename Items, typename NameOf>
    static void sort (Items& items, NameOf nameOf)
    {
        std::stable_sort (items.begin(), items.end(), [&] (const auto& x, const auto& y)
        {
            const auto& a = nameOf (x);
            const auto& b = nameOf (y);
            const int order = compareNames (a, b);
            // names equal but for case: a fixed order all the same
            return order != 0 ? order < 0 : a < b;
        });
    }
};

VelmorOptionMenuTree::VelmorOptionMenuTree (const juce::String& name)
    : juce::Label (name, {})
{
    rootFolder = ProductFolders::documentsRoot().getFullPathName();
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, juce::Colours::white);
    setEditable (false, false, false);
}

VelmorOptionMenuTree::~VelmorOptionMenuTree() = default;

void VelmorOptionMenuTree::setRootFolder (const juce::String& path)
{
    const auto p = VelmorPresetFiles::withPlatformSeparators (path);
    const auto folder = absoluteFolder (p);
    rootFolder = folder != juce::File() ? folder.getFullPathName() : p;
}

void VelmorOptionMenuTree::setCurrentFile (const juce::String& relativePath)
{
    currentPath = VelmorPresetFiles::withPlatformSeparators (relativePath);
    showCurrentFile (rebuildMenu());
}

void VelmorOptionMenuTree::showFile (const juce::String& relativePath)
{
    currentPath = VelmorPresetFiles::withPlatformSeparators (relativePath);

    // matched as a scan matches it: the whole path, case-sensitive
    const auto root = absoluteFolder (rootFolder);
    const int index = root == juce::File() ? -1 : itemPaths.indexOf (root.getChildFile (currentPath).getFullPathName());
    if (index >= 0)
        currentItemId = index + 1;
    showCurrentFile (index >= 0);
}

void VelmorOptionMenuTree::showCurrentFile (bool found)
{
    setText (found ? itemNames[currentItemId - 1] : nameOfPath (currentPath), juce::dontSendNotification);
}

void VelmorOptionMenuTree::selectItem (int itemId)
{
    if (! isSelectableId (itemId))
        return;

    currentItemId = itemId;
    currentPath = relativeItemPath (itemId);
    setText (itemNames[itemId - 1], juce::dontSendNotification);
}

void VelmorOptionMenuTree::setUseSubfolders (bool shouldUseSubfolders)
{
    useSubfolders = shouldUseSubfolders;
}

void VelmorOptionMenuTree::setWildcard (const juce::String& pattern)
{
    wildcard = pattern;
}

juce::String VelmorOptionMenuTree::getCurrentFile() const
{
    return currentPath;
}

int VelmorOptionMenuTree::getCurrentIndex() const
{
    return currentItemId;
}

juce::String VelmorOptionMenuTree::getItemPath (int index) const
{
    return itemPaths[index];
}

juce::String VelmorOptionMenuTree::getItemName (int index) const
{
    return itemNames[index];
}

int VelmorOptionMenuTree::getNextItemId() const
{
    return nextItemId;
}

void VelmorOptionMenuTree::selectNext()
{
    selectItem (currentItemId < nextItemId - 1 ? currentItemId + 1 : 1);
}

void VelmorOptionMenuTree::selectPrevious()
{
    selectItem (currentItemId > 1 ? currentItemId - 1 : nextItemId - 1);
}

bool VelmorOptionMenuTree::rebuildMenu()
{
    ++scanCount;
    rootMenu.reset();
    itemPaths.clear();
    itemNames.clear();
    nextItemId = 1;
    listCut = false;

    const auto root = absoluteFolder (rootFolder);
    if (root == juce::File() || ! root.isDirectory())
        return false;

    Scan scan;
    scan.target = root.getChildFile (currentPath).getFullPathName();
    collect (root, scan);
    auto menu = buildMenu (scan, 0);

    // said once, at the end of the root menu, wherever the list was cut
    listCut = scan.cut;
    if (listCut)
    {
        juce::PopupMenu::Item notice (listCutNotice);
        notice.itemID = listCutNoticeId;
        notice.isEnabled = false;
        menu.addSeparator();
        menu.addItem (std::move (notice));
    }
    rootMenu = std::move (menu);
    return scan.found;
}

void VelmorOptionMenuTree::collect (const juce::File& root, Scan& scan) const
{
    // the wildcard may list several patterns, as the framework's file searches take them
    juce::StringArray patterns;
    patterns.addTokens (wildcard, ";,", "\"'");
    patterns.trim();
    patterns.removeEmptyStrings();

    scan.folders.push_back ({ root, VelmorPresetFiles::resolvedPath (root), 0, -1, {}, {} });

    // Breadth first, and in each folder its own files before its sub-folders: everything nearer
    // the root is taken before anything deeper, so a huge tree behind one link (to "/", say) can
    // use up the caps only after the presets beside it and in the folders after it are listed.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (size_t i = 0; i < scan.folders.size(); ++i)
    {
        const bool outOfTime = scan.shown >= untimedScanEntries
                               && juce::Time::getMillisecondCounterHiRes() - started > maxScanMilliseconds;
        if (scan.shown >= maxScanEntries || scan.read >= maxScanReads || outOfTime)
        {
            scan.cut = true; // folders taken but never looked into
            break;
        }

        // copies: the list of folders grows below
        const auto folder = scan.folders[i].file;
        const auto resolved = scan.folders[i].resolved;
        const int depth = scan.folders[i].depth;
        const auto listing = scan.list (folder, resolved, patterns, useSubfolders, depth < maxScanDepth);

        for (const auto& file : listing.files)
        {
            if (! scan.take())
                break;
            scan.folders[i].files.push_back (file);
        }

        for (const auto& [sub, isLink] : listing.folders)
        {
            // a link back to a folder on the way here would loop: it is not a folder of its own
            const auto subResolved = resolvedBelow (resolved, sub, isLink);
            if (scan.leadsBack ((int) i, subResolved))
                continue;
            if (! scan.take())
                break;

            scan.folders[i].subFolders.push_back ((int) scan.folders.size());
            scan.folders.push_back ({ sub, subResolved, depth + 1, (int) i, {}, {} });
        }
    }
}

juce::PopupMenu VelmorOptionMenuTree::buildMenu (Scan& scan, int index)
{
    const auto& folder = scan.folders[(size_t) index];
    juce::PopupMenu menu;

    // the sub-folders first, each with everything below it, then the folder's own files: the ids
    // run down the menu from top to bottom
    for (int sub : folder.subFolders)
        menu.addSubMenu (scan.folders[(size_t) sub].file.getFileName(), buildMenu (scan, sub), true);

    for (const auto& file : folder.files)
    {
        const auto path = file.getFullPathName();
        const bool ticked = path == scan.target;
        if (ticked)
        {
            scan.found = true;
            currentItemId = nextItemId;
        }

        menu.addItem (nextItemId, file.getFileName(), true, ticked);
        itemPaths.add (path);
        itemNames.add (file.getFileNameWithoutExtension());
        ++nextItemId;
    }
    return menu;
}

bool VelmorOptionMenuTree::listsFolder (const juce::File& scanRoot, const juce::File& folder)
{
    const auto root = VelmorPresetFiles::lexicallyNormal (scanRoot);
    const auto target = VelmorPresetFiles::lexicallyNormal (folder);
    if (target == root)
        return root.isDirectory();
    if (! target.isAChildOf (root) || ! root.isDirectory())
        return false;

    const auto components = juce::StringArray::fromTokens (target.getRelativePathFrom (root),
                                                           juce::File::getSeparatorString(), {});
    if (components.size() > maxScanDepth)
        return false;

    // the scan's own rules, step by step: no hidden folder, no link back to a folder on the way
    juce::StringArray chain { VelmorPresetFiles::resolvedPath (root) };
    auto current = root;
    for (const auto& name : components)
    {
        current = current.getChildFile (name);
        if (! current.isDirectory())
            return false;
        if (VelmorPresetFiles::isHiddenName (current))
            return false;

        const auto resolved = resolvedBelow (chain[chain.size() - 1], current, current.isSymbolicLink());
        if (chain.contains (resolved))
            return false;
        chain.add (resolved);
    }
    return true;
}

juce::PopupMenu VelmorOptionMenuTree::getRootMenu() const
{
    return rootMenu.value_or (juce::PopupMenu());
}

void VelmorOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    rebuildMenu();
    if (! rootMenu.has_value())
        return;

    // in the label's look: its sub-menus follow it
    auto menu = *rootMenu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withDeletionCheck (*this)
                            .withStandardItemHeight (menuItemHeight),
                        createMenuCallback());
}

std::function<void (int)> VelmorOptionMenuTree::createMenuCallback()
{
    return [safeThis = juce::Component::SafePointer<VelmorOptionMenuTree> (this)] (int result)
    {
        if (auto* self = safeThis.getComponent())
            self->menuItemChosen (result);
    };
}

void VelmorOptionMenuTree::menuItemChosen (int result)
{
    // dismissed, or an id from a scan that has been replaced since
    if (result < 1 || result >= nextItemId)
        return;

    currentItemId = result;
    currentPath = relativeItemPath (result);
    const auto name = itemNames[result - 1];

    if (currentPath == lastChosenPath)
    {
        // the listeners hear of it only when the shown text changes
        setText (name, juce::sendNotification);
        return;
    }

    juce::Component::SafePointer<VelmorOptionMenuTree> safeThis (this);
    callChangeListeners();
    if (safeThis == nullptr)
        return;

    lastChosenPath = currentPath;
    setText (name, juce::dontSendNotification);
}

int VelmorOptionMenuTree::compareByFileName (const juce::File& a, const juce::File& b)
{
    return compareNames (a.getFileName(), b.getFileName());
}

int VelmorOptionMenuTree::compareNames (const juce::String& a, const juce::String& b)
{
    return a.compareNatural (b);
}

bool VelmorOptionMenuTree::isSelectableId (int itemId) const
{
    return itemId >= 1 && itemId <= nextItemId - 1 && itemPaths[0].isNotEmpty();
}

juce::String VelmorOptionMenuTree::relativeItemPath (int itemId) const
{
    return VelmorPresetFiles::relativePath (juce::File (itemPaths[itemId - 1]), absoluteFolder (rootFolder));
}

juce::String VelmorOptionMenuTree::nameOfPath (const juce::String& relativePath) const
{
    const auto name = VelmorPresetFiles::withPlatformSeparators (relativePath)
                          .fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}
