// The "velmorPatch" format on its own: writers, readers, value texts and the bounded parser,
// without a processor.
#include "tests/processor/state_TestHelpers.h"

using namespace StateTest;
using PatchXml::PatchState;

namespace
{
    const auto layout = makeLayout();

    // Values as a reader gives them back, so a round trip must return them exactly.
    float storedForm (int k, float v)
    {
        return *PatchXml::valueFromText (layout.params[(size_t) k], PatchXml::valueText (layout.params[(size_t) k], v));
    }

    // A table that differs everywhere: every program, both channels, odd paths.
    void fillDistinct (PatchState& s)
    {
        fillInitial (s, layout);
        const char* paths[] = { "Funk/Slow Quack.vqtp", "A & B <wah> \"quoted\" 'single'.vqtp",
                                "Größe/Überwah – ÄÖÜ.vqtp", "日本/ワウ.vqtp", "deep/er/still/x.vqtp", "Init.vqtp" };
        for (int p = 0; p < PatchXml::numPrograms; ++p)
        {
            s.presets[p].activeChannel = (p % 3 == 1) ? 1 : 0;
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                s.presets[p].presetPath[c] = juce::String (juce::CharPointer_UTF8 (paths[(p + c) % 6])) + juce::String (p * 2 + c);
                for (int k = 0; k < PatchXml::numValues; ++k)
                    s.presets[p].channelValues[c][k] = storedForm (k, std::fmod (0.0137f * (float) (p * 31 + c * 7 + k * 3), 1.0f));
            }
        }
        s.currentPreset = 7;
        s.midiMappings[0] = PatchXml::validatedMapping (true, 3, 1000);
        s.midiMappings[1] = PatchXml::validatedMapping (false, 16, 127);
    }

    PresetSlot& current (PatchState& s) { return s.presets[s.currentPreset]; }
}

TEST (StatePatchXml, FullStateRoundTripRestoresEverythingAndRewritesByteIdentical)
{
    PatchState first;
    fillDistinct (first);
    auto block = toBlock (PatchXml::writeFullState (first, layout));

    auto xml = BoundedXml::parseBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    PatchState second;
    fillInitial (second, layout);
    ASSERT_TRUE (PatchXml::readFullState (*xml, layout, second));

    EXPECT_TRUE (sameState (first, second));
    EXPECT_EQ (second.presets[3].presetPath[0], juce::String (juce::CharPointer_UTF8 ("日本/ワウ.vqtp6")));
    EXPECT_EQ (toBlock (PatchXml::writeFullState (second, layout)), block);
}

TEST (StatePatchXml, ProgramStateTakenAtOneProgramOverwritesOnlyTheCurrentOne)
{
    PatchState source;
    fillDistinct (source);
    source.currentPreset = 2;
    auto xml = reparse (PatchXml::writeProgramState (source, layout));
    ASSERT_NE (xml, nullptr);

    PatchState target;
    fillInitial (target, layout);
    target.currentPreset = 5;
    const PatchState before = target;
    ASSERT_TRUE (PatchXml::readProgramState (*xml, layout, target));

    EXPECT_EQ (target.currentPreset, 5);
    for (int p = 0; p < PatchXml::numPrograms; ++p)
    {
        const auto& expected = p == 5 ? source.presets[2] : before.presets[p];
        EXPECT_EQ (target.presets[p].activeChannel.load(), expected.activeChannel.load()) << p;
        for (int c = 0; c < PatchXml::numChannels; ++c)
        {
            EXPECT_EQ (target.presets[p].presetPath[c], expected.presetPath[c]);
            for (int k = 0; k < PatchXml::numValues; ++k)
                EXPECT_EQ (target.presets[p].channelValues[c][k].load(), expected.channelValues[c][k].load());
        }
    }
    EXPECT_EQ (target.midiMappings[0].midiNumber, 1000);
    EXPECT_TRUE (target.midiMappings[0].useRPNNRPN);
    EXPECT_EQ (target.midiMappings[1].midiChannel, 16);
}

