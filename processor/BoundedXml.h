#pragma once

#include <memory>
#include <juce_core/juce_core.h>

// Parsing XML that comes from outside (host state blocks, preset files) without trusting it.
// The framework's parser recurses once per nesting level and expands document type definitions,
// including external files; a hostile document could overflow the stack or read other files.
// These functions first check the text with a scanner that walks it exactly as that parser would,
// without recursion, and parse only documents of the plain form our own writers produce: no
// document type definition, no named entities beyond the five predefined ones, a bounded size,
// nesting depth, node count (elements and CDATA sections) and attribute count. Everything else
// yields no document.
namespace BoundedXml
{
    // Far above any document of ours (a full state with long paths stays below 1 MB).
    constexpr int maxTextBytes = 4 * 1024 * 1024;
    // Our documents nest five levels deep and hold about 300 elements with about 600 attributes,
    // at most four on one element, and no CDATA section. Every distinct attribute name goes into
    // the framework's global string pool, whose cost grows with its size: unbounded, a document of
    // unique names would hold the parsing thread for seconds. Each element and each CDATA section
    // becomes a node of the parsed tree: a state of 150,000 sections in one value cost seconds.
    constexpr int maxDepth = 32;
    constexpr int maxNodes = 20000;
    constexpr int maxAttributesPerElement = 64;
    constexpr int maxAttributes = 20000;

    // True when the text is within bounds and of the plain form described above.
    bool isAcceptable (const juce::String& text);

    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

    // The framework's binary XML block (copyXmlToBinary's format: magic number, text length,
    // UTF-8 text, terminating zero), read within the block's bounds.
    std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes);
}
