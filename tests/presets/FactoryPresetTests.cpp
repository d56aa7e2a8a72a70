// The factory set as a user meets it: files in a folder, read by the processor's own preset
// reader, heard on a plucked-guitar (or bass) riff.

#include <gtest/gtest.h>

#include "processor/BoundedXml.h"
#include "processor/SonovraQT2914AudioProcessor.h"
#include "tools/measure/GuitarSignal.h"
#include "tools/measure/ProcessorRun.h"
#include "tools/measure/SweepAnalysis.h"
#include "tools/presetgen/FactoryTable.h"
#include "tools/presetgen/PresetFiles.h"

// how a preset appears in test names and messages: its place in the set, not its bytes
namespace FactoryTable
{
inline void PrintTo (const Preset& preset, std::ostream* os)
{
    *os << preset.relativePath().toStdString();
}
}

namespace
{
const juce::File sourceDir (QT2914_SOURCE_DIR);
const juce::File tableFile = sourceDir.getChildFile ("presets/factory.md");
const juce::File setFolder = sourceDir.getChildFile ("presets/factory");

std::vector<FactoryTable::Preset> factoryTable()
{
    juce::String error;
    auto presets = FactoryTable::read (tableFile, error);
    if (presets.empty())
        ADD_FAILURE() << tableFile.getFullPathName() << ": " << error;
    return presets;
}

// what a player gets after choosing the file in the preset menu
Settings loadedSettings (const FactoryTable::Preset& preset, int& status)
{
    SonovraQT2914AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    const auto xml = BoundedXml::parseFile (PresetFiles::fileFor (setFolder, preset));
    status = p.loadPatchXml (xml.get(), true);
    return Settings::readFrom (p);
}

std::string testName (const testing::TestParamInfo<FactoryTable::Preset>& info)
{
    juce::String name;
    for (auto c : info.param.folder + " " + info.param.name)
        name << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : "_");
    return name.toStdString();
}

class FactoryPreset : public testing::TestWithParam<FactoryTable::Preset> {};
}

TEST (FactorySet, CommittedFilesAreWhatTheTableMakes)
{
    const auto presets = factoryTable();
    const auto problems = PresetFiles::check (presets, setFolder);
    EXPECT_TRUE (problems.isEmpty()) << problems.joinIntoString ("\n")
                                     << "\nRegenerate the set with\n    cmake --build build --target factory_presets\n"
                                        "and commit presets/factory.";
}

TEST (FactorySet, TableMistakesAreReportedWithTheirLine)
{
    const juce::String header = "| Folder | Name | Model | Pedal | Range | Q | Amount | Attack | Release | Level | Sweep | Link | Instrument | Moves | For |\n"
                                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    const juce::String good = "| F | A | CB | 0 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still | x |\n";
    const struct
    {
        const char* what;
        juce::String row;
        const char* message;
    } cases[] = {
        { "unknown model", "| F | B | XY | 0 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still | x |", "unknown model" },
        { "knob above 1", "| F | B | CB | 1.2 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still | x |", "Pedal" },
        { "six decimals", "| F | B | CB | 0.123456 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still | x |", "five decimals" },
        { "path in a name", "| F | ../B | CB | 0 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still | x |", "file name" },
        { "same file twice", "| F | a | CB | 0 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still | x |", "already on line 3" },
        { "folder case", "| f | B | CB | 0 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still | x |", "is written \"F\"" },
        { "missing cell", "| F | B | CB | 0 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | up | off | guitar | still |", "expected 15 cells" },
        { "unknown sweep", "| F | B | CB | 0 | 0.5 | 0.5 | 0 | 0.2 | 0.5 | 0.5 | sideways | off | guitar | still | x |", "Sweep" },
    };

    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_TRUE (FactoryTable::parse (header + good + c.row + "\n", error).empty()) << c.what;
        EXPECT_TRUE (error.startsWith ("line 4: ")) << c.what << ": " << error;
        EXPECT_TRUE (error.contains (c.message)) << c.what << ": " << error;
    }

    juce::String error;
    EXPECT_EQ (FactoryTable::parse (header + good, error).size(), 1u) << error;
}

TEST_P (FactoryPreset, LoadsWithResultOneAndHoldsItsRow)
{
    const auto& preset = GetParam();
    int status = -1;
    const auto loaded = loadedSettings (preset, status);
    ASSERT_EQ (status, 1) << PresetFiles::fileFor (setFolder, preset).getFullPathName();

    EXPECT_EQ (loaded.model(), preset.settings.model());
    for (int k = 0; k < Settings::count; ++k)
        if (k != Settings::filterType)
        {
            EXPECT_NEAR (loaded.values[(size_t) k], preset.settings.values[(size_t) k], 1e-5) << "parameter " << k;
        }
}

// The promises of each row, measured on the riff: the level of the bypassed instrument, and the
// movement of the resonance that the Moves column names.
TEST_P (FactoryPreset, SoundsAsItsRowSays)
{
    const auto& preset = GetParam();
    int status = -1;
    const auto settings = loadedSettings (preset, status);
    ASSERT_EQ (status, 1);

    const double fs = ProcessorRun::defaultSampleRate;
    const auto dry = preset.instrument == "bass" ? GuitarSignal::bassRiff (fs) : GuitarSignal::guitarRiff (fs);
    const auto report = SweepAnalysis::analyse (dry, ProcessorRun::process (settings, dry, fs), fs);
    const double responseMs = SweepAnalysis::responseMs (report, GuitarSignal::sustainedOnset);

    EXPECT_NEAR (report.levelDb, 0.0, 1.5) << "as loud as the bypassed instrument";

    if (preset.moves == "still")
    {
        EXPECT_LT (report.octaves, 0.35) << "the resonance stays where the pedal puts it";
        return;
    }

    EXPECT_GE (report.octaves, 0.5) << "the pick sweeps the resonance";
    if (preset.moves == "down")
    {
        EXPECT_LT (report.levelTrack, -0.2) << "harder picking lowers the resonance";
    }
    else
    {
        EXPECT_GT (report.levelTrack, 0.2) << "harder picking raises the resonance";
    }

    if (preset.moves == "slow")
    {
        EXPECT_GE (responseMs, 200.0) << "the sweep rises slowly after the pick";
    }
    else
    {
        EXPECT_LE (responseMs, 100.0) << "the sweep follows the pick at once";
    }
}

INSTANTIATE_TEST_SUITE_P (Factory, FactoryPreset, testing::ValuesIn (factoryTable()), testName);