TEST (StatePatchXml, WritersKeepTheElementAndAttributeOrderOfTheFormat)
{
    PatchState s;
    fillInitial (s, layout);
    s.currentPreset = 4;
    s.presets[4].activeChannel = 1;
    s.presets[4].channelValues[1][5] = 0.25f;

    const auto preset = PatchXml::writePresetFile (s, layout).toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_TRUE (preset.startsWith ("<velmorPatch version=\"1.0\"><DeviceName>Sonovra QT2914</DeviceName>"
                                    "<Properties deviceProductID=\"com.velmor.sonovraqt2914\" deviceVersion=\"1.2.1\" presetVersion=\"1.0\">"
                                    "<Value property=\"Sqt4_000000\" type=\"boolean\">true</Value>"
                                    "<Value property=\"Sqt4_000010\" type=\"number\">0</Value>")) << preset;
    EXPECT_TRUE (preset.contains ("<Value property=\"Sqt4_000200\" type=\"number\">0.25000</Value>"));
    EXPECT_TRUE (preset.endsWith ("<Value property=\"Sqt4_000500\" type=\"number\">0.50000</Value></Properties></velmorPatch>"));
    EXPECT_FALSE (preset.contains ("MidiProperties"));

    const auto full = PatchXml::writeFullState (s, layout).toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_TRUE (full.contains ("presetVersion=\"1.0\" activePreset=\"4\"><Preset preset=\"0\" activeChannel=\"0\">"
                                "<Channel channel=\"0\" presetPath=\"Init.vqtp\"><Value property=\"Sqt4_000000\"")) << full;
    EXPECT_TRUE (full.contains ("<Preset preset=\"4\" activeChannel=\"1\">"));
    EXPECT_TRUE (full.endsWith ("</Properties><MidiProperties>"
                                "<MidiCC property=\"Sqt4_000000\" useRPNNRPN=\"false\" midiChannel=\"0\" midiNumber=\"128\"/>"
                                "<MidiCC property=\"Sqt4_000100\" useRPNNRPN=\"false\" midiChannel=\"0\" midiNumber=\"128\"/>"
                                "</MidiProperties></velmorPatch>")) << full;

    const auto program = PatchXml::writeProgramState (s, layout).toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_TRUE (program.contains ("presetVersion=\"1.0\" activeChannel=\"1\"><Channel channel=\"0\" presetPath=\"Init.vqtp\">"));
    EXPECT_TRUE (program.contains ("<Channel channel=\"1\""));
    EXPECT_FALSE (program.contains ("<Preset"));
}

