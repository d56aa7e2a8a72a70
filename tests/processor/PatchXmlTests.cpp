// The "velmorPatch" format on its own: writers, readers and value texts, without a processor.
#include "tests/processor/PatchStateSupport.h"

#include "ProductIdentity.h"

using namespace PatchStateTest;

namespace
{
    PresetSlot& current (PatchState& s) { return s.presets[s.currentPreset]; }

    // The head attributes of "Properties" as this build writes them.
    const juce::String productID = juce::String ("deviceProductID=\"") + ProductIdentity::productIdentifier + "\"";
    const juce::String deviceVersion = juce::String ("deviceVersion=\"") + ProductIdentity::version + "\"";
}

TEST (StatePatchXml, FullStateRoundTripRestoresEverythingAndRewritesByteIdentical)
{
    PatchState first;
    fillDistinct (first);
    auto block = toBlock (PatchXml::writeFullState (first));

    auto xml = BoundedXml::parseBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    PatchState second;
    fillInitial (second);
    ASSERT_TRUE (PatchXml::readFullState (*xml, second, presetFolder()));

    EXPECT_TRUE (sameState (first, second));
    EXPECT_EQ (second.presets[3].presetPath[0].get(), juce::String (juce::CharPointer_UTF8 ("日本/ワウ.vqtp6")));
    EXPECT_EQ (toBlock (PatchXml::writeFullState (second)), block);
}

