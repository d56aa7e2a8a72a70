#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// The rules for preset paths and preset files that the preset menu and the save dialogs share.
//
// Paths. A preset path names a file below a folder (the user preset folder): relative, with '\'
// (written on Windows) or '/' as separators, or absolute but inside the folder. Whatever a path
// holds, it is judged on its components, never on its text: a ".." component, an absolute path
// elsewhere, or a path that merely contains the folder's path as text names nothing.
//
// Files. Reading takes only a regular file of bounded size and never waits (a FIFO or a device
// in the folder answers "nothing" at once). Writing replaces a file only by a complete new one
// (processor/DurableFile.h).
namespace VelmorPresetFiles
{
    constexpr const char* extension = ".vqtp";
    constexpr const char* wildcard = "*.vqtp";

    // Our preset files are about 1 kB; anything near this is not one of them.
    constexpr juce::int64 maxFileBytes = 1024 * 1024;

    // '\' and '/' both turned into this platform's separator.
    juce::String withPlatformSeparators (const juce::String& path);

    // The path with "." and ".." components resolved as the file system would (without following
    // links), so that a prefix test on it tells where the file really is.
    juce::File lexicallyNormal (const juce::File& file);

    // Whether file lies strictly below folder (at any depth), on lexically normal paths.
    bool isInside (const juce::File& file, const juce::File& folder);

    // True for a path that holds a ".." component (with either separator).
    bool climbsUp (const juce::String& path);

    // The file that a preset path names below folder: a relative path is taken below it; an
    // absolute one must lie inside it already. Nothing for a path with a ".." component, one that
    // names the folder itself, or an absolute path elsewhere.
    std::optional<juce::File> fileInside (const juce::File& folder, const juce::String& path);

    // The path of file below folder with this platform's separators, without a leading one.
    // Empty when file is not inside folder.
    juce::String relativePath (const juce::File& file, const juce::File& folder);

    // The folder as the file system resolves it, links and all: two paths that reach the same
    // folder give the same text. The lexically normal path when it cannot be resolved.
    juce::String resolvedPath (const juce::File& folder);

    // Whether a name is one the menus hide: a dot-file (or, on Windows, one marked hidden).
    bool isHiddenName (const juce::File& file);

    // Names that travel between machines. A typed name loses what Windows forbids in a file name
    // (:*?"<>|, control characters, separators), and blanks and dots at either end (a leading dot hides a
    // file from every listing; Windows drops trailing ones). Empty when nothing is left.
    juce::String legalName (const juce::String& typedName);

    // The names Windows keeps for devices (CON, PRN, AUX, NUL, COM0-9, LPT0-9), with any
    // extension and in any letter case: no file or folder of ours takes them, on any platform.
    bool isReservedName (const juce::String& name);

    // The longest name of one file or folder that common file systems take, in UTF-8 bytes.
    constexpr int maxNameBytes = 255;
    bool fitsFileSystem (const juce::String& name);

    // The whole text of a preset file, or nothing: only a regular file (links to one are
    // followed) of at most maxFileBytes is read. Opening never blocks, so a FIFO, a device or a
    // folder gives nothing at once.
    std::optional<juce::String> readText (const juce::File& file);

    // Whether a file is write-protected: no one may write it, or we may not (on Windows, the
    // read-only attribute). Saving never replaces such a file, as a file manager would not: a
    // player who made a preset read-only meant to keep it (even where the folder would allow it).
    bool isWriteProtected (const juce::File& file);

    // Writes the document with the framework's default text format (XML declaration with UTF-8,
    // CR LF line ends, lines wrapped at 60 characters) as the complete new content of file.
    // Creates the parent folder when it is missing, never the file itself beforehand. False, with
    // the old file's bytes untouched and no temporary file left, when anything fails or the file
    // is write-protected. An existing file keeps its permission bits.
    bool writeDocument (const juce::File& file, const juce::XmlElement& document);
}