TEST (StatePatchXml, ValueTextTable)
{
    struct Case { int param; float stored; const char* text; };
    const Case cases[] = {
        { 0, 1.0f, "true" }, { 0, 0.5f, "true" }, { 0, 0.49f, "false" }, { 0, 0.3f, "false" }, { 0, 0.0f, "false" },
        { 1, 0.0f, "0" }, { 1, 2.0f / 5.000001f, "2" }, { 1, 5.0f / 5.000001f, "5" }, { 1, 1.0f, "5" },
        { 5, 0.5f, "0.50000" }, { 5, 0.123456f, "0.12346" }, { 5, 0.123454f, "0.12345" }, { 5, 1.0f, "1.00000" },
        { 5, 0.0f, "0.00000" }, { 5, 1.0e-7f, "0.00000" }, { 5, -0.0f, "0.00000" }, { 5, 0.99999f, "0.99999" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PatchXml::valueText (layout.params[(size_t) c.param], c.stored), c.text) << c.param << " " << c.stored;

    // the decimal point does not follow the locale
    if (std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr)
    {
        EXPECT_EQ (PatchXml::valueText (layout.params[5], 0.25f), "0.25000");
        std::setlocale (LC_ALL, "C");
    }
}

TEST (StatePatchXml, ValueReadingTable)
{
    struct Case { int param; const char* text; float expected; bool ignored; };
    const Case cases[] = {
        { 0, "true", 1.0f, false }, { 0, "  true \n", 1.0f, false }, { 0, "True", 0.0f, false },
        { 0, "1", 0.0f, false }, { 0, "", 0.0f, false }, { 0, "false", 0.0f, false }, { 0, "nan", 0.0f, false },
        { 1, "5", 5.0f / 5.000001f, false }, { 1, "2", 2.0f / 5.000001f, false }, { 1, "9", 1.0f, false },
        { 5, "0.25", 0.25f, false }, { 5, "2", 1.0f, false }, { 5, "-3", 0.0f, false }, { 5, "abc", 0.0f, false },
        { 5, "nan", 0.0f, true }, { 5, "inf", 0.0f, true }, { 5, "-inf", 0.0f, true }, { 5, "1e39", 0.0f, true },
        { 5, "1e-50", 0.0f, false }, { 1, "1e38", 1.0f, false },
        // exponents that overflow the framework's reader
        { 5, "1e99999999999", 0.0f, true }, { 5, "1e-88888888888", 0.0f, false },
        { 5, "2.5e-0000000000000000001", 0.25f, false }, { 5, "-1e+33333333333", 0.0f, true },
    };
    for (const auto& c : cases)
    {
        auto v = PatchXml::valueFromText (layout.params[(size_t) c.param], c.text);
        EXPECT_EQ (! v.has_value(), c.ignored) << c.text;
        if (v)
        {
            EXPECT_EQ (*v, c.expected) << c.text;
        }
    }
}

TEST (StatePatchXml, IntegerAndMappingTables)
{
    struct IntCase { const char* text; int expected; };
    const IntCase ints[] = { { "12", 12 }, { "  -3", -3 }, { "+4", 4 }, { "7abc", 7 }, { "abc", 0 }, { "", 0 },
                             { "\t\n5", 5 }, { "99999999999999999999", 2147483647 }, { "-99999999999999999999", -2147483647 - 1 },
                             { "- 5", 0 }, { "1.9", 1 } };
    for (const auto& c : ints)
        EXPECT_EQ (PatchXml::parseInt (c.text), c.expected) << c.text;

    struct MapCase { bool rpn; int channel, number; bool kept; };
    const MapCase maps[] = { { false, 1, 0, true }, { false, 16, 127, true }, { false, 0, 5, false }, { false, 17, 5, false },
                             { false, -1, 5, false }, { false, 1, 128, false }, { false, 1, -1, false },
                             { true, 1, 16383, true }, { true, 1, 16384, false }, { true, 16, 200, true } };
    for (const auto& c : maps)
    {
        auto m = PatchXml::validatedMapping (c.rpn, c.channel, c.number);
        const bool kept = m.useRPNNRPN == c.rpn && m.midiChannel == c.channel && m.midiNumber == c.number;
        const bool cleared = ! m.useRPNNRPN && m.midiChannel == 0 && m.midiNumber == 128;
        EXPECT_TRUE (c.kept ? kept : cleared) << c.rpn << " " << c.channel << " " << c.number;
    }
}

TEST (StatePatchXml, ProgramNamesAndPresetPaths)
{
    struct NameCase { const char* path; const char* name; };
    const NameCase names[] = {
        { "/home/u/Documents/Velmor/Presets/SonovraQT2914/Init.vqtp", "Init" },
        { "/home/u/Documents/Velmor/Presets/SonovraQT2914/Funk\\Slow Quack.vqtp", "Slow Quack" },
        { "C:\\Users\\u\\Documents\\Funk\\Slow Quack.vqtp", "Slow Quack" },
        { "/p/Funk/Slow.Quack.vqtp", "Slow.Quack" }, { "/p/.hidden", ".hidden" }, { "/p/noext", "noext" },
        { "/p/dir.x/file", "file" }, { "name.vqtp", "name" },
    };
    for (const auto& c : names)
        EXPECT_EQ (PatchXml::programNameFromPath (c.path), c.name) << c.path;

    struct PathCase { const char* text; const char* stored; };
    const PathCase paths[] = {
        { "Funk/Slow Quack.vqtp", "Funk/Slow Quack.vqtp" }, { "Funk\\Slow Quack.vqtp", "Funk\\Slow Quack.vqtp" },
        { "Init.vqtp", "Init.vqtp" }, { "", "" }, { "../../../.bashrc", ".bashrc" }, { "a/../../b.vqtp", "b.vqtp" },
        { "/etc/passwd", "passwd" }, { "\\\\server\\share\\x.vqtp", "x.vqtp" }, { "C:\\Windows\\win.ini", "win.ini" },
        { "C:evil.vqtp", "evil.vqtp" }, { "..", "" }, { "/", "" },
    };
    for (const auto& c : paths)
        EXPECT_EQ (PatchXml::containedPresetPath (c.text), c.stored) << c.text;
}

TEST (StatePatchXml, PresetFileStatusTable)
{
    PatchState s;
    fillInitial (s, layout);
    current (s).channelValues[0][5] = 0.75f;
    const auto saved = PatchXml::writePresetFile (s, layout).toString();

    auto withVersion = [&] (const char* version)
    {
        return saved.replace ("presetVersion=\"1.0\"", version);
    };
    const auto reordered = saved.replace ("deviceProductID=\"com.velmor.sonovraqt2914\" deviceVersion=\"1.2.1\"",
                                          "deviceVersion=\"1.2.1\" deviceProductID=\"com.velmor.sonovraqt2914\"");

    struct Case { const char* name; juce::String text; int status; };
    const Case cases[] = {
        { "saved as it stands", saved, 1 },
        { "version 1.0", withVersion ("presetVersion=\"1.0\""), 1 },
        { "no version", withVersion (""), 1 },
        { "version 1.01", withVersion ("presetVersion=\"1.01\""), 4 },
        { "version 2", withVersion ("presetVersion=\"2\""), 4 },
        { "another root", saved.replace ("velmorPatch", "otherPatch"), 0 },
        { "root with other case", saved.replace ("velmorPatch", "VELMORpatch"), 1 },
        { "no Properties", "<velmorPatch><DeviceName>x</DeviceName></velmorPatch>", 0 },
        { "another product", saved.replace ("com.velmor.sonovraqt2914", "com.velmor.other"), 2 },
        { "product in other case", saved.replace ("com.velmor.sonovraqt2914", "com.velmor.SonovraQT2914"), 2 },
        { "attributes reordered", reordered, 2 },
    };
    for (const auto& c : cases)
    {
        auto xml = BoundedXml::parse (c.text);
        ASSERT_NE (xml, nullptr) << c.name;
        auto read = PatchXml::readPresetFile (xml.get(), layout);
        EXPECT_EQ (read.status, c.status) << c.name;

        const bool applies = c.status == 1 || c.status == 4;
        for (int k = 0; k < PatchXml::numValues; ++k)
        {
            EXPECT_EQ (read.values[(size_t) k].has_value(), applies) << c.name;
            if (applies)
            {
                EXPECT_EQ (*read.values[(size_t) k], current (s).channelValues[0][k].load()) << c.name << " " << k;
            }
        }
    }
    EXPECT_EQ (PatchXml::readPresetFile (nullptr, layout).status, 0);
}

TEST (StatePatchXml, PresetFileValuesAreMatchedByIdentifier)
{
    auto xml = BoundedXml::parse ("<velmorPatch><Properties deviceProductID=\"com.velmor.sonovraqt2914\" a=\"\" presetVersion=\"1.0\">"
                                  "<Value property=\"Sqt4_000200\">0.1</Value><Value property=\"nothing\">0.9</Value>"
                                  "<Value property=\"sqt4_000300\">0.9</Value><Value property=\"Sqt4_000200\">0.3</Value>"
                                  "<Value property=\"Sqt4_000020\"> true </Value><Value property=\"Sqt4_000030\">True</Value>"
                                  "<Value property=\"Sqt4_000400\">nan</Value><Other property=\"Sqt4_000410\">0.7</Other>"
                                  "</Properties></velmorPatch>");
    ASSERT_NE (xml, nullptr);
    auto read = PatchXml::readPresetFile (xml.get(), layout);
    ASSERT_EQ (read.status, 1);
    EXPECT_EQ (read.values[5], 0.3f);   // the last of two wins
    EXPECT_FALSE (read.values[6]);      // identifiers compare case-sensitively
    EXPECT_EQ (read.values[2], 1.0f);
    EXPECT_EQ (read.values[3], 0.0f);
    EXPECT_FALSE (read.values[7]);      // not a number: ignored
    EXPECT_EQ (read.values[8], 0.7f);   // the tag name is never looked at
    EXPECT_FALSE (read.values[0]);
}

TEST (StatePatchXml, IsModifiedThresholds)
{
    PatchState s;
    fillInitial (s, layout);
    current (s).channelValues[0][5] = 0.5f;
    current (s).channelValues[0][1] = 3.0f / 5.000001f;
    current (s).channelValues[0][2] = 0.3f; // a switch between 0 and 0.5 is off, and is saved so
    auto saved = reparse (PatchXml::writePresetFile (s, layout));
    ASSERT_NE (saved, nullptr);

    EXPECT_FALSE (PatchXml::isModified (saved.get(), layout, s));

    current (s).channelValues[0][5] = 0.5f + 2.0e-5f;
    EXPECT_TRUE (PatchXml::isModified (saved.get(), layout, s));
    current (s).channelValues[0][5] = 0.5f + 5.0e-6f;
    EXPECT_FALSE (PatchXml::isModified (saved.get(), layout, s));
    current (s).channelValues[0][5] = 0.5f;

    current (s).channelValues[0][2] = 0.6f;
    EXPECT_TRUE (PatchXml::isModified (saved.get(), layout, s));
    current (s).channelValues[0][2] = 0.0f;
    EXPECT_FALSE (PatchXml::isModified (saved.get(), layout, s));

    // only the active channel counts
    current (s).channelValues[1][5] = 0.9f;
    EXPECT_FALSE (PatchXml::isModified (saved.get(), layout, s));

    auto full = reparse (PatchXml::writeFullState (s, layout));
    EXPECT_FALSE (PatchXml::isModified (full.get(), layout, s));
    EXPECT_FALSE (PatchXml::isModified (nullptr, layout, s));
}

TEST (StatePatchXml, FullStateSelectionTable)
{
    PatchState source;
    fillDistinct (source);
    source.presets[3].activeChannel = 1;
    const auto text = PatchXml::writeFullState (source, layout).toString();
    const auto withActive = [&] (const char* attribute) { return text.replace ("activePreset=\"7\"", attribute); };

    struct Case { const char* name; juce::String text; int program, channel; };
    const Case cases[] = {
        { "program 3, channel B", withActive ("activePreset=\"3\""), 3, 1 },
        { "program 12", withActive ("activePreset=\"12\""), 0, 0 },
        { "program -1", withActive ("activePreset=\"-1\""), 0, 0 },
        { "no activePreset", withActive (""), 0, 0 },
        { "as saved", text, 7, source.presets[7].activeChannel },
    };
    for (const auto& c : cases)
    {
        auto xml = BoundedXml::parse (c.text);
        ASSERT_NE (xml, nullptr) << c.name;
        PatchState s;
        fillInitial (s, layout);
        ASSERT_TRUE (PatchXml::readFullState (*xml, layout, s));
        EXPECT_EQ (s.currentPreset, c.program) << c.name;
        EXPECT_EQ (s.presets[c.program].activeChannel.load(), c.channel) << c.name;
        expectSane (s);
    }
}

TEST (StatePatchXml, FullStateEdgeDocuments)
{
    PatchState before;
    fillDistinct (before);
    before.presets[0].activeChannel = 1;

    {   // no "Properties": the table stays, program 0 becomes current with channel A
        auto xml = BoundedXml::parse ("<velmorPatch version=\"1.0\"><DeviceName>x</DeviceName></velmorPatch>");
        PatchState s = before;
        ASSERT_TRUE (PatchXml::readFullState (*xml, layout, s));
        EXPECT_EQ (s.currentPreset, 0);
        EXPECT_EQ (s.presets[0].activeChannel.load(), 0);
        s.presets[0].activeChannel = 1;
        s.currentPreset = before.currentPreset;
        EXPECT_TRUE (sameState (s, before));
    }
    {   // another root: rejected, nothing changes
        auto xml = BoundedXml::parse ("<otherPatch><Properties/></otherPatch>");
        PatchState s = before;
        EXPECT_FALSE (PatchXml::readFullState (*xml, layout, s));
        EXPECT_FALSE (PatchXml::readProgramState (*xml, layout, s));
        EXPECT_TRUE (sameState (s, before));
    }
    {   // a preset file read as a full state: its values count as programs
        PatchState p;
        fillInitial (p, layout);
        auto xml = reparse (PatchXml::writePresetFile (p, layout));
        PatchState s = before;
        ASSERT_TRUE (PatchXml::readFullState (*xml, layout, s));
        for (int i = 0; i < 11; ++i)
        {
            EXPECT_EQ (s.presets[i].activeChannel.load(), 0);
            EXPECT_EQ (s.presets[i].presetPath[0], "");
        }
        EXPECT_EQ (s.presets[11].presetPath[0], before.presets[11].presetPath[0]);
        EXPECT_EQ (s.currentPreset, 0);
    }
}

namespace
{
    juce::String repeated (const juce::String& s, int n)
    {
        const auto piece = s.toStdString();
        std::string out;
        out.reserve (piece.size() * (size_t) n);
        for (int i = 0; i < n; ++i)
            out += piece;
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }

    const juce::String head = "<velmorPatch><Properties a=\"x\" b=\"\" c=\"\" activePreset=\"0\">";
    const juce::String tail = "</Properties></velmorPatch>";

    juce::String program (const juce::String& activeChannel, const juce::String& channels)
    {
        return "<Preset preset=\"0\" activeChannel=\"" + activeChannel + "\">" + channels + "</Preset>";
    }

    juce::String channel (const juce::String& path, const juce::String& values)
    {
        return "<Channel channel=\"0\" presetPath=\"" + path + "\">" + values + "</Channel>";
    }

    juce::String value (const char* id, const juce::String& text)
    {
        return juce::String ("<Value property=\"") + id + "\" type=\"number\">" + text + "</Value>";
    }
}

// Each case is named by what it attacks. Whatever the document, the table stays usable and only
// what the document may change changes.
TEST (StatePatchXml, HostileDocumentsTable)
{
    struct Case { const char* name; juce::String text; };
    const auto aChannel = channel ("a.vqtp", value ("Sqt4_000200", "0.3"));
    const Case cases[] = {
        { "thirteen programs", head + repeated (program ("1", aChannel), 13) + tail },
        { "three channels", head + program ("0", repeated (aChannel, 3)) + tail },
        { "many programs", head + repeated ("<P/>", 15000) + tail },
        { "active channel 7", head + program ("7", aChannel) + tail },
        { "active channel -1", head + program ("-1", aChannel) + tail },
        { "active channel huge", head + program ("99999999999999999999", aChannel) + tail },
        { "active preset huge", head.replace ("activePreset=\"0\"", "activePreset=\"4294967296\"") + program ("0", aChannel) + tail },
        { "value nan", head + program ("0", channel ("a", value ("Sqt4_000200", "nan"))) + tail },
        { "value inf", head + program ("0", channel ("a", value ("Sqt4_000200", "-inf"))) + tail },
        { "value 1e39", head + program ("0", channel ("a", value ("Sqt4_000200", "1e39"))) + tail },
        { "value 1e308", head + program ("0", channel ("a", value ("Sqt4_000010", "1e308"))) + tail },
        { "value out of range", head + program ("0", channel ("a", value ("Sqt4_000200", "-7") + value ("Sqt4_000300", "12"))) + tail },
        { "value text huge", head + program ("0", channel ("a", value ("Sqt4_000200", repeated ("9", 100000)))) + tail },
        { "value nested deep", head + program ("0", channel ("a", value ("Sqt4_000200", repeated ("<x>", 20) + "0.4" + repeated ("</x>", 20)))) + tail },
        { "path huge", head + program ("0", channel (repeated ("x", 5000), aChannel)) + tail },
        { "path escaping", head + program ("0", channel ("../../../../.bashrc", "")) + tail },
        { "path absolute", head + program ("0", channel ("/etc/passwd", "")) + tail },
        { "midi channel 17", "<velmorPatch><MidiProperties><MidiCC property=\"Sqt4_000000\" useRPNNRPN=\"false\" midiChannel=\"17\" midiNumber=\"5\"/></MidiProperties></velmorPatch>" },
        { "midi number 128", "<velmorPatch><MidiProperties><MidiCC property=\"Sqt4_000100\" useRPNNRPN=\"false\" midiChannel=\"1\" midiNumber=\"128\"/></MidiProperties></velmorPatch>" },
        { "rpn number 16384", "<velmorPatch><MidiProperties><MidiCC property=\"Sqt4_000100\" useRPNNRPN=\"true\" midiChannel=\"1\" midiNumber=\"16384\"/></MidiProperties></velmorPatch>" },
        { "midi negative", "<velmorPatch><MidiProperties><MidiCC property=\"Sqt4_000000\" useRPNNRPN=\"true\" midiChannel=\"-2147483648\" midiNumber=\"-1\"/></MidiProperties></velmorPatch>" },
        { "midi without attributes", "<velmorPatch><MidiProperties><MidiCC/><MidiCC property=\"Sqt4_000000\"/></MidiProperties></velmorPatch>" },
        { "attributes missing", "<velmorPatch><Properties><Preset><Channel><Value/></Channel></Preset></Properties></velmorPatch>" },
        { "text where elements go", "<velmorPatch><Properties>text<Preset>text<Channel>text</Channel></Preset></Properties></velmorPatch>" },
        { "two Properties", head + program ("1", aChannel) + "</Properties><Properties activePreset=\"0\">" + program ("0", aChannel) + tail },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto xml = BoundedXml::parse (c.text);
        ASSERT_NE (xml, nullptr);

        PatchState full;
        fillDistinct (full);
        EXPECT_TRUE (PatchXml::readFullState (*xml, layout, full));
        expectSane (full);

        PatchState program;
        fillDistinct (program);
        EXPECT_TRUE (PatchXml::readProgramState (*xml, layout, program));
        expectSane (program);

        auto preset = PatchXml::readPresetFile (xml.get(), layout);
        for (auto& v : preset.values)
            if (v)
            {
                EXPECT_TRUE (std::isfinite (*v) && *v >= 0.0f && *v <= 1.0f);
            }
        PatchXml::isModified (xml.get(), layout, full);

        // what was read writes and reads back unchanged
        auto again = reparse (PatchXml::writeFullState (full, layout));
        ASSERT_NE (again, nullptr);
        PatchState reread;
        fillInitial (reread, layout);
        PatchXml::readFullState (*again, layout, reread);
        EXPECT_TRUE (sameState (full, reread));
    }
}

TEST (StatePatchXml, HostileValuesKeepOrClampWhatIsStored)
{
    PatchState s;
    fillInitial (s, layout);
    auto xml = BoundedXml::parse (head + program ("0", channel ("a",
                                      value ("Sqt4_000200", "nan") + value ("Sqt4_000300", "1e39") + value ("Sqt4_000400", "-2")
                                      + value ("Sqt4_000410", "5") + value ("Sqt4_000010", "17")))
                                  + tail);
    ASSERT_TRUE (PatchXml::readFullState (*xml, layout, s));
    EXPECT_EQ (s.presets[0].channelValues[0][5].load(), 0.5f); // ignored: the initial value stays
    EXPECT_EQ (s.presets[0].channelValues[0][6].load(), 0.5f);
    EXPECT_EQ (s.presets[0].channelValues[0][7].load(), 0.0f);
    EXPECT_EQ (s.presets[0].channelValues[0][8].load(), 1.0f);
    EXPECT_EQ (s.presets[0].channelValues[0][1].load(), 1.0f);

    auto midi = BoundedXml::parse ("<velmorPatch><MidiProperties>"
                                   "<MidiCC property=\"Sqt4_000000\" useRPNNRPN=\"false\" midiChannel=\"17\" midiNumber=\"5\"/>"
                                   "<MidiCC property=\"Sqt4_000100\" useRPNNRPN=\"true\" midiChannel=\"2\" midiNumber=\"300\"/>"
                                   "</MidiProperties></velmorPatch>");
    s.midiMappings[0] = PatchXml::validatedMapping (false, 1, 7);
    ASSERT_TRUE (PatchXml::readFullState (*midi, layout, s));
    EXPECT_EQ (s.midiMappings[0].midiChannel, 0);
    EXPECT_EQ (s.midiMappings[0].midiNumber, 128);
    EXPECT_TRUE (s.midiMappings[1].useRPNNRPN);
    EXPECT_EQ (s.midiMappings[1].midiNumber, 300);

    auto paths = BoundedXml::parse (head + program ("0", channel (repeated ("x", 5000), "") + channel ("../../x.vqtp", "")) + tail);
    ASSERT_TRUE (PatchXml::readFullState (*paths, layout, s));
    EXPECT_EQ (s.presets[0].presetPath[0], "a"); // too long to be a path: the stored one stays
    EXPECT_EQ (s.presets[0].presetPath[1], "x.vqtp");
}

//==============================================================================
TEST (StateBoundedXml, AcceptsWhatTheWritersAndEditorsProduce)
{
    PatchState s;
    fillDistinct (s);
    for (auto& xml : { PatchXml::writeFullState (s, layout), PatchXml::writeProgramState (s, layout), PatchXml::writePresetFile (s, layout) })
    {
        for (auto format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
        {
            const auto text = xml.toString (format);
            auto parsed = BoundedXml::parse (text);
            ASSERT_NE (parsed, nullptr);
            EXPECT_TRUE (parsed->isEquivalentTo (&xml, false));
        }
    }

    const char* handWritten[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- saved by hand -->\n<velmorPatch version='1.0'>\r\n"
        "  <Properties deviceProductID=\"com.velmor.sonovraqt2914\" deviceVersion=\"1.2.1\" presetVersion=\"1.0\">\n"
        "    <!-- range --><Value property=\"Sqt4_000200\" type=\"number\"><![CDATA[0.3]]></Value>\n"
        "    <Value property=\"Sqt4_000300\" type = \"number\" >0.&#x34;</Value>\n"
        "  </Properties>\n</velmorPatch>\n",
        "<velmorPatch/>",
        "< velmorPatch a=\"&amp;&lt;&gt;&quot;&apos;&#233;\"><?pi x?></velmorPatch>",
    };
    for (auto* text : handWritten)
    {
        auto mine = BoundedXml::parse (juce::String::fromUTF8 (text));
        auto theirs = juce::parseXML (juce::String::fromUTF8 (text));
        ASSERT_NE (mine, nullptr) << text;
        ASSERT_NE (theirs, nullptr) << text;
        EXPECT_TRUE (mine->isEquivalentTo (theirs.get(), false)) << text;
    }

    auto handXml = BoundedXml::parse (juce::String::fromUTF8 (handWritten[0]));
    auto read = PatchXml::readPresetFile (handXml.get(), layout);
    EXPECT_EQ (read.status, 1);
    EXPECT_EQ (read.values[5], 0.3f);
    EXPECT_EQ (read.values[6], 0.4f);
}

TEST (StateBoundedXml, RejectsWhatCouldHurtTheHost)
{
    auto nested = [] (int depth) { return repeated ("<a>", depth) + repeated ("</a>", depth); };
    EXPECT_NE (BoundedXml::parse (nested (BoundedXml::maxDepth)), nullptr);

    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "nesting one too deep", nested (BoundedXml::maxDepth + 1) },
        { "nesting a million deep", repeated ("<a>", 1000000) },
        { "nesting through empty tag names", "<a>" + repeated ("< b>", 100) },
        { "too many elements", "<a>" + repeated ("<b/>", BoundedXml::maxElements) + "</a>" },
        { "document type", "<!DOCTYPE a [<!ENTITY e \"<b><b><b>\">]><a>&e;</a>" },
        { "external entity", "<!DOCTYPE a SYSTEM \"/etc/passwd\"><a>&x;</a>" },
        { "named entity", "<a>&e;</a>" },
        { "entity with markup", "<a>&<b><b>;</a>" },
        { "entity without end", "<a>&amp</a>" },
        { "character reference zero", "<a>&#0;</a>" },
        { "character reference surrogate", "<a>&#xD800;</a>" },
        { "character reference too big", "<a>&#x110000;</a>" },
        { "character reference not a number", "<a>&#1a;</a>" },
        { "unterminated comment", "<a><!-- </a>" },
        { "unterminated element", "<a><b></b>" },
        { "unterminated close tag", "<a></a" },
        { "unterminated attribute", "<a b=\"x></a>" },
        { "attribute without quotes", "<a b=x></a>" },
        { "attribute without value", "<a b></a>" },
        { "unterminated CDATA", "<a><![CDATA[x</a>" },
        { "other markup", "<a><!ELEMENT b></a>" },
        { "text after an instruction (the framework parser never returns)", "<a><?pi?>x</a>" },
        { "text after an instruction and a comment", "<a> <?pi?><!-- c -->x</a>" },
        { "no element", "just text" },
        { "empty", "" },
        { "too large", "<a>" + repeated ("x", BoundedXml::maxTextBytes) + "</a>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BoundedXml::parse (c.text), nullptr) << c.name;
}

TEST (StateBoundedXml, BinaryBlocksTable)
{
    PatchState s;
    fillDistinct (s);
    const auto good = toBlock (PatchXml::writeFullState (s, layout));
    EXPECT_NE (BoundedXml::parseBinary (good.getData(), (int) good.getSize()), nullptr);

    auto withHeader = [&] (juce::uint32 magic, juce::uint32 length)
    {
        auto b = good;
        static_cast<juce::uint32*> (b.getData())[0] = juce::ByteOrder::swapIfBigEndian (magic);
        static_cast<juce::uint32*> (b.getData())[1] = juce::ByteOrder::swapIfBigEndian (length);
        return b;
    };
    auto truncated = good;
    truncated.setSize (good.getSize() / 2);
    juce::MemoryBlock random (4096);
    juce::Random rng (42);
    rng.fillBitsRandomly (random.getData(), random.getSize());
    auto invalidUtf8 = blockOfText ("<velmorPatch a=\"xx\"/>");
    static_cast<char*> (invalidUtf8.getData())[8 + 16] = (char) 0xff; // a byte that UTF-8 never holds
    const auto textLength = (juce::uint32) good.getSize() - 9;

    struct Case { const char* name; juce::MemoryBlock block; bool parses; };
    const Case cases[] = {
        { "empty", juce::MemoryBlock(), false },
        { "header only", juce::MemoryBlock (good.getData(), 8), false },
        { "nine bytes", juce::MemoryBlock (good.getData(), 9), false },
        { "wrong magic", withHeader (0x21324357, textLength), false },
        { "length zero", withHeader (0x21324356, 0), false },
        { "length negative", withHeader (0x21324356, 0x80000000u), false },
        { "length beyond the block", withHeader (0x21324356, 0x7fffffffu), true },
        { "length cuts the text", withHeader (0x21324356, 100), false },
        { "truncated", truncated, false },
        { "random bytes", random, false },
        { "invalid UTF-8", invalidUtf8, false },
        { "text of another root", blockOfText ("<other/>"), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BoundedXml::parseBinary (c.block.getData(), (int) c.block.getSize()) != nullptr, c.parses) << c.name;

    EXPECT_EQ (BoundedXml::parseBinary (nullptr, 100), nullptr);
    EXPECT_EQ (BoundedXml::parseBinary (good.getData(), -5), nullptr);
}
