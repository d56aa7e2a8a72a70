#include "processor/BoundedXml.h"

#include "processor/BoundedFile.h"

namespace BoundedXml
{
namespace
{
    // The framework's binary XML block starts with this number, then the text length.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    constexpr int blockHeaderBytes = 8;
    // Unicode scalar values; a character reference outside them is not text.
    constexpr juce::int64 lastCodePoint = 0x10ffff;

    using Ptr = juce::String::CharPointerType;

    // The framework parser's name characters.
    bool isIdentifierChar (juce::juce_wchar c) noexcept
    {
        if (c < 128)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '_' || c == '-' || c == ':' || c == '.';
        return c >= 160 && juce::CharacterFunctions::isLetterOrDigit (c);
    }

    Ptr endOfToken (Ptr p) noexcept
    {
        while (isIdentifierChar (*p))
            ++p;
        return p;
    }

    // Walks the text along the same paths as juce::XmlDocument, but iteratively, and gives up at
    // the first thing that parser would handle in any but the plain way.
    class Scanner
    {
    public:
        explicit Scanner (Ptr text) : p (text) {}

        bool document()
        {
            if (! skipSpace())
                return false;
            if (p.compareUpTo (juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0 || *p != '<')
                return false;
            return element();
        }

    private:
        Ptr p;
        int nodes = 0; // elements and CDATA sections
        int attributes = 0;

        // Mirrors skipNextWhiteSpace: blanks, comments and processing instructions.
        // False when the text ends (or a comment never does).
        bool skipSpace()
        {
            for (;;)
            {
                p.incrementToEndOfWhitespace();
                if (p.isEmpty())
                    return false;

                if (*p == '<')
                {
                    if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                    {
                        p += 4;
                        if (! skipPast (juce::CharPointer_ASCII ("-->"), 3))
                            return false;
                        continue;
                    }
                    if (p[1] == '?')
                    {
                        p += 2;
                        if (! skipPast (juce::CharPointer_ASCII ("?>"), 2))
                            return false;
                        continue;
                    }
                }
                return true;
            }
        }

        bool skipPast (juce::CharPointer_ASCII what, int length)
        {
            auto i = p.indexOf (what);
            if (i < 0)
                return false;
            p += i + length;
            return true;
        }

        // Only the predefined entities and character references of real characters.
        bool entity()
        {
            ++p; // '&'
            for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                const auto length = (int) strlen (name);
                if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
                {
                    p += length;
                    return true;
                }
            }

            if (*p != '#')
                return false;
            ++p;

            const bool hex = (*p == 'x' || *p == 'X');
            if (hex)
                ++p;

            juce::int64 code = 0;
            int digits = 0;
            for (; *p != ';'; ++p)
            {
                const auto d = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                                   : ((*p >= '0' && *p <= '9') ? (int) (*p - '0') : -1);
                if (d < 0 || ++digits > (hex ? 8 : 12))
                    return false;
                code = code * (hex ? 16 : 10) + d;
            }
            ++p; // ';'

            return digits > 0 && code > 0 && code <= lastCodePoint && ! (code >= 0xd800 && code <= 0xdfff);
        }

        bool quotedValue()
        {
            const auto quote = *p;
            ++p;
            for (;;)
            {
                const auto c = *p;
                if (c == 0)
                    return false;
                if (c == quote)
                {
                    ++p;
                    return true;
                }
                if (c == '&')
                {
                    if (! entity())
                        return false;
                    continue;
                }
                ++p;
            }
        }

        // Mirrors readNextElement and readChildElements; the open elements are counted instead of
        // recursed into.
        bool element()
        {
            int depth = 0;
            for (;;)
            {
                // at a '<' that opens an element
                ++p;
                if (endOfToken (p) == p)
                {
                    if (! skipSpace() || endOfToken (p) == p)
                        return false;
                }
                p = endOfToken (p);

                if (++nodes > maxNodes)
                    return false;

                bool hasContent = false;
                int elementAttributes = 0;
                for (;;)
                {
                    if (! skipSpace())
                        return false;
                    const auto c = *p;

                    if (c == '/' && p[1] == '>')
                    {
                        p += 2;
                        break;
                    }
                    if (c == '>')
                    {
                        ++p;
                        hasContent = true;
                        break;
                    }
                    if (! isIdentifierChar (c))
                        return false;
                    if (++elementAttributes > maxAttributesPerElement || ++attributes > maxAttributes)
                        return false;

                    p = endOfToken (p);
                    if (! skipSpace() || *p != '=')
                        return false;
                    ++p;
                    if (! skipSpace() || (*p != '"' && *p != '\''))
                        return false;
                    if (! quotedValue())
                        return false;
                }

                if (hasContent)
                {
                    if (++depth > maxDepth)
                        return false;
                }
                else if (depth == 0)
                {
                    return true; // the root was an empty element
                }

                // the content of the innermost open element, up to its close tag or the next child
                for (;;)
                {
                    const auto beforeSpace = p;
                    if (! skipSpace())
                        return false;

                    if (*p == '<')
                    {
                        if (p[1] == '/')
                        {
                            if (! skipPast (juce::CharPointer_ASCII (">"), 1))
                                return false;
                            if (--depth == 0)
                                return true;
                            continue;
                        }
                        if (p[1] == '!' && (p + 2).compareUpTo (juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                        {
                            // each section becomes a node of the tree of its own
                            if (++nodes > maxNodes)
                                return false;
                            p += 9;
                            if (! skipPast (juce::CharPointer_ASCII ("]]>"), 3))
                                return false;
                            continue;
                        }
                        break; // a child element
                    }

                    // character data, with comments and entities inside
                    p = beforeSpace;
                    const auto textStart = p;
                    for (;;)
                    {
                        const auto c = *p;
                        if (c == 0)
                            return false;
                        if (c == '<')
                        {
                            if (p[1] == '!' && p[2] == '-' && p[3] == '-')
                            {
                                p += 4;
                                if (! skipPast (juce::CharPointer_ASCII ("-->"), 3))
                                    return false;
                                continue;
                            }
                            break;
                        }
                        if (c == '&')
                        {
                            if (! entity())
                                return false;
                            continue;
                        }
                        ++p;
                    }

                    // Text after a processing instruction: the framework's parser rolls back to the
                    // instruction, skips it, rolls back again, and never gets out.
                    if (p == textStart)
                        return false;
                }
            }
        }
    };
}

bool isAcceptable (const juce::String& text)
{
    if (text.isEmpty() || (int) text.getNumBytesAsUTF8() > maxTextBytes)
        return false;
    return Scanner (text.getCharPointer()).document();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (! isAcceptable (text))
        return {};
    // no input source: nothing outside the text is ever read
    return juce::XmlDocument (text).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    const auto text = BoundedFile::readText (file, maxTextBytes);
    return text.has_value() ? parse (*text) : nullptr;
}

std::unique_ptr<juce::XmlElement> parseBinary (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= blockHeaderBytes || sizeInBytes > maxTextBytes + blockHeaderBytes + 1)
        return {};
    if (juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + blockHeaderBytes;
    auto numBytes = juce::jmin (sizeInBytes - blockHeaderBytes, length);
    // the text ends at the first zero byte, as the framework's reader takes it
    for (int i = 0; i < numBytes; ++i)
        if (text[i] == 0)
            numBytes = i;

    if (numBytes <= 0 || ! juce::CharPointer_UTF8::isValidString (text, numBytes))
        return {};
    return parse (juce::String::fromUTF8 (text, numBytes));
}
}
