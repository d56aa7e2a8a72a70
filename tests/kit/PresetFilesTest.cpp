// The rules for preset paths and files: which paths name a file inside the preset folder, how a
// preset file is read (never blocking, bounded) and written (whole or not at all, synced, keeping
// the old file's permissions).

#include "kit/VelmorPresetFiles.h"
#include "tests/FileSyncLog.h"
#include "tests/kit/PresetTestSupport.h"

#include "ProductIdentity.h"

#include <sys/time.h>
#include <vector>


using namespace PresetTest;

namespace
{
using PresetFiles = PresetFolderTest;
}

// fileInside returns a file only for a relative or absolute path whose every component stays
// inside the folder. Any ".." is refused, even when it would land back inside, as in
// Bass/../Lead.vqtp.
TEST_F (PresetFiles, OnlyPathsWhoseComponentsStayInsideTheFolderNameAFile)
{
    const auto folder = temporaryHome.presets;
    const auto folderPath = folder.getFullPathName();

    struct Row { const char* name; juce::String path; juce::String expected; };  // expected relative, "" = none
    const Row rows[] = {
        { "plain name", "Lead.vqtp", "Lead.vqtp" },
        { "sub-folder with /", "Bass/Lead.vqtp", "Bass/Lead.vqtp" },
        { "sub-folder with \\ (made on Windows)", "Bass\\Lead.vqtp", "Bass/Lead.vqtp" },
        { "dot components", "./Bass/./Lead.vqtp", "Bass/Lead.vqtp" },
        { "blanks around", "  Lead.vqtp ", "Lead.vqtp" },
        { "absolute, inside", folderPath + "/Funk/Slow.vqtp", "Funk/Slow.vqtp" },
        { "sibling folder by ..", "../SonovraQT2914 copy/x", "" },
        { "sibling folder by ..\\", "..\\SonovraQT2914 copy\\x", "" },
        { ".. in the middle", "Bass/../../x.vqtp", "" },
        { ".. that would stay inside", "Bass/../Lead.vqtp", "" },
        { "absolute, elsewhere", "/tmp/Lead.vqtp", "" },
        { "home folder", "~/Lead.vqtp", "" },
        { "contains the folder's path as text", "/tmp/evil" + folderPath + "/x.vqtp", "" },
        { "absolute sibling that starts with the folder's name", folderPath + " copy/x.vqtp", "" },
        { "absolute with .. back in", folderPath + "/../SonovraQT2914/x.vqtp", "" },
        { "the folder itself", folderPath, "" },
        { "empty", "", "" },
        { "only separators", "//", "" },
    };

    for (const auto& row : rows)
    {
        // An empty optional means refused. Otherwise the file is checked both through relativePath
        // and against getChildFile on the expected path.
        const auto file = VelmorPresetFiles::fileInside (folder, row.path);
        if (juce::String (row.expected).isEmpty())
        {
            EXPECT_FALSE (file.has_value()) << row.name << ": " << file->getFullPathName();
            continue;
        }
        ASSERT_TRUE (file.has_value()) << row.name;
        // relativePath uses forward slashes even when the input used backslashes, as the
        // Bass\Lead.vqtp row shows.
        EXPECT_EQ (VelmorPresetFiles::relativePath (*file, folder), row.expected) << row.name;
        EXPECT_EQ (file->getFullPathName(), folder.getChildFile (row.expected).getFullPathName()) << row.name;
    }
}

// isInside compares resolved paths, unlike fileInside's rules on components. A ".." that lands
// back inside counts as inside, and the folder itself never does.
TEST_F (PresetFiles, InsideIsJudgedOnTheResolvedPath)
{
    const auto folder = temporaryHome.presets;
    struct Row { const char* name; juce::File file; bool inside; };
    const Row rows[] = {
        { "child", folder.getChildFile ("a"), true },
        { "grandchild", folder.getChildFile ("a").getChildFile ("b"), true },
        { "the folder", folder, false },
        { "parent", folder.getParentDirectory(), false },
        { "sibling with a longer name", folder.getSiblingFile ("SonovraQT2914x"), false },
        { "climbs out textually inside", juce::File (folder.getFullPathName() + "/a/../../x"), false },
        { "climbs back in", juce::File (folder.getFullPathName() + "/../SonovraQT2914/a"), true },
    };
    for (const auto& row : rows)
        EXPECT_EQ (VelmorPresetFiles::isInside (row.file, folder), row.inside) << row.name;
}

