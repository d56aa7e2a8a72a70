#include "kit/VelmorPresetFiles.h"

#include "processor/BoundedFile.h"
#include "processor/DurableFile.h"

#include <filesystem>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
// what Windows refuses in a name besides control characters (the separators included)
const char* const forbiddenCharacters = ":*?\"<>|/\\";

juce::StringArray componentsOf (const juce::String& path)
{
    juce::StringArray parts;
    parts.addTokens (VelmorPresetFiles::withPlatformSeparators (path),
                     juce::File::getSeparatorString(), {});
    parts.removeEmptyStrings (false);
    return parts;
}

} // namespace

namespace VelmorPresetFiles
{
juce::String withPlatformSeparators (const juce::String& path)
{
    const auto separator = juce::File::getSeparatorChar();
    return path.replaceCharacter ('\\', separator).replaceCharacter ('/', separator);
}

juce::File lexicallyNormal (const juce::File& file)
{
    const auto full = file.getFullPathName();
    if (! climbsUp (full) && ! full.contains (juce::String (juce::File::getSeparatorString()) + "."))
        return file;

    // the root part ("/" or "C:\") stays; the components after it are resolved
    juce::File result (file);
    while (result.getParentDirectory() != result)
        result = result.getParentDirectory();

    for (const auto& part : componentsOf (full.substring (result.getFullPathName().length())))
    {
        if (part == "..")
            result = result.getParentDirectory();
        else if (part != ".")
            result = result.getChildFile (part);
    }
    return result;
}

bool isInside (const juce::File& file, const juce::File& folder)
{
    return folder != juce::File() && lexicallyNormal (file).isAChildOf (lexicallyNormal (folder));
}

bool climbsUp (const juce::String& path)
{
    return componentsOf (path).contains ("..");
}

std::optional<juce::File> fileInside (const juce::File& folder, const juce::String& path)
{
    const auto p = withPlatformSeparators (path.trim());
    if (p.isEmpty() || folder == juce::File() || climbsUp (p))
        return {};

    if (juce::File::isAbsolutePath (p))
    {
        const juce::File file (p);
        if (isInside (file, folder))
            return file;
        return {};
    }

    // one child per component, so that no component can act as a path of its own
    auto file = folder;
    for (const auto& part : componentsOf (p))
        if (part != ".")
            file = file.getChildFile (part);

    if (! isInside (file, folder))
        return {};
    return file;
}

juce::String relativePath (const juce::File& file, const juce::File& folder)
{
    if (! isInside (file, folder))
        return {};
    return lexicallyNormal (file).getRelativePathFrom (lexicallyNormal (folder));
}

juce::String resolvedPath (const juce::File& folder)
{
    std::error_code error;
    const auto path = std::filesystem::canonical (std::filesystem::u8path (folder.getFullPathName().toStdString()), error);
    if (error)
        return lexicallyNormal (folder).getFullPathName();
    return juce::String (juce::CharPointer_UTF8 (path.u8string().c_str()));
}

bool isHiddenName (const juce::File& file)
{
    return file.getFileName().startsWithChar ('.') || file.isHidden();
}

juce::String legalName (const juce::String& typedName)
{
    juce::String name;
    for (auto p = typedName.getCharPointer(); ! p.isEmpty(); ++p)
        if (const auto c = *p; c >= 32 && c != 127 && ! juce::String (forbiddenCharacters).containsChar (c))
            name += juce::String::charToString (c);

    // blanks and dots, in any mix, at either end
    return name.trimCharactersAtStart (" .").trimCharactersAtEnd (" .");
}

bool isReservedName (const juce::String& name)
{
    const auto base = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;

    // COM0 to COM9 and LPT0 to LPT9, and the superscript digits Windows counts as well
    const auto digit = base.getLastCharacter();
    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT"))
           && ((digit >= '0' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3);
}

bool fitsFileSystem (const juce::String& name)
{
    return name.getNumBytesAsUTF8() <= (size_t) maxNameBytes;
}

std::optional<juce::String> readText (const juce::File& file)
{
    if (file == juce::File())
        return {};

    return BoundedFile::readText (file, maxFileBytes);
}

bool isWriteProtected (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

   #if JUCE_WINDOWS
    return ! file.hasWriteAccess();
   #else
    // the bits, not only access(): root may write anything, yet a file no one may write is meant
    // to stay as it is
    const auto* path = file.getFullPathName().toRawUTF8(); // the File holds the text
    struct stat info {};
    return ::stat (path, &info) == 0 && ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (path, W_OK) != 0);
   #endif
}

bool writeDocument (const juce::File& file, const juce::XmlElement& document)
{
    if (file == juce::File() || file.isDirectory() || isWriteProtected (file))
        return false;

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    return DurableFile::replaceWithText (file, document.toString());
}
} // namespace VelmorPresetFiles
