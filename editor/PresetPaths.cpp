#include "editor/PresetPaths.h"

namespace PresetPaths
{
juce::File savableFile (const juce::File& folder, const juce::String& storedPath)
{
    const auto separator = juce::File::getSeparatorChar();
    const auto path = storedPath.replaceCharacter ('\\', separator).replaceCharacter ('/', separator);

    const bool driveLetter = path.length() >= 2 && path[1] == ':';
    if (path.isEmpty() || driveLetter || path.startsWithChar ('~') || juce::File::isAbsolutePath (path))
        return {};

    const auto file = folder.getChildFile (path);
    if (! file.isAChildOf (folder) || file.getFileExtension() != ".vqtp")
        return {};

    return file;
}

juce::String relativeTo (const juce::File& folder, const juce::File& file)
{
    return file.getFullPathName().substring (folder.getFullPathName().length() + 1);
}
} // namespace PresetPaths
