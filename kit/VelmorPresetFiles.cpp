#include "kit/VelmorPresetFiles.h"

#include "processor/BoundedFile.h"

namespace
{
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

std::optional<juce::String> readText (const juce::File& file)
{
    if (file == juce::File())
        return {};

    return BoundedFile::readText (file, maxFileBytes);
}

bool writeDocument (const juce::File& file, const juce::XmlElement& document)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    const auto text = document.toString();
    const auto bytes = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();

    // hidden, and without the preset extension, so that no menu lists it while it exists
    const auto temporary = folder.getChildFile ("." + file.getFileName() + "."
                                                + juce::String::toHexString (juce::Random().nextInt64())
                                                + ".part");
    const auto writeTemporary = [&]
    {
        juce::FileOutputStream out (temporary);
        if (! out.openedOk())
            return false;
        const bool written = out.write (bytes, numBytes);
        out.flush();
        return written && out.getStatus().wasOk();
    };

    if (! writeTemporary() || temporary.getSize() != (juce::int64) numBytes
        || ! temporary.replaceFileIn (file))
    {
        temporary.deleteFile();
        return false;
    }
    return true;
}
} // namespace VelmorPresetFiles
