// Measures the plug-in for the manual's figures and writes the results as CSV files:
//
//   qt2914_manualdata FACTORY_TABLE OUT_FOLDER
//
//   response_<model>.csv  frequency response of each model at five pedal positions
//   range.csv, q.csv      the CB model half-way through its sweep, Range and Q in five steps
//   envelope.csv          the resonance over time, two factory presets on the guitar riff
//   limits.csv            each model's resonance at heel and toe, RANGE fully left, half-way and
//                         fully right
//
// Responses come from the processor's impulse response (the envelope at zero, so the filter
// holds still), evaluated at log-spaced frequencies; all other knobs at their defaults.

#include <cmath>
#include <complex>
#include <iostream>

#include "tools/measure/GuitarSignal.h"
#include "tools/measure/ProcessorRun.h"
#include "tools/measure/SweepAnalysis.h"
#include "tools/presetgen/FactoryTable.h"

namespace
{
constexpr double fs = ProcessorRun::defaultSampleRate;
// 32768 samples. responseDb sums every one of them at each of the 361 frequencies, so its cost
// grows with this length.
constexpr int impulseLength = 1 << 15; // 0.68 s: the sharpest resonance has died away by then
constexpr int numFrequencies = 361;    // 20 Hz to 20 kHz, 120 points per decade
const float steps[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

std::vector<double> frequencies()
{
    std::vector<double> f;
    for (int i = 0; i < numFrequencies; ++i)
        f.push_back (20.0 * std::pow (10.0, 3.0 * i / (numFrequencies - 1)));
    return f;
}

// gain in dB of the processor at each frequency, from its impulse response
std::vector<double> responseDb (const Settings& settings)
{
    std::vector<float> impulse ((size_t) impulseLength, 0.0f);
    impulse[0] = 1.0f;
    // process drops its silent settle, so h[0] is the response at the moment of the impulse.
    const auto h = ProcessorRun::process (settings, impulse, fs);

    std::vector<double> db;
    for (const double f : frequencies())
    {
        // Evaluates the transform of h directly at f, as Σ h[n]·e^(-j2πfn/fs). w is the running
        // power of the unit phasor step. At f = 12 kHz = fs/4, step is -j, and w cycles through 1,
        // -j, -1, j.
        const std::complex<double> step = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * f / fs);
        std::complex<double> w (1.0), sum (0.0);
        for (const float s : h)
        {
            sum += (double) s * w;
            w *= step;
        }
        // The 1e-12 floors the gain at -240 dB, so a zero sum never reaches log10 (0).
        db.push_back (20.0 * std::log10 (std::abs (sum) + 1e-12));
    }
    return db;
}

// With the envelope amount at zero, only the pedal places the filter. Every other parameter keeps
// its default.
Settings stillAt (int model, float pedal)
{
    auto s = Settings::defaults();
    s.setModel (model);
    s.values[Settings::pedalPos] = pedal;
    s.values[Settings::envAmount] = 0.0f;
    return s;
}

bool writeCsv (const juce::File& file, const juce::StringArray& header, const std::vector<std::vector<double>>& columns)
{
    juce::String text = header.joinIntoString (",") + "\n";
    // The first column sets the row count, so columns must not be empty, and no column may be
    // shorter than the first.
    for (size_t row = 0; row < columns.front().size(); ++row)
    {
        juce::StringArray cells;
        for (const auto& c : columns)
            cells.add (juce::String (c[row], 3));
        text << cells.joinIntoString (",") << "\n";
    }
    // A failed write returns false; main then reports it and exits with 1.
    return file.replaceWithText (text, false, false, "\n");
}

bool writeSteps (const juce::File& file, const juce::String& label, const std::function<Settings (float)>& settingsAt)
{
    // The header labels each column with its step, such as "pedal 0.25", next to the "hz" column.
    std::vector<std::vector<double>> columns { frequencies() };
    juce::StringArray header { "hz" };
    for (const float step : steps)
    {
        header.add (label + " " + juce::String (step, 2));
        columns.push_back (responseDb (settingsAt (step)));
    }
    return writeCsv (file, header, columns);
}

double peakHz (const Settings& settings)
{
    const auto f = frequencies();
    const auto db = responseDb (settings);
    size_t best = 0;
    // Index 0 is 20 Hz, which lies outside the 40 Hz–12 kHz window, so best == 0 means nothing has
    // been chosen yet. On equal gains the lower frequency wins.
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] >= 40.0 && f[i] <= 12000.0 && (best == 0 || db[i] > db[best]))
            best = i;
    return f[best];
}

