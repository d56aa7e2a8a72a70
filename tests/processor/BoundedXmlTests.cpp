// Parsing outside XML without trusting it: what the bounded parser accepts and rejects, in text
// and in the framework's binary blocks.
#include "tests/processor/PatchStateSupport.h"

#include <functional>
#include <sys/stat.h>

using namespace PatchStateTest;

TEST (StateBoundedXml, AcceptsWhatTheWritersAndEditorsProduce)
{
    PatchState s;
    fillDistinct (s);
    for (auto& xml : { PatchXml::writeFullState (s), PatchXml::writeProgramState (s), PatchXml::writePresetFile (s) })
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
    auto read = PatchXml::readPresetFile (handXml.get());
    EXPECT_EQ (read.status, 1);
    EXPECT_EQ (read.values[5], 0.3f);
    EXPECT_EQ (read.values[6], 0.4f);
}

TEST (StateBoundedXml, RejectsWhatCouldHurtTheHost)
{
    auto nested = [] (int depth) { return repeated ("<a>", depth) + repeated ("</a>", depth); };
    EXPECT_NE (BoundedXml::parse (nested (BoundedXml::maxDepth)), nullptr);
    // elements and CDATA sections count alike, each becoming a node of the tree
    EXPECT_NE (BoundedXml::parse ("<a>" + repeated ("<b/><![CDATA[x]]>", BoundedXml::maxNodes / 2 - 1) + "<b/></a>"), nullptr);

    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "nesting one too deep", nested (BoundedXml::maxDepth + 1) },
        { "nesting a million deep", repeated ("<a>", 1000000) },
        { "nesting through empty tag names", "<a>" + repeated ("< b>", 100) },
        { "too many elements", "<a>" + repeated ("<b/>", BoundedXml::maxNodes) + "</a>" },
        { "too many CDATA sections", "<a>" + repeated ("<![CDATA[5]]>", BoundedXml::maxNodes) + "</a>" },
        { "too many elements and CDATA sections", "<a>" + repeated ("<b/><![CDATA[x]]>", BoundedXml::maxNodes / 2) + "</a>" },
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

// Every distinct attribute name costs the framework's global string pool more than the last:
// documents of unique names are capped far above anything ours hold (about 600, four per element).
TEST (StateBoundedXml, AttributesAreCappedPerElementAndInTotal)
{
    int nextName = 0;
    // an element with n attributes, every name new
    auto element = [&nextName] (int n)
    {
        juce::String e ("<b");
        for (int i = 0; i < n; ++i)
            e << " n" << nextName++ << "=\"\"";
        return e + "/>";
    };
    auto document = [&] (int elements, int attributesEach)
    {
        juce::String d ("<a>");
        for (int i = 0; i < elements; ++i)
            d << element (attributesEach);
        return d + "</a>";
    };

    const int perElement = BoundedXml::maxAttributesPerElement;
    const int elementsAtTheCap = BoundedXml::maxAttributes / perElement;
    struct Case { const char* name; juce::String text; bool parses; };
    const Case cases[] = {
        { "the most on one element", document (1, perElement), true },
        { "one more on one element", document (1, perElement + 1), false },
        { "one more on the root", "<a" + element (perElement + 1).fromFirstOccurrenceOf ("<b", false, false), false },
        { "the most in all", document (elementsAtTheCap, perElement)
                                 .replace ("</a>", element (BoundedXml::maxAttributes - elementsAtTheCap * perElement) + "</a>"), true },
        { "one more in all", document (elementsAtTheCap, perElement)
                                 .replace ("</a>", element (BoundedXml::maxAttributes - elementsAtTheCap * perElement + 1) + "</a>"), false },
        // a preset file of a megabyte, all unique names
        { "a megabyte of unique names", document (1024 * 1024 / (perElement * 10), perElement), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BoundedXml::parse (c.text) != nullptr, c.parses) << c.name;
}

TEST (StateBoundedXml, BinaryBlocksTable)
{
    PatchState s;
    fillDistinct (s);
    const auto good = toBlock (PatchXml::writeFullState (s));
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

// Files from outside (the settings file, presets) are read only when they are regular files of a
// bounded size; anything else answers "no document" at once, never waiting for a writer.
TEST (StateBoundedXml, FilesAreReadOnlyWhenRegularAndBounded)
{
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const juce::String document = "<velmorPatch/>";

    struct Row { const char* name; std::function<juce::File()> make; bool parses; };
    const Row rows[] = {
        { "regular file", [&] { auto f = folder.getChildFile ("a.xml"); f.replaceWithText (document); return f; }, true },
        { "link to a regular file", [&] {
              auto f = folder.getChildFile ("link.xml");
              folder.getChildFile ("a.xml").createSymbolicLink (f, true);
              return f; }, true },
        { "missing file", [&] { return folder.getChildFile ("missing.xml"); }, false },
        { "folder", [&] { auto f = folder.getChildFile ("sub"); f.createDirectory(); return f; }, false },
        { "FIFO without a writer", [&] {
              auto f = folder.getChildFile ("fifo.xml");
              ::mkfifo (f.getFullPathName().toRawUTF8(), 0600);
              return f; }, false },
        { "device", [] { return juce::File ("/dev/zero"); }, false },
        { "over the size limit", [&] {
              auto f = folder.getChildFile ("big.xml");
              f.replaceWithText ("<velmorPatch>" + juce::String::repeatedString (" ", BoundedXml::maxTextBytes) + "</velmorPatch>");
              return f; }, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (BoundedXml::parseFile (row.make()) != nullptr, row.parses) << row.name;
}
