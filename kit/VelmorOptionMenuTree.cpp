#include "kit/VelmorOptionMenuTree.h"

#include "processor/ProductFolders.h"
#include "kit/VelmorPresetFiles.h"

#include <algorithm>
#include <limits>

namespace
{
// the popup's rows, as in every menu of the plug-in window
constexpr int menuItemHeight = 20;

// a line the player reads but cannot choose
const char* const listCutNotice = "Not every file is listed: too many, or too deep";
constexpr int listCutNoticeId = std::numeric_limits<int>::max();

// A sub-folder of the last folder in chain, as the file system resolves it; only a link needs
// asking.
juce::String resolvedBelow (const juce::StringArray& chain, const juce::File& sub)
{
    return sub.isSymbolicLink() ? VelmorPresetFiles::resolvedPath (sub)
                                : chain[chain.size() - 1] + juce::File::getSeparatorString() + sub.getFileName();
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
    bool found = false;
    // the folders being scanned, root first, as the file system resolves them: a link back to
    // one of them is a loop
    juce::StringArray chain;

    struct Listing
    {
        std::vector<juce::File> folders, files;
    };

    // One folder's direct sub-folders and matching files, each sorted; hidden ones are left out.
    // Only what the menu shows counts against maxScanEntries, so a folder crowded with other
    // files hides nothing; reading stops only at the far larger maxScanReads.
    Listing list (const juce::File& folder, const juce::StringArray& patterns, bool withFolders, bool belowDepth)
    {
        Listing result;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            if (read >= maxScanReads)
            {
                cut = true;
                break;
            }
            ++read;

            const auto& f = entry.getFile();
            if (entry.isHidden() || VelmorPresetFiles::isHiddenName (f))
                continue;

            if (entry.isDirectory())
            {
                if (withFolders && belowDepth)
                    result.folders.push_back (f);
                else if (withFolders)
                    cut = true; // too deep to follow
            }
            else if (matches (f.getFileName(), patterns))
            {
                result.files.push_back (f);
            }
        }

        sort (result.folders);
        sort (result.files);
        return result;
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

    static void sort (std::vector<juce::File>& files)
    {
        std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            const int order = compareByFileName (a, b);
            // names equal but for case: a fixed order all the same
            return order != 0 ? order < 0 : a.getFileName() < b.getFileName();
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

    if (rebuildMenu())
        setText (itemNames[currentItemId - 1], juce::dontSendNotification);
    else
        setText (nameOfPath (currentPath), juce::dontSendNotification);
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
    menus.clear();
    itemPaths.clear();
    itemNames.clear();
    nextItemId = 1;
    listCut = false;

    const auto root = absoluteFolder (rootFolder);
    if (root == juce::File() || ! root.isDirectory())
        return false;

    Scan scan;
    scan.target = root.getChildFile (currentPath).getFullPathName();
    scan.chain.add (VelmorPresetFiles::resolvedPath (root));
    buildMenu (root, 0, scan);

    // said once, at the end of the root menu, wherever the list was cut
    listCut = scan.cut;
    if (listCut)
    {
        juce::PopupMenu::Item notice (listCutNotice);
        notice.itemID = listCutNoticeId;
        notice.isEnabled = false;
        menus.back().addSeparator();
        menus.back().addItem (std::move (notice));
    }
    return scan.found;
}

int VelmorOptionMenuTree::buildMenu (const juce::File& folder, int depth, Scan& scan)
{
    juce::PopupMenu menu;

    // the wildcard may list several patterns, as the framework's file searches take them
    juce::StringArray patterns;
    patterns.addTokens (wildcard, ";,", "\"'");
    patterns.trim();
    patterns.removeEmptyStrings();

    const auto listing = scan.list (folder, patterns, useSubfolders, depth < maxScanDepth);

    // menus grows while the sub-folders are scanned: take each one by index, afterwards
    std::vector<std::pair<juce::String, int>> subMenus;
    for (const auto& sub : listing.folders)
    {
        // a link back to a folder on the way here would loop: it is not a folder of its own
        const auto resolved = resolvedBelow (scan.chain, sub);
        if (scan.chain.contains (resolved))
            continue;
        if (! scan.take())
            break;

        scan.chain.add (resolved);
        subMenus.emplace_back (sub.getFileName(), buildMenu (sub, depth + 1, scan));
        scan.chain.remove (scan.chain.size() - 1);
    }
    for (const auto& [name, index] : subMenus)
        menu.addSubMenu (name, menus[(size_t) index], true);

    for (const auto& file : listing.files)
    {
        if (! scan.take())
            break;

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

    menus.push_back (std::move (menu));
    return (int) menus.size() - 1;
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

        const auto resolved = resolvedBelow (chain, current);
        if (chain.contains (resolved))
            return false;
        chain.add (resolved);
    }
    return true;
}

juce::PopupMenu VelmorOptionMenuTree::getRootMenu() const
{
    return menus.empty() ? juce::PopupMenu() : menus.back();
}

void VelmorOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    rebuildMenu();
    if (menus.empty())
        return;

    // in the label's look: its sub-menus follow it
    auto menu = menus.back();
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
    return a.getFileName().compareNatural (b.getFileName());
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