// readText returns text only for a regular file, or a link to one, of at most maxFileBytes bytes;
// everything else yields nullopt. The FIFO row shows that reading must not wait for a writer.
TEST_F (PresetFiles, ReadingTakesOnlyBoundedRegularFilesAndNeverWaits)
{
    const auto text = writePresetText ("Good.vqtp", "<a/>");
    const auto bom = presetFile ("Bom.vqtp");
    // The three leading bytes are a UTF-8 byte-order mark, which the row expects stripped, leaving
    // "<b/>".
    const char utf8Bom[] = { '\xEF', '\xBB', '\xBF', '<', 'b', '/', '>' };
    bom.replaceWithData (utf8Bom, sizeof (utf8Bom));
    // The content is all single-byte 'x', so the character count equals the byte count: exactly
    // the limit is accepted, and one more is refused.
    const auto limit = writePresetText ("Limit.vqtp", juce::String::repeatedString ("x", (int) VelmorPresetFiles::maxFileBytes));
    const auto over = writePresetText ("Over.vqtp", juce::String::repeatedString ("x", (int) VelmorPresetFiles::maxFileBytes + 1));
    const auto fifo = presetFile ("Fifo.vqtp");
    ASSERT_TRUE (makeFifo (fifo));
    const auto folder = presetFile ("Folder.vqtp");
    folder.createDirectory();
    const auto link = presetFile ("Link.vqtp");
    ASSERT_TRUE (makeLink (link, "Good.vqtp"));

    struct Row { const char* name; juce::File file; std::optional<juce::String> expected; };
    const Row rows[] = {
        { "regular file", text, juce::String ("<a/>") },
        { "UTF-8 byte-order mark", bom, juce::String ("<b/>") },
        { "exactly the limit", limit, juce::String::repeatedString ("x", (int) VelmorPresetFiles::maxFileBytes) },
        { "one byte over", over, std::nullopt },
        { "FIFO", fifo, std::nullopt },
        { "folder", folder, std::nullopt },
        { "device", juce::File ("/dev/zero"), std::nullopt },
        { "missing", presetFile ("Missing.vqtp"), std::nullopt },
        { "link to a file", link, juce::String ("<a/>") },
    };
    for (const auto& row : rows)
        EXPECT_EQ (VelmorPresetFiles::readText (row.file), row.expected) << row.name;
}

