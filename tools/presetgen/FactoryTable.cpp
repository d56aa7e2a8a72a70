#include "tools/presetgen/FactoryTable.h"

#include <map>

namespace FactoryTable
{
const juce::StringArray movements { "still", "quick", "slow", "down" };

namespace
{
// Column headings, and the parameter each knob column sets.
const std::map<juce::String, int> knobColumns {
    { "Pedal", Settings::pedalPos },   { "Range", Settings::range },         { "Q", Settings::q },
    { "Amount", Settings::envAmount }, { "Attack", Settings::envAttack },    { "Release", Settings::envRelease },
    { "Level", Settings::level },
};
const juce::StringArray requiredColumns { "Folder", "Name", "Model", "Pedal", "Range", "Q", "Amount", "Attack",
                                          "Release", "Level", "Sweep", "Link", "Instrument", "Moves", "For" };

// characters no file name may hold on Windows or Linux
const juce::String forbiddenInNames ("\\/:*?\"<>|");

juce::StringArray cellsOf (const juce::String& line)
{
    auto body = line.trim().substring (1);
    if (body.endsWithChar ('|'))
        body = body.dropLastCharacters (1);
    juce::StringArray cells;
    cells.addTokens (body, "|", "");
    cells.trim();
    return cells;
}

bool isSeparatorRow (const juce::StringArray& cells)
{
    for (const auto& c : cells)
        if (c.isEmpty() || ! c.containsOnly ("-: "))
            return false;
    return ! cells.isEmpty();
}

// a knob position: 0..1 with at most five decimals, so the file holds exactly the table's value
bool parseKnob (const juce::String& text, float& value)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789.") || text.indexOfChar ('.') != text.lastIndexOfChar ('.'))
        return false;
    const auto dot = text.indexOfChar ('.');
    if (dot >= 0 && text.length() - dot - 1 > 5)
        return false;
    const double v = text.getDoubleValue();
    if (v < 0.0 || v > 1.0)
        return false;
    value = (float) v;
    return true;
}

bool validPathPart (const juce::String& part)
{
    return part.trim() == part && ! part.containsAnyOf (forbiddenInNames) && part != "." && part != ".."
        && ! part.endsWithChar ('.');
}
}

juce::String Preset::relativePath() const
{
    return (folder.isEmpty() ? juce::String() : folder + "/") + name + ".vqtp";
}

std::vector<Preset> parse (const juce::String& text, juce::String& error)
{
    std::vector<Preset> presets;
    juce::StringArray header;
    juce::StringArray lines;
    lines.addLines (text);

    auto fail = [&] (int line, const juce::String& message)
    {
        error = "line " + juce::String (line) + ": " + message;
        return std::vector<Preset> {};
    };

    for (int i = 0; i < lines.size(); ++i)
    {
        const int lineNumber = i + 1;
        if (! lines[i].trimStart().startsWithChar ('|'))
        {
            if (! header.isEmpty())
                header.clear(); // a table ends at its first non-table line; only the first counts
            if (! presets.empty())
                break;
            continue;
        }

        const auto cells = cellsOf (lines[i]);
        if (header.isEmpty())
        {
            for (const auto& required : requiredColumns)
                if (! cells.contains (required))
                    return fail (lineNumber, "the table has no column \"" + required + "\"");
            header = cells;
            continue;
        }
        if (isSeparatorRow (cells))
            continue;
        if (cells.size() != header.size())
            return fail (lineNumber, "expected " + juce::String (header.size()) + " cells, found " + juce::String (cells.size()));

        auto cell = [&] (const juce::String& column) { return cells[header.indexOf (column)]; };

        Preset p;
        p.line = lineNumber;
        p.folder = cell ("Folder");
        p.name = cell ("Name");
        p.instrument = cell ("Instrument");
        p.moves = cell ("Moves");
        p.purpose = cell ("For");
        p.settings = Settings::defaults();
        p.settings.values[Settings::onBypass] = 1.0f; // every factory preset is heard with the effect on

        if (p.name.isEmpty() || ! validPathPart (p.name))
            return fail (lineNumber, "the name \"" + p.name + "\" cannot be a file name");
        if (p.folder.isNotEmpty() && ! validPathPart (p.folder))
            return fail (lineNumber, "the folder \"" + p.folder + "\" cannot be a folder name");
        if (p.instrument != "guitar" && p.instrument != "bass")
            return fail (lineNumber, "Instrument must be guitar or bass");
        if (! movements.contains (p.moves))
            return fail (lineNumber, "Moves must be one of " + movements.joinIntoString (", "));
        if (p.purpose.isEmpty())
            return fail (lineNumber, "say what the preset is for");

        const int model = Settings::modelIndex (cell ("Model"));
        if (model < 0)
            return fail (lineNumber, "unknown model \"" + cell ("Model") + "\"");
        p.settings.setModel (model);

        for (const auto& [column, index] : knobColumns)
            if (! parseKnob (cell (column), p.settings.values[(size_t) index]))
                return fail (lineNumber, column + " must be a knob position from 0 to 1 with at most five decimals");

        const auto sweep = cell ("Sweep");
        const auto link = cell ("Link");
        if (sweep != "up" && sweep != "down")
            return fail (lineNumber, "Sweep must be up or down");
        if (link != "on" && link != "off")
            return fail (lineNumber, "Link must be on or off");
        p.settings.values[Settings::sweepDownOn] = sweep == "down" ? 1.0f : 0.0f;
        p.settings.values[Settings::linkOn] = link == "on" ? 1.0f : 0.0f;

        for (const auto& other : presets)
        {
            if (other.relativePath().equalsIgnoreCase (p.relativePath()))
                return fail (lineNumber, "\"" + p.relativePath() + "\" is already on line " + juce::String (other.line));
            // folders that differ only in case are one folder on Windows and two on Linux
            if (other.folder.equalsIgnoreCase (p.folder) && other.folder != p.folder)
                return fail (lineNumber, "the folder \"" + p.folder + "\" is written \"" + other.folder + "\" on line "
                                             + juce::String (other.line));
        }

        presets.push_back (p);
    }

    if (presets.empty())
        error = "no preset rows found";
    return presets;
}

std::vector<Preset> read (const juce::File& table, juce::String& error)
{
    if (! table.existsAsFile())
    {
        error = "cannot read " + table.getFullPathName();
        return {};
    }
    return parse (table.loadFileAsString(), error);
}
}
