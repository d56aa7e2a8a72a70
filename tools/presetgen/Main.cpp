// Writes the factory presets from their table, checks the committed set, and measures what each
// preset does on a guitar-like signal.
//
//   qt2914_presetgen write   TABLE SET_FOLDER
//   qt2914_presetgen check   TABLE SET_FOLDER
//   qt2914_presetgen measure TABLE [NAME...]

#include <iostream>

#include "tools/measure/GuitarSignal.h"
#include "tools/measure/ProcessorRun.h"
#include "tools/measure/SweepAnalysis.h"
#include "tools/presetgen/FactoryTable.h"
#include "tools/presetgen/PresetFiles.h"

namespace
{
const char* const regenerateCommand = "cmake --build build --target factory_presets";

int usage()
{
    std::cerr << "usage: qt2914_presetgen write|check TABLE SET_FOLDER\n"
                 "       qt2914_presetgen measure TABLE [NAME...]\n";
    return 2;
}

juce::String fixed (double v, int width, int decimals)
{
    return juce::String (v, decimals).paddedLeft (' ', width);
}

// The Level knob scales the output by (5.445^x - 1) / 4.445 (times 2.5 in the envelope filters):
// the knob position that would bring a preset measured at levelDb to the dry level.
double levelForUnity (double knob, double levelDb)
{
    const double gain = (std::pow (5.445, knob) - 1.0) * std::pow (10.0, -levelDb / 20.0);
    return std::log1p (gain) / std::log (5.445);
}

int measure (const std::vector<FactoryTable::Preset>& presets, const juce::StringArray& only)
{
    const double fs = ProcessorRun::defaultSampleRate;
    const auto guitar = GuitarSignal::guitarRiff (fs);
    const auto bass = GuitarSignal::bassRiff (fs);

    std::cout << "preset                              model  moves  level dB  level for 0 dB   low Hz  high Hz  octaves  track  response ms\n";
    for (const auto& p : presets)
    {
        if (! only.isEmpty() && ! only.contains (p.name))
            continue;
        const auto& dry = p.instrument == "bass" ? bass : guitar;
        const auto report = SweepAnalysis::analyse (dry, ProcessorRun::process (p.settings, dry, fs), fs);
        std::cout << (p.folder + "/" + p.name).paddedRight (' ', 36) << Settings::modelNames()[p.settings.model()].paddedRight (' ', 6)
                  << p.moves.paddedRight (' ', 6) << fixed (report.levelDb, 9, 1)
                  << fixed (levelForUnity (p.settings.values[Settings::level], report.levelDb), 16, 2)
                  << fixed (report.lowHz, 9, 0) << fixed (report.highHz, 9, 0) << fixed (report.octaves, 9, 2)
                  << fixed (report.levelTrack, 7, 2)
                  << fixed (SweepAnalysis::responseMs (report, GuitarSignal::sustainedOnset), 13, 0) << "\n";
        // QT2914_FRAMES=1 also prints the resonance track, frame by frame
        if (juce::SystemStats::getEnvironmentVariable ("QT2914_FRAMES", {}).isNotEmpty())
            for (const auto& f : report.frames)
                std::cout << "    " << fixed (f.time, 7, 3) << fixed (f.inputDb, 7, 1) << fixed (f.peakHz, 7, 0) << "\n";
    }
    return 0;
}
}

int main (int argc, char* argv[])
{
    if (argc < 3)
        return usage();

    const juce::String command (argv[1]);
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::String error;
    const auto presets = FactoryTable::read (cwd.getChildFile (argv[2]), error);
    if (presets.empty())
    {
        std::cerr << argv[2] << ": " << error << "\n";
        return 1;
    }

    if (command == "measure")
    {
        juce::StringArray only;
        for (int i = 3; i < argc; ++i)
            only.add (argv[i]);
        return measure (presets, only);
    }

    if (argc != 4)
        return usage();
    const auto setFolder = cwd.getChildFile (argv[3]);

    if (command == "write")
    {
        const auto changes = PresetFiles::write (presets, setFolder);
        for (const auto& c : changes)
            std::cout << c << "\n";
        std::cout << presets.size() << " presets in " << setFolder.getFullPathName() << ", "
                  << changes.size() << " changed\n";
        return changes.joinIntoString ("\n").contains ("FAILED") ? 1 : 0;
    }

    if (command == "check")
    {
        const auto problems = PresetFiles::check (presets, setFolder);
        for (const auto& p : problems)
            std::cerr << p << "\n";
        if (problems.isEmpty())
        {
            std::cout << presets.size() << " factory presets are what the table makes\n";
            return 0;
        }
        std::cerr << "The committed factory presets are not what the table makes. Regenerate them with:\n    "
                  << regenerateCommand << "\nand commit the result.\n";
        return 1;
    }

    return usage();
}