TEST (StatePatchXml, ProgramStateTakenAtOneProgramOverwritesOnlyTheCurrentOne)
{
    PatchState source;
    fillDistinct (source);
    source.currentPreset = 2;
    auto xml = reparse (PatchXml::writeProgramState (source));
    ASSERT_NE (xml, nullptr);

    PatchState target;
    fillInitial (target);
    target.currentPreset = 5;
    const PatchState before = target;
    ASSERT_TRUE (PatchXml::readProgramState (*xml, target, presetFolder()));

    EXPECT_EQ (target.currentPreset, 5);
    for (int p = 0; p < PatchXml::numPrograms; ++p)
    {
        const auto& expected = p == 5 ? source.presets[2] : before.presets[p];
        EXPECT_EQ (target.presets[p].activeChannel.load(), expected.activeChannel.load()) << p;
        for (int c = 0; c < PatchXml::numChannels; ++c)
        {
            EXPECT_EQ (target.presets[p].presetPath[c].get(), expected.presetPath[c].get());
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
    fillInitial (s);
    s.currentPreset = 4;
    s.presets[4].activeChannel = 1;
    s.presets[4].channelValues[1][5] = 0.25f;

    const auto preset = PatchXml::writePresetFile (s).toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_TRUE (preset.startsWith ("<velmorPatch version=\"1.0\"><DeviceName>Sonovra QT2914</DeviceName>"
                                    "<Properties " + productID + " " + deviceVersion + " presetVersion=\"1.0\">"
                                    "<Value property=\"Sqt4_000000\" type=\"boolean\">true</Value>"
                                    "<Value property=\"Sqt4_000010\" type=\"number\">0</Value>")) << preset;
    EXPECT_TRUE (preset.contains ("<Value property=\"Sqt4_000200\" type=\"number\">0.25000</Value>"));
    EXPECT_TRUE (preset.endsWith ("<Value property=\"Sqt4_000500\" type=\"number\">0.50000</Value></Properties></velmorPatch>"));
    EXPECT_FALSE (preset.contains ("MidiProperties"));

    const auto full = PatchXml::writeFullState (s).toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_TRUE (full.contains ("presetVersion=\"1.0\" activePreset=\"4\"><Preset preset=\"0\" activeChannel=\"0\">"
                                "<Channel channel=\"0\" presetPath=\"Init.vqtp\"><Value property=\"Sqt4_000000\"")) << full;
    EXPECT_TRUE (full.contains ("<Preset preset=\"4\" activeChannel=\"1\">"));
    EXPECT_TRUE (full.endsWith ("</Properties><MidiProperties>"
                                "<MidiCC property=\"Sqt4_000000\" useRPNNRPN=\"false\" midiChannel=\"0\" midiNumber=\"128\"/>"
                                "<MidiCC property=\"Sqt4_000100\" useRPNNRPN=\"false\" midiChannel=\"0\" midiNumber=\"128\"/>"
                                "</MidiProperties></velmorPatch>")) << full;

    const auto program = PatchXml::writeProgramState (s).toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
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
        EXPECT_EQ (PatchXml::valueText (c.param, c.stored), c.text) << c.param << " " << c.stored;

    // the decimal point does not follow the locale
    if (std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr)
    {
        EXPECT_EQ (PatchXml::valueText (5, 0.25f), "0.25000");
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
        { 5, "0.25", 0.25f, false }, { 5, "2", 1.0f, false }, { 5, "-3", 0.0f, false },
        { 5, " 0.25\n", 0.25f, false }, { 5, "+.5", 0.5f, false }, { 5, "5e-1", 0.5f, false }, { 5, "1.", 1.0f, false },
        // no number: the framework's reader would give 0 or the first digits
        { 5, "abc", 0.0f, true }, { 5, "", 0.0f, true }, { 5, "0,7", 0.0f, true }, { 5, "0.7 dB", 0.0f, true },
        { 5, "1e", 0.0f, true }, { 5, ".", 0.0f, true }, { 5, "--1", 0.0f, true }, { 1, "two", 0.0f, true },
        { 5, "nan", 0.0f, true }, { 5, "inf", 0.0f, true }, { 5, "-inf", 0.0f, true }, { 5, "1e39", 0.0f, true },
        { 5, "1e-50", 0.0f, false }, { 1, "1e38", 1.0f, false },
        // exponents that overflow the framework's reader
        { 5, "1e99999999999", 0.0f, true }, { 5, "1e-88888888888", 0.0f, false },
        { 5, "2.5e-0000000000000000001", 0.25f, false }, { 5, "-1e+33333333333", 0.0f, true },
    };
    for (const auto& c : cases)
    {
        auto v = PatchXml::valueFromText (c.param, c.text);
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

    // A path is kept when it resolves inside the preset folder, written with "/" or "\\"; any other
    // keeps only its file name, so that a later save cannot be steered outside the folder.
    const char withNul[] = "Funk/Wah\0/../../../.bashrc";
    struct PathCase { const char* name; juce::String text; const char* stored; };
    const PathCase paths[] = {
        { "plain", "Funk/Slow Quack.vqtp", "Funk/Slow Quack.vqtp" },
        { "written on Windows", "Funk\\Slow Quack.vqtp", "Funk\\Slow Quack.vqtp" },
        { "file name", "Init.vqtp", "Init.vqtp" },
        { "empty", "", "" },
        { "climbing out", "../../../.bashrc", ".bashrc" },
        { "climbing out from inside", "a/../../b.vqtp", "b.vqtp" },
        { "climbing out after a sub-folder", "a/../../x", "x" },
        { "climbing out after a dot", "./../x", "x" },
        { "climbing out with backslashes", "Funk\\..\\..\\evil.vqtp", "evil.vqtp" },
        { "climbing out, mixed separators", "Funk/..\\../evil.vqtp", "evil.vqtp" },
        { "staying inside", "Funk/../Wah.vqtp", "Funk/../Wah.vqtp" },
        { "home folder", "~/.bashrc", ".bashrc" },
        { "another user's home", "~root/x", "x" },
        { "home folder alone", "~", "" },
        { "a tilde inside is a name", "Funk/~root.vqtp", "Funk/~root.vqtp" },
        { "embedded NUL", juce::String::fromUTF8 (withNul, (int) sizeof (withNul) - 1), "Funk/Wah" },
        { "absolute", "/etc/passwd", "passwd" },
        { "network share", "\\\\server\\share\\x.vqtp", "x.vqtp" },
        { "drive", "C:\\Windows\\win.ini", "win.ini" },
        { "drive-relative", "C:evil.vqtp", "evil.vqtp" },
        { "parent", "..", "" },
        { "root", "/", "" },
    };
    for (const auto& c : paths)
    {
        const auto stored = PatchXml::containedPresetPath (c.text, presetFolder());
        EXPECT_EQ (stored, c.stored) << c.name;
        // what is stored is inside the folder and stays as it is when read again
        EXPECT_TRUE (stored.isEmpty() || presetFolder().getChildFile (stored.replaceCharacter ('\\', '/')).isAChildOf (presetFolder())) << c.name;
        EXPECT_EQ (PatchXml::containedPresetPath (stored, presetFolder()), stored) << c.name;
    }
}

TEST (StatePatchXml, PresetFileStatusTable)
{
    PatchState s;
    fillInitial (s);
    current (s).channelValues[0][5] = 0.75f;
    const auto saved = PatchXml::writePresetFile (s).toString();

    auto withVersion = [&] (const char* version)
    {
        return saved.replace ("presetVersion=\"1.0\"", version);
    };
    const auto reordered = saved.replace (productID + " " + deviceVersion, deviceVersion + " " + productID);
    ASSERT_NE (reordered, saved);
    const juce::String id (ProductIdentity::productIdentifier);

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
        { "another product", saved.replace (id, "com.velmor.other"), 2 },
        { "product in other case", saved.replace (id, id.toUpperCase()), 2 },
        { "no product", saved.replace (productID, ""), 2 },
        // attributes are read by their names, whatever their order
        { "attributes reordered", reordered, 1 },
        { "an attribute before the product", saved.replace (productID, "author=\"me\" " + productID), 1 },
    };
    for (const auto& c : cases)
    {
        auto xml = BoundedXml::parse (c.text);
        ASSERT_NE (xml, nullptr) << c.name;
        auto read = PatchXml::readPresetFile (xml.get());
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
    EXPECT_EQ (PatchXml::readPresetFile (nullptr).status, 0);
}

TEST (StatePatchXml, PresetFileValuesAreMatchedByIdentifier)
{
    const auto document = [] (const juce::String& more)
    {
        return "<velmorPatch><Properties " + productID + " a=\"\" presetVersion=\"1.0\">"
               "<Value property=\"Sqt4_000200\">0.1</Value><Value property=\"nothing\">0.9</Value>"
               "<Value property=\"sqt4_000300\">0.9</Value><Value property=\"Sqt4_000200\">0.3</Value>"
               "<Value property=\"Sqt4_000020\"> true </Value><Value property=\"Sqt4_000030\">True</Value>"
               "<Other property=\"Sqt4_000410\">0.7</Other>" + more + "</Properties></velmorPatch>";
    };
    auto xml = BoundedXml::parse (document ({}));
    ASSERT_NE (xml, nullptr);
    auto read = PatchXml::readPresetFile (xml.get());
    ASSERT_EQ (read.status, 1);
    EXPECT_EQ (read.values[5], 0.3f);   // the last of two wins
    EXPECT_FALSE (read.values[6]);      // identifiers compare case-sensitively: a parameter we do not have
    EXPECT_EQ (read.values[2], 1.0f);
    EXPECT_EQ (read.values[3], 0.0f);
    EXPECT_EQ (read.values[8], 0.7f);   // the tag name is never looked at
    EXPECT_FALSE (read.values[7]);
    EXPECT_FALSE (read.values[0]);

    // one value that cannot be read, and the file holds no setting
    auto unreadable = BoundedXml::parse (document ("<Value property=\"Sqt4_000400\">nan</Value>"));
    ASSERT_NE (unreadable, nullptr);
    read = PatchXml::readPresetFile (unreadable.get());
    EXPECT_EQ (read.status, 0);
    for (const auto& v : read.values)
        EXPECT_FALSE (v);
}

// A value's text may come in pieces: CDATA sections, text around comments. They read as one text,
// in order, up to as many as the parser lets through.
TEST (StatePatchXml, ValueTextInPiecesReadsAsOneText)
{
    const auto document = [] (const juce::String& text)
    {
        return "<velmorPatch><Properties " + productID + "><Value property=\"Sqt4_000200\">" + text
               + "</Value></Properties></velmorPatch>";
    };
    const int mostSections = BoundedXml::maxNodes - 3; // beside the three elements
    struct Case { const char* name; juce::String text; float expected; };
    const Case cases[] = {
        { "sections", "<![CDATA[0.]]><![CDATA[2]]><![CDATA[5]]>", 0.25f },
        { "text, comment and section", "0.<!-- x -->2<![CDATA[5]]>", 0.25f },
        { "the most sections", "<![CDATA[0.2]]>" + repeated ("<![CDATA[5]]>", mostSections - 1), 0.255555555f },
    };
    for (const auto& c : cases)
    {
        auto xml = BoundedXml::parse (document (c.text));
        ASSERT_NE (xml, nullptr) << c.name;
        const auto read = PatchXml::readPresetFile (xml.get());
        ASSERT_EQ (read.status, 1) << c.name;
        ASSERT_TRUE (read.values[5]) << c.name;
        EXPECT_NEAR (*read.values[5], c.expected, 1.0e-6f) << c.name;
    }
}

TEST (StatePatchXml, IsModifiedThresholds)
{
    PatchState s;
    fillInitial (s);
    current (s).channelValues[0][5] = 0.5f;
    current (s).channelValues[0][1] = 3.0f / 5.000001f;
    current (s).channelValues[0][2] = 0.3f; // a switch between 0 and 0.5 is off, and is saved so
    auto saved = reparse (PatchXml::writePresetFile (s));
    ASSERT_NE (saved, nullptr);

    EXPECT_FALSE (PatchXml::isModified (saved.get(), s));

    current (s).channelValues[0][5] = 0.5f + 2.0e-5f;
    EXPECT_TRUE (PatchXml::isModified (saved.get(), s));
    current (s).channelValues[0][5] = 0.5f + 5.0e-6f;
    EXPECT_FALSE (PatchXml::isModified (saved.get(), s));
    current (s).channelValues[0][5] = 0.5f;

    current (s).channelValues[0][2] = 0.6f;
    EXPECT_TRUE (PatchXml::isModified (saved.get(), s));
    current (s).channelValues[0][2] = 0.0f;
    EXPECT_FALSE (PatchXml::isModified (saved.get(), s));

    // only the active channel counts
    current (s).channelValues[1][5] = 0.9f;
    EXPECT_FALSE (PatchXml::isModified (saved.get(), s));

    auto full = reparse (PatchXml::writeFullState (s));
    EXPECT_FALSE (PatchXml::isModified (full.get(), s));
    EXPECT_FALSE (PatchXml::isModified (nullptr, s));
}

TEST (StatePatchXml, FullStateSelectionTable)
{
    PatchState source;
    fillDistinct (source);
    source.presets[3].activeChannel = 1;
    const auto text = PatchXml::writeFullState (source).toString();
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
        fillInitial (s);
        ASSERT_TRUE (PatchXml::readFullState (*xml, s, presetFolder()));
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
        ASSERT_TRUE (PatchXml::readFullState (*xml, s, presetFolder()));
        EXPECT_EQ (s.currentPreset, 0);
        EXPECT_EQ (s.presets[0].activeChannel.load(), 0);
        s.presets[0].activeChannel = 1;
        s.currentPreset = before.currentPreset;
        EXPECT_TRUE (sameState (s, before));
    }
    {   // another root: rejected, nothing changes
        auto xml = BoundedXml::parse ("<otherPatch><Properties/></otherPatch>");
        PatchState s = before;
        EXPECT_FALSE (PatchXml::readFullState (*xml, s, presetFolder()));
        EXPECT_FALSE (PatchXml::readProgramState (*xml, s, presetFolder()));
        EXPECT_TRUE (sameState (s, before));
    }
    {   // a preset file read as a full state: its values count as programs
        PatchState p;
        fillInitial (p);
        auto xml = reparse (PatchXml::writePresetFile (p));
        PatchState s = before;
        ASSERT_TRUE (PatchXml::readFullState (*xml, s, presetFolder()));
        for (int i = 0; i < 11; ++i)
        {
            EXPECT_EQ (s.presets[i].activeChannel.load(), 0);
            EXPECT_EQ (s.presets[i].presetPath[0].get(), "");
        }
        EXPECT_EQ (s.presets[11].presetPath[0].get(), before.presets[11].presetPath[0].get());
        EXPECT_EQ (s.currentPreset, 0);
    }
}

namespace
{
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
        EXPECT_TRUE (PatchXml::readFullState (*xml, full, presetFolder()));
        expectSane (full);

        PatchState program;
        fillDistinct (program);
        EXPECT_TRUE (PatchXml::readProgramState (*xml, program, presetFolder()));
        expectSane (program);

        auto preset = PatchXml::readPresetFile (xml.get());
        for (auto& v : preset.values)
            if (v)
            {
                EXPECT_TRUE (std::isfinite (*v) && *v >= 0.0f && *v <= 1.0f);
            }
        PatchXml::isModified (xml.get(), full);

        // what was read writes and reads back unchanged
        auto again = reparse (PatchXml::writeFullState (full));
        ASSERT_NE (again, nullptr);
        PatchState reread;
        fillInitial (reread);
        PatchXml::readFullState (*again, reread, presetFolder());
        EXPECT_TRUE (sameState (full, reread));
    }
}

TEST (StatePatchXml, HostileValuesKeepOrClampWhatIsStored)
{
    PatchState s;
    fillInitial (s);
    auto xml = BoundedXml::parse (head + program ("0", channel ("a",
                                      value ("Sqt4_000200", "nan") + value ("Sqt4_000300", "1e39") + value ("Sqt4_000400", "-2")
                                      + value ("Sqt4_000410", "5") + value ("Sqt4_000010", "17")))
                                  + tail);
    ASSERT_TRUE (PatchXml::readFullState (*xml, s, presetFolder()));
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
    ASSERT_TRUE (PatchXml::readFullState (*midi, s, presetFolder()));
    EXPECT_EQ (s.midiMappings[0].midiChannel, 0);
    EXPECT_EQ (s.midiMappings[0].midiNumber, 128);
    EXPECT_TRUE (s.midiMappings[1].useRPNNRPN);
    EXPECT_EQ (s.midiMappings[1].midiNumber, 300);

    auto paths = BoundedXml::parse (head + program ("0", channel (repeated ("x", 5000), "") + channel ("../../x.vqtp", "")) + tail);
    ASSERT_TRUE (PatchXml::readFullState (*paths, s, presetFolder()));
    EXPECT_EQ (s.presets[0].presetPath[0].get(), "a"); // too long to be a path: the stored one stays
    EXPECT_EQ (s.presets[0].presetPath[1].get(), "x.vqtp");
}
