#include "tools/presetgen/PresetFiles.h"

#include "processor/SonovraQT2914AudioProcessor.h"

namespace PresetFiles
{
namespace
{
juce::XmlElement presetDocument (const Settings& settings)
{
    SonovraQT2914AudioProcessor p;
    settings.applyTo (p);
    return p.createPatchXml (true);
}

juce::String relativeTo (const juce::File& f, const juce::File& folder)
{
    return f.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
}

bool sameBytes (const juce::File& f, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock onDisk;
    return f.existsAsFile() && f.loadFileAsData (onDisk) && onDisk == bytes;
}
}

juce::MemoryBlock bytesOf (const Settings& settings)
{
    juce::MemoryOutputStream out;
    presetDocument (settings).writeTo (out, {});
    return out.getMemoryBlock();
}

juce::File fileFor (const juce::File& setFolder, const FactoryTable::Preset& preset)
{
    return setFolder.getChildFile (preset.relativePath());
}

juce::StringArray write (const std::vector<FactoryTable::Preset>& presets, const juce::File& setFolder)
{
    juce::StringArray changes;
    juce::Array<juce::File> wanted;

    for (const auto& preset : presets)
    {
        const auto file = fileFor (setFolder, preset);
        wanted.add (file);
        const auto bytes = bytesOf (preset.settings);
        if (sameBytes (file, bytes))
            continue;

        // the plug-in's own way of saving a preset
        const bool existed = file.existsAsFile();
        if (! file.getParentDirectory().createDirectory() || ! presetDocument (preset.settings).writeTo (file, {})
            || ! sameBytes (file, bytes))
        {
            changes.add ("FAILED to write " + file.getFullPathName());
            continue;
        }
        changes.add ((existed ? "updated " : "added ") + relativeTo (file, setFolder));
    }

    for (const auto& f : setFolder.findChildFiles (juce::File::findFiles, true, "*.vqtp"))
        if (! wanted.contains (f))
        {
            f.deleteFile();
            changes.add ("removed " + relativeTo (f, setFolder));
        }

    for (const auto& dir : setFolder.findChildFiles (juce::File::findDirectories, true))
        if (dir.isDirectory() && dir.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty())
            dir.deleteRecursively();

    return changes;
}

juce::StringArray check (const std::vector<FactoryTable::Preset>& presets, const juce::File& setFolder)
{
    juce::StringArray problems;
    juce::Array<juce::File> wanted;

    for (const auto& preset : presets)
    {
        const auto file = fileFor (setFolder, preset);
        wanted.add (file);
        if (! file.existsAsFile())
            problems.add ("missing: " + preset.relativePath());
        else if (! sameBytes (file, bytesOf (preset.settings)))
            problems.add ("differs from what the table makes: " + preset.relativePath());
    }

    for (const auto& f : setFolder.findChildFiles (juce::File::findFiles, true, "*"))
        if (! wanted.contains (f))
            problems.add ("not in the table: " + relativeTo (f, setFolder));

    return problems;
}
}