TEST_F (PresetFiles, WritingGivesTheDefaultTextFormatAndLeavesNoTemporaryFile)
{
    juce::XmlElement doc ("velmorPatch");
    doc.setAttribute ("version", "1.0");
    doc.createNewChildElement ("DeviceName")->addTextElement ("Sonovra QT2914");

    const auto target = presetFile ("Sub/Deeper/Lead.vqtp");
    // Sub/Deeper does not exist yet, so writeDocument must create the missing folders before
    // writing.
    ASSERT_TRUE (VelmorPresetFiles::writeDocument (target, doc));

    const auto text = target.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<velmorPatch")) << text;
    // After every CRLF pair is removed, no '\n' may remain, so each line break in the output is a
    // CRLF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    // A single entry in Deeper means the temporary file used for writing was renamed away, not
    // left behind.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetFiles, AFailedWriteLeavesTheOldBytesAndNoFile)
{
    juce::XmlElement doc ("velmorPatch");
    // The 4000-byte padding makes the document larger than the 1000-byte limit below, so the write
    // stops partway.
    doc.setAttribute ("padding", juce::String::repeatedString ("p", 4000));

    const auto old = writePresetText ("Old.vqtp", "old bytes");
    const auto oldBytes = bytesOf (old);

    // a folder in the way, a file where the folder should be
    presetFile ("Folder.vqtp").createDirectory();
    writePresetText ("NotAFolder", "x");
    EXPECT_FALSE (VelmorPresetFiles::writeDocument (presetFile ("Folder.vqtp"), doc));
    EXPECT_FALSE (VelmorPresetFiles::writeDocument (presetFile ("NotAFolder/x.vqtp"), doc));

    // the disk fills up half-way
    bool overwritten = true, created = true;
    {
        // While diskFull lives, writes beyond 1000 bytes fail, as on a full disk; both the
        // overwrite and the new file hit that limit.
        const ScopedFileSizeLimit diskFull (1000);
        overwritten = VelmorPresetFiles::writeDocument (old, doc);
        created = VelmorPresetFiles::writeDocument (presetFile ("New.vqtp"), doc);
    }

    EXPECT_FALSE (overwritten);
    EXPECT_FALSE (created);
    // The old file keeps its bytes because it is replaced only after a complete write, and this
    // write never completed.
    EXPECT_EQ (bytesOf (old), oldBytes);
    EXPECT_FALSE (presetFile ("New.vqtp").exists()) << "a failed save must not leave an empty preset";

    // nothing but what the test made
    juce::StringArray names;
    // The listing is not recursive, so it sees exactly the names in the preset folder, where a
    // leftover temporary file would show up.
    for (const auto& entry : juce::RangedDirectoryIterator (temporaryHome.presets, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "Folder.vqtp,NotAFolder,Old.vqtp");
}

TEST_F (PresetFiles, TheBytesReachTheDiskBeforeTheNameAndTheNameBeforeTheSaveReturns)
{
    juce::XmlElement doc ("velmorPatch");
    const auto target = presetFile ("Lead.vqtp");

    // The run is made once to create the file and once to replace it, and the same three steps are
    // expected both times.
    for (bool exists : { false, true })
    {
        FileSyncLog::start();
        ASSERT_TRUE (VelmorPresetFiles::writeDocument (target, doc)) << exists;
        const auto calls = FileSyncLog::stop();

        // the temporary file synced, renamed over the preset, then the folder synced
        ASSERT_EQ (calls.size(), 3) << calls.joinIntoString ("\n");
        const auto temporary = calls[0].fromFirstOccurrenceOf ("fsync ", false, false);
        EXPECT_EQ (juce::File (temporary).getParentDirectory(), temporaryHome.presets);
        EXPECT_EQ (calls[1], "rename " + temporary + " -> " + target.getFullPathName());
        EXPECT_EQ (calls[2], "fsync " + temporaryHome.presets.getFullPathName());

        // a short hidden name that says whose it is, whatever the preset's name
        EXPECT_TRUE (juce::File (temporary).getFileName().matchesWildcard ("." + juce::String (ProductIdentity::productKey) + "-????????.tmp", false))
            << temporary;
    }
}

TEST_F (PresetFiles, AnOverwrittenFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes)
{
    juce::XmlElement doc ("velmorPatch");
    const auto modeOf = [] (const juce::File& f)
    {
        struct stat info {};
        ::stat (f.getFullPathName().toRawUTF8(), &info);
        return (int) (info.st_mode & 07777);
    };

    // a write-protected one is not replaced at all (root may write anything; the bits say no)
    for (int mode : { 0600, 0640, 0444, 0664, 0555 })
    {
        // Any write bit counts as writable. For example 0640 & 0222 = 0200, so it is written,
        // while 0444 & 0222 = 0, so it is refused.
        const bool writable = (mode & 0222) != 0;
        const auto file = writePresetText ("Mode.vqtp", "old");
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
        EXPECT_EQ (VelmorPresetFiles::isWriteProtected (file), ! writable) << mode;
        EXPECT_EQ (VelmorPresetFiles::writeDocument (file, doc), writable) << mode;
        EXPECT_EQ (modeOf (file), mode);
        // The content is "old" exactly when the write was refused.
        EXPECT_EQ (file.loadFileAsString() == "old", ! writable) << mode;
        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
    }

    // a new preset is made as the framework makes any new file
    const auto reference = presetFile ("Reference.vqtp");
    // The reference is made by the framework's own File::create, so the new preset's mode is
    // compared with whatever default the environment gives.
    ASSERT_TRUE (reference.create());
    const auto fresh = presetFile ("Fresh.vqtp");
    ASSERT_TRUE (VelmorPresetFiles::writeDocument (fresh, doc));
    EXPECT_EQ (modeOf (fresh), modeOf (reference));
}

TEST_F (PresetFiles, NamesAsLongAsTheFileSystemTakesAreWritten)
{
    juce::XmlElement doc ("velmorPatch");
    // 83 three-byte characters and the extension: 254 bytes, the temporary name stays short
    const auto longest = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe9\x9f\xb3"), 83) + ".vqtp";
    ASSERT_EQ (longest.getNumBytesAsUTF8(), (size_t) 254);
    EXPECT_TRUE (VelmorPresetFiles::fitsFileSystem (longest));
    EXPECT_TRUE (VelmorPresetFiles::writeDocument (presetFile (longest), doc));
    EXPECT_TRUE (presetFile (longest).existsAsFile());

    // maxNameBytes - 4 letters plus the 5-byte extension is maxNameBytes + 1 bytes, one over the
    // limit.
    const auto tooLong = juce::String::repeatedString ("x", VelmorPresetFiles::maxNameBytes - 4) + ".vqtp";
    EXPECT_FALSE (VelmorPresetFiles::fitsFileSystem (tooLong));
    EXPECT_FALSE (VelmorPresetFiles::writeDocument (presetFile (tooLong), doc));
    // Only the long preset remains, so the refused write left no temporary file behind.
    EXPECT_EQ (temporaryHome.presets.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "only the long preset, no temporary file";
}

TEST_F (PresetFiles, ASaveClearsAwayOurOwnTemporaryFilesThatAKilledSaveLeftThere)
{
    // Two minutes back is old enough for a leftover to count as stale; a file written just now
    // must be kept as possibly in use.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2);
    const auto outsideTarget = temporaryHome.outside().getChildFile ("target");
    ASSERT_TRUE (outsideTarget.replaceWithText ("kept"));
    // ours is the exact prefix of the temporary names, including the leading dot and the key's
    // letter case.
    const juce::String ours = "." + juce::String (ProductIdentity::productKey) + "-";

    struct Row { juce::String name; bool stale; bool removed; };
    // Only the first two rows are removed: each is stale, in the folder saved into, and has
    // exactly eight lowercase hex characters after the prefix. Every look-alike differs in one
    // respect, such as case, length, a non-hex character, a missing dot or an added extension.
    const Row rows[] = {
        { ours + "0123abcd.tmp", true, true },          // ours, left for two minutes
        { ours + "deadbeef.tmp", true, true },
        { ours + "0123abce.tmp", false, false },        // ours, but a save may be writing it now
        { ".0123abcd.tmp", true, false },               // a name that does not say it is ours
        { ".deadbeef.tmp", true, false },
        { ours + "0123ABCD.tmp", true, false },         // not a name we give
        { ours + "0123abc.tmp", true, false },
        { ours + "0123abcde.tmp", true, false },
        { ours + "0123abcg.tmp", true, false },
        { ours.toLowerCase() + "0123abcd.tmp", true, false },
        { ".OtherProduct-0123abcd.tmp", true, false },
        { ours.substring (1) + "0123abcd.tmp", true, false },
        { ours + "0123abcd.tmp.vqtp", true, false },
        { "Lead.vqtp", true, false },
        { "Sub/" + ours + "0123abcd.tmp", true, false }, // another folder than the one saved into
    };
    for (const auto& row : rows)
    {
        const auto f = writePresetText (row.name, "left over");
        if (row.stale)
        {
            // Only stale rows are back-dated; the others keep the time they were written.
            ASSERT_TRUE (f.setLastModificationTime (old)) << row.name;
        }
    }

    // Look-alikes of our name that are someone else's, all untouched for two minutes: a folder, a
    // link, a FIFO, a second name of the user's own preset, and (where we may give files away) a
    // file of another user.
    const auto folder = presetFile (ours + "00000000.tmp");
    ASSERT_TRUE (folder.createDirectory());
    const auto link = presetFile (ours + "11111111.tmp");
    ASSERT_TRUE (makeLink (link, outsideTarget.getFullPathName()));
    const auto fifo = presetFile (ours + "22222222.tmp");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto mine = writePresetText ("Mine.vqtp", "the user's own");
    const auto secondName = presetFile (ours + "33333333.tmp");
    ASSERT_EQ (::link (mine.getFullPathName().toRawUTF8(), secondName.getFullPathName().toRawUTF8()), 0);
    // Each kept entry has a matching name and is old, but is not an ordinary file of the user's
    // own with a single name. A folder, a link, a FIFO and a second hard link are all expected to
    // survive.
    std::vector<juce::File> keep { folder, link, fifo, secondName };
    // Giving a file to another owner needs root, so the foreign-owner case is only built when the
    // test runs as root.
    if (::geteuid() == 0)
    {
        const auto foreign = writePresetText (ours + "44444444.tmp", "another user's");
        ASSERT_EQ (::chown (foreign.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        keep.push_back (foreign);
    }
    for (const auto& f : keep)
    {
        // lutimes back-dates the link itself rather than its target. The first timeval is the
        // access time and the second the modification time.
        struct timeval times[2] { { (time_t) (old.toMilliseconds() / 1000), 0 }, { (time_t) (old.toMilliseconds() / 1000), 0 } };
        ASSERT_EQ (::lutimes (f.getFullPathName().toRawUTF8(), times), 0) << f.getFileName();
    }

    // One ordinary save into the preset folder is all it takes to trigger the clearing.
    ASSERT_TRUE (VelmorPresetFiles::writeDocument (presetFile ("New.vqtp"), juce::XmlElement ("velmorPatch")));

    for (const auto& row : rows)
        EXPECT_EQ (presetFile (row.name).exists(), ! row.removed) << row.name;
    for (const auto& f : keep)
    {
        struct stat info {};
        // lstat checks that each entry still exists without following links, so a removed link is
        // not hidden by its target.
        EXPECT_EQ (::lstat (f.getFullPathName().toRawUTF8(), &info), 0) << f.getFileName() << " was removed";
    }
    EXPECT_TRUE (link.isSymbolicLink());
    // The link's outside target and the user's hard-linked preset keep their contents, so nothing
    // was written through them.
    EXPECT_EQ (outsideTarget.loadFileAsString(), "kept");
    EXPECT_EQ (secondName.loadFileAsString(), "the user's own");
}