bool writeLimits (const juce::File& file)
{
    // Seven columns: the model index, then three RANGE values × heel and toe. They are filled in
    // the same order the header is built, with range outer and pedal inner.
    std::vector<std::vector<double>> columns (7);
    juce::StringArray header { "model" };
    for (const float range : { 0.0f, 0.5f, 1.0f })
        for (const char* end : { "heel", "toe" })
            header.add ("range " + juce::String (range, 1) + " " + end);

    for (int model = 0; model < Settings::numModels; ++model)
    {
        columns[0].push_back (model);
        int c = 1;
        for (const float range : { 0.0f, 0.5f, 1.0f })
            for (const float pedal : { 0.0f, 1.0f })
            {
                auto s = stillAt (model, pedal);
                s.values[Settings::range] = range;
                columns[(size_t) c++].push_back (peakHz (s));
            }
    }
    return writeCsv (file, header, columns);
}

bool writeEnvelope (const juce::File& file, const std::vector<FactoryTable::Preset>& table, const juce::StringArray& names)
{
    // The riff is rendered once and shared by every preset, so every report has the same frames.
    const auto dry = GuitarSignal::guitarRiff (fs);
    std::vector<std::vector<double>> columns;
    juce::StringArray header { "seconds", "input dbfs" };
    for (const auto& name : names)
    {
        // Names must match a preset's name exactly. The first match is used.
        const auto row = std::find_if (table.begin(), table.end(), [&] (const auto& p) { return p.name == name; });
        if (row == table.end())
        {
            std::cerr << "no factory preset named " << name << "\n";
            return false;
        }
        const auto report = SweepAnalysis::analyse (dry, ProcessorRun::process (row->settings, dry, fs), fs);
        // The time and input-level columns come from the first preset's report. They hold for
        // every preset because the frames depend only on the dry signal.
        if (columns.empty())
        {
            columns.resize (2);
            for (const auto& f : report.frames)
            {
                columns[0].push_back (f.time);
                columns[1].push_back (f.inputDb);
            }
        }
        std::vector<double> track;
        for (const auto& f : report.frames)
            track.push_back (f.peakHz);
        columns.push_back (track);
        header.add (name);
    }
    return writeCsv (file, header, columns);
}
}

int main (int argc, char* argv[])
{
    // Exit code 2 means wrong usage; 1 means the table could not be read or a file could not be
    // written.
    if (argc != 3)
    {
        std::cerr << "usage: qt2914_manualdata FACTORY_TABLE OUT_FOLDER\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::String error;
    const auto table = FactoryTable::read (cwd.getChildFile (argv[1]), error);
    // An empty table counts as a read failure; read's error text says why.
    if (table.empty())
    {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }

    const auto out = cwd.getChildFile (argv[2]);
    // ok is chained with &&, so after the first failure the remaining files are not written.
    bool ok = out.createDirectory().wasOk();

    for (int model = 0; model < Settings::numModels; ++model)
        ok = ok && writeSteps (out.getChildFile ("response_" + Settings::modelNames()[model] + ".csv"),
                               "pedal", [model] (float pedal) { return stillAt (model, pedal); });

    // The range and q sweeps use model index 0 with the pedal half-way, varying one knob at a
    // time.
    ok = ok && writeSteps (out.getChildFile ("range.csv"), "range", [] (float v) {
        auto s = stillAt (0, 0.5f);
        s.values[Settings::range] = v;
        return s;
    });
    ok = ok && writeSteps (out.getChildFile ("q.csv"), "q", [] (float v) {
        auto s = stillAt (0, 0.5f);
        s.values[Settings::q] = v;
        return s;
    });
    ok = ok && writeLimits (out.getChildFile ("limits.csv"));
    // Both names must exist in the factory table; otherwise writeEnvelope fails and the program
    // exits with 1.
    ok = ok && writeEnvelope (out.getChildFile ("envelope.csv"), table, { "Funk Quack", "Slow Sweep" });

    if (! ok)
    {
        std::cerr << "could not write the data into " << out.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
