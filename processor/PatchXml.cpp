#include "processor/PatchXml.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "ProductIdentity.h"

namespace PatchXml
{
namespace
{
    using ParameterTable::parameters;

    // Element names. Only the root, "Properties" and "MidiProperties" are ever looked for (ignoring
    // case); the others count by their position among their siblings.
    const char* const rootTag = "velmorPatch";
    const char* const deviceNameTag = "DeviceName";
    const char* const propertiesTag = "Properties";
    const char* const presetTag = "Preset";
    const char* const channelTag = "Channel";
    const char* const valueTag = "Value";
    const char* const midiPropertiesTag = "MidiProperties";
    const char* const midiCCTag = "MidiCC";

    // Attribute names, listed in the order each element carries them. The writers keep that order;
    // the readers take attributes by name, so files edited by hand or written by a later version
    // with more attributes read as meant.
    const char* const versionAttr = "version";
    const char* const deviceProductIDAttr = "deviceProductID";
    const char* const deviceVersionAttr = "deviceVersion";
    const char* const presetVersionAttr = "presetVersion";
    const char* const activePresetAttr = "activePreset";
    const char* const activeChannelAttr = "activeChannel";
    const char* const presetAttr = "preset";
    const char* const channelAttr = "channel";
    const char* const presetPathAttr = "presetPath";
    const char* const propertyAttr = "property";
    const char* const typeAttr = "type";
    const char* const useRPNNRPNAttr = "useRPNNRPN";
    const char* const midiChannelAttr = "midiChannel";
    const char* const midiNumberAttr = "midiNumber";

    // Fixed texts of the head: the format's own version and the preset version this product writes
    // (the reader reports a higher one); name and version of the product come from its identity.
    const char* const formatVersion = "1.0";
    const char* const presetVersion = "1.0";
    const char* const trueText = "true";
    const char* const falseText = "false";

    // The preset menu marks a preset modified from this difference on; five written decimals stay below it.
    constexpr float modifiedThreshold = 1.0e-5f;
    // Divides the written filter-type index so that the choice parameter rounds back to it.
    constexpr float discreteDivisorOffset = 1.0e-6f;
    // A subtree deeper than this holds no value text of ours.
    constexpr int maxTextDepth = 8;
    // MIDI ranges: channels 1..16, controllers 0..127, RPN/NRPN numbers 14 bits.
    constexpr int lastMidiChannel = 16;
    constexpr int lastControllerNumber = 127;
    constexpr int lastRpnNumber = 16383;

    // The framework's number reader adds exponent digits up in an int and overflows on a long
    // exponent ("1e9999999999"). Longer exponents are cut to nine significant digits first, which
    // leaves every result as it was: such a number is infinite or zero either way.
    constexpr size_t maxExponentDigits = 9;

    double numberValue (const juce::String& text)
    {
        const std::string bytes (text.toRawUTF8());
        std::string cut;
        size_t copied = 0;

        for (size_t i = 0; i < bytes.size(); ++i)
        {
            if (bytes[i] != 'e' && bytes[i] != 'E')
                continue;
            auto j = i + 1;
            if (j < bytes.size() && (bytes[j] == '+' || bytes[j] == '-'))
                ++j;
            while (j < bytes.size() && bytes[j] == '0')
                ++j;
            auto end = j;
            while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9')
                ++end;
            if (end - j > maxExponentDigits)
            {
                cut.append (bytes, copied, j - copied);
                cut.append (maxExponentDigits, '9');
                copied = end;
            }
            i = end - 1;
        }

        if (copied == 0)
            return text.getDoubleValue();
        cut.append (bytes, copied, std::string::npos);
        return juce::String::fromUTF8 (cut.data(), (int) cut.size()).getDoubleValue();
    }

    bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    // Whether the text, blanks around it aside, is one decimal number: a sign, digits with at
    // most one point, an exponent. "0,7", "0.7 dB", "abc" and the empty text are not; the
    // framework's reader would take them as 0 or as their first digits.
    bool isNumberText (const juce::String& text)
    {
        const auto trimmed = text.trim();
        auto p = trimmed.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;

        int digits = 0;
        for (; isDigit (*p); ++p)
            ++digits;
        if (*p == '.')
            for (++p; isDigit (*p); ++p)
                ++digits;
        if (digits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            if (! isDigit (*p))
                return false;
            while (isDigit (*p))
                ++p;
        }
        return *p == 0;
    }

    // A number text as a number; nothing for any other text or a number beyond float.
    std::optional<double> numberFromText (const juce::String& text)
    {
        if (! isNumberText (text))
            return std::nullopt;
        const auto d = numberValue (text);
        if (! std::isfinite (d) || std::abs (d) > (double) std::numeric_limits<float>::max())
            return std::nullopt;
        return d;
    }

    bool isSwitch (int k) noexcept { return parameters[(size_t) k].kind == ParameterTable::Kind::toggle; }
    int maxValueOf (int k) noexcept { return ParameterTable::maxValue (parameters[(size_t) k]); }
    bool isOn (float stored) noexcept { return stored >= 0.5f; }

    float clampUnit (float v) noexcept
    {
        if (! (v > 0.0f)) // also catches -0 and NaN
            return 0.0f;
        return v < 1.0f ? v : 1.0f;
    }

    int clampedIndex (int i, int size) noexcept { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

    bool hasTag (const juce::XmlElement& e, const char* tag)
    {
        return e.getTagName().equalsIgnoreCase (tag);
    }

    bool isPatch (const juce::XmlElement& xml) { return hasTag (xml, rootTag); }

    // A missing attribute reads as the empty text.
    const juce::String& attribute (const juce::XmlElement& e, const char* name)
    {
        return e.getStringAttribute (name);
    }

    // An "activeChannel" of any value but 0 and 1 reads as channel A.
    int channelFrom (const juce::String& text) noexcept
    {
        auto c = parseInt (text);
        return (c >= 0 && c < numChannels) ? c : 0;
    }

    // The element's whole text, as getAllSubText gives it, but bounded in depth. A stream grows
    // its buffer by steps, so a text of many pieces (CDATA sections) is joined in linear time;
    // joining strings piece by piece copied the whole text again for every piece.
    void appendSubText (const juce::XmlElement& e, juce::MemoryOutputStream& out, int depth)
    {
        if (e.isTextElement())
        {
            out << e.getText();
            return;
        }
        if (depth >= maxTextDepth)
            return;
        for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            appendSubText (*child, out, depth + 1);
    }

    juce::String wholeText (const juce::XmlElement& e)
    {
        juce::MemoryOutputStream text;
        appendSubText (e, text, 0);
        return text.toUTF8();
    }

    // The parameter a "Value" element names, or -1.
    int findParameter (const juce::XmlElement& e)
    {
        const auto& property = attribute (e, propertyAttr);
        for (int k = 0; k < numValues; ++k)
            if (property == parameters[(size_t) k].id)
                return k;
        return -1;
    }

    // The identifier a "MidiCC" element carries for a learn slot: that of the parameter it drives.
    const char* learnSlotID (int slot) noexcept
    {
        return parameters[(size_t) ParameterTable::parameterForLearnSlot (slot)].id;
    }

    void readChannelValues (const juce::XmlElement* first, std::atomic<float> (&values)[numValues])
    {
        for (auto* e = first; e != nullptr; e = e->getNextElement())
        {
            auto k = findParameter (*e);
            if (k < 0)
                continue;
            if (auto v = valueFromText (k, wholeText (*e)))
                values[k].store (*v, std::memory_order_relaxed);
        }
    }

    void readMidiProperties (const juce::XmlElement* first, MidiMapping (&mappings)[numLearnSlots])
    {
        for (auto* e = first; e != nullptr; e = e->getNextElement())
            for (int s = 0; s < numLearnSlots; ++s)
                if (attribute (*e, propertyAttr) == learnSlotID (s))
                    mappings[s] = validatedMapping (attribute (*e, useRPNNRPNAttr) == trueText,
                                                    parseInt (attribute (*e, midiChannelAttr)),
                                                    parseInt (attribute (*e, midiNumberAttr)));
    }

    void readPresetPath (PresetPath& stored, const juce::String& text, const juce::File& presetFolder)
    {
        if (text.length() <= maxPresetPathLength)
            stored.set (containedPresetPath (text, presetFolder));
    }

    //==============================================================================
    juce::XmlElement* newHead (juce::XmlElement& root)
    {
        root.setAttribute (versionAttr, formatVersion);
        auto* name = new juce::XmlElement (deviceNameTag);
        name->addTextElement (ProductIdentity::productName);
        root.addChildElement (name);

        auto* properties = new juce::XmlElement (propertiesTag);
        properties->setAttribute (deviceProductIDAttr, ProductIdentity::productIdentifier);
        properties->setAttribute (deviceVersionAttr, ProductIdentity::version);
        properties->setAttribute (presetVersionAttr, presetVersion);
        return properties;
    }

    void writeChannelValues (juce::XmlElement& parent, const PresetSlot& slot, int channel)
    {
        for (int k = 0; k < numValues; ++k)
        {
            auto* value = new juce::XmlElement (valueTag);
            value->setAttribute (propertyAttr, parameters[(size_t) k].id);
            value->setAttribute (typeAttr, isSwitch (k) ? "boolean" : "number");
            value->addTextElement (valueText (k, slot.channelValues[channel][k].load (std::memory_order_relaxed)));
            parent.addChildElement (value);
        }
    }

    juce::XmlElement* newChannel (const PresetSlot& slot, int channel)
    {
        auto* element = new juce::XmlElement (channelTag);
        element->setAttribute (channelAttr, channel);
        element->setAttribute (presetPathAttr, slot.presetPath[channel].get());
        writeChannelValues (*element, slot, channel);
        return element;
    }

    void writeMidiProperties (juce::XmlElement& root, const PatchState& state)
    {
        auto* midi = new juce::XmlElement (midiPropertiesTag);
        for (int s = 0; s < numLearnSlots; ++s)
        {
            const auto& m = state.midiMappings[s];
            auto* cc = new juce::XmlElement (midiCCTag);
            cc->setAttribute (propertyAttr, learnSlotID (s));
            cc->setAttribute (useRPNNRPNAttr, m.useRPNNRPN ? trueText : falseText);
            cc->setAttribute (midiChannelAttr, m.midiChannel);
            cc->setAttribute (midiNumberAttr, m.midiNumber);
            midi->addChildElement (cc);
        }
        root.addChildElement (midi);
    }

    const PresetSlot& currentSlot (const PatchState& state)
    {
        return state.presets[clampedIndex (state.currentPreset, numPrograms)];
    }
}

//==============================================================================
PatchState initialState()
{
    PatchState state;
    for (auto& slot : state.presets)
        for (int c = 0; c < numChannels; ++c)
        {
            slot.presetPath[c].set (initialPresetPath);
            for (int k = 0; k < numValues; ++k)
                slot.channelValues[c][k].store (ParameterTable::normalisedDefault (parameters[(size_t) k]), std::memory_order_relaxed);
        }
    return state;
}

juce::String valueText (int parameterIndex, float stored)
{
    const auto k = clampedIndex (parameterIndex, numValues);
    const auto v = clampUnit (stored);

    if (isSwitch (k))
        return isOn (v) ? trueText : falseText;

    if (ParameterTable::isDiscrete (parameters[(size_t) k]))
        return juce::String ((int) std::nearbyint ((float) maxValueOf (k) * v));

    // to_chars ignores the locale: always a point, always five decimals, correctly rounded
    char text[32];
    auto result = std::to_chars (text, text + sizeof (text), (double) v, std::chars_format::fixed, 5);
    return juce::String (text, (size_t) (result.ptr - text));
}

std::optional<float> valueFromText (int parameterIndex, const juce::String& text)
{
    const auto k = clampedIndex (parameterIndex, numValues);
    if (isSwitch (k))
        return text.trim() == trueText ? 1.0f : 0.0f;

    const auto d = numberFromText (text);
    if (! d)
        return std::nullopt;

    const auto divisor = ParameterTable::isDiscrete (parameters[(size_t) k]) ? (float) maxValueOf (k) + discreteDivisorOffset
                                                                              : (float) maxValueOf (k);
    const auto v = (float) *d / divisor;
    if (! std::isfinite (v))
        return std::nullopt;
    return clampUnit (v);
}

int parseInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        n = juce::jmin (limit, n * 10 + (*p - '0'));

    if (negative)
        return (int) -n;
    return (int) juce::jmin (n, (juce::int64) std::numeric_limits<int>::max());
}

MidiMapping validatedMapping (bool useRPNNRPN, int midiChannel, int midiNumber) noexcept
{
    const auto lastNumber = useRPNNRPN ? lastRpnNumber : lastControllerNumber;
    if (midiChannel < 1 || midiChannel > lastMidiChannel || midiNumber < 0 || midiNumber > lastNumber)
        return {};

    MidiMapping m;
    m.useRPNNRPN = useRPNNRPN;
    m.midiChannel = midiChannel;
    m.midiNumber = midiNumber;
    return m;
}

juce::String containedPresetPath (const juce::String& path, const juce::File& presetFolder)
{
    // A document may come from any platform: "\\" separates like "/", and a path that is absolute
    // on any of them ("/x", "\\\\server\\x", "C:\\x", "C:x", or "~" and "~user", which the
    // framework expands to home folders) never names a file inside the folder.
    const auto slashed = path.replaceCharacter ('\\', '/');
    const bool absoluteSomewhere = slashed.startsWithChar ('/') || slashed.startsWithChar ('~')
                                   || (slashed.length() >= 2 && slashed[1] == ':');

    if (! absoluteSomewhere)
    {
        const auto resolved = presetFolder.getChildFile (slashed);
        const auto resolvedParts = juce::StringArray::fromTokens (resolved.getFullPathName(), "/\\", {});
        if (resolved.isAChildOf (presetFolder) && ! resolvedParts.contains (".."))
            return path;
    }

    // keep the name, so the program keeps its name; never a name the framework would expand
    const auto parts = juce::StringArray::fromTokens (slashed, "/", {});
    auto fileName = parts.isEmpty() ? juce::String() : parts[parts.size() - 1];
    if (fileName.contains (":"))
        fileName = fileName.fromLastOccurrenceOf (":", false, false);
    fileName = fileName.trimCharactersAtStart ("~");
    if (fileName == "." || fileName == "..")
        return {};
    return fileName;
}

juce::String programNameFromPath (const juce::String& fullPath)
{
    const auto start = juce::jmax (fullPath.lastIndexOfChar ('\\'), fullPath.lastIndexOfChar ('/')) + 1;
    const auto dot = fullPath.lastIndexOfChar ('.');
    return dot > start ? fullPath.substring (start, dot) : fullPath.substring (start);
}

//==============================================================================
juce::XmlElement writePresetFile (const PatchState& state)
{
    juce::XmlElement root (rootTag);
    auto* properties = newHead (root);
    const auto& slot = currentSlot (state);
    writeChannelValues (*properties, slot, slot.activeChannelIndex());
    root.addChildElement (properties);
    return root;
}

juce::XmlElement writeFullState (const PatchState& state)
{
    juce::XmlElement root (rootTag);
    auto* properties = newHead (root);
    properties->setAttribute (activePresetAttr, clampedIndex (state.currentPreset, numPrograms));

    for (int p = 0; p < numPrograms; ++p)
    {
        const auto& slot = state.presets[p];
        auto* program = new juce::XmlElement (presetTag);
        program->setAttribute (presetAttr, p);
        program->setAttribute (activeChannelAttr, slot.activeChannelIndex());
        for (int c = 0; c < numChannels; ++c)
            program->addChildElement (newChannel (slot, c));
        properties->addChildElement (program);
    }

    root.addChildElement (properties);
    writeMidiProperties (root, state);
    return root;
}

juce::XmlElement writeProgramState (const PatchState& state)
{
    juce::XmlElement root (rootTag);
    auto* properties = newHead (root);
    const auto& slot = currentSlot (state);
    properties->setAttribute (activeChannelAttr, slot.activeChannelIndex());
    for (int c = 0; c < numChannels; ++c)
        properties->addChildElement (newChannel (slot, c));
    root.addChildElement (properties);
    writeMidiProperties (root, state);
    return root;
}

//==============================================================================
PresetFileValues readPresetFile (const juce::XmlElement* xml)
{
    PresetFileValues result;
    if (xml == nullptr || ! isPatch (*xml))
        return result;

    const juce::XmlElement* properties = nullptr;
    for (auto* child = xml->getFirstChildElement(); child != nullptr && properties == nullptr; child = child->getNextElement())
        if (hasTag (*child, propertiesTag))
            properties = child;

    if (properties == nullptr)
        return result;

    if (attribute (*properties, deviceProductIDAttr) != ProductIdentity::productIdentifier)
    {
        result.status = otherProduct;
        return result;
    }

    // A value that cannot be read (one of ours whose text is no number, or a "Value" that names
    // no parameter at all) makes the whole file unreadable: loading the rest would report
    // success for a setting the file does not hold. A "Value" naming a parameter we do not have
    // (a later version's) is passed over.
    for (auto* e = properties->getFirstChildElement(); e != nullptr; e = e->getNextElement())
    {
        auto k = findParameter (*e);
        std::optional<float> v;
        if (k >= 0)
            v = valueFromText (k, wholeText (*e));
        else if (! (hasTag (*e, valueTag) && attribute (*e, propertyAttr).isEmpty()))
            continue;

        if (! v)
            return {};
        result.values[(size_t) k] = v;
    }

    result.status = numberValue (attribute (*properties, presetVersionAttr)) > 1.0 ? newerPreset : presetLoaded;
    return result;
}

bool readFullState (const juce::XmlElement& xml, PatchState& state, const juce::File& presetFolder)
{
    if (! isPatch (xml))
        return false;

    int selectedProgram = 0, selectedChannel = 0;

    for (auto* child = xml.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (hasTag (*child, propertiesTag))
        {
            const auto activePreset = parseInt (attribute (*child, activePresetAttr));
            int i = 0;
            for (auto* program = child->getFirstChildElement(); program != nullptr && i < numPrograms;
                 program = program->getNextElement(), ++i)
            {
                auto& slot = state.presets[i];
                const auto active = channelFrom (attribute (*program, activeChannelAttr));
                slot.activeChannel.store (active, std::memory_order_relaxed);

                int j = 0;
                for (auto* channel = program->getFirstChildElement(); channel != nullptr && j < numChannels;
                     channel = channel->getNextElement(), ++j)
                {
                    readPresetPath (slot.presetPath[j], attribute (*channel, presetPathAttr), presetFolder);
                    if (activePreset == i && active == j)
                    {
                        selectedProgram = i;
                        selectedChannel = j;
                    }
                    readChannelValues (channel->getFirstChildElement(), slot.channelValues[j]);
                }
            }
        }
        else if (hasTag (*child, midiPropertiesTag))
        {
            readMidiProperties (child->getFirstChildElement(), state.midiMappings);
        }
    }

    state.currentPreset = selectedProgram;
    state.presets[selectedProgram].activeChannel.store (selectedChannel, std::memory_order_relaxed);
    return true;
}

bool readProgramState (const juce::XmlElement& xml, PatchState& state, const juce::File& presetFolder)
{
    if (! isPatch (xml))
        return false;

    state.currentPreset = clampedIndex (state.currentPreset, numPrograms);
    auto& slot = state.presets[state.currentPreset];
    int j = 0;

    for (auto* child = xml.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (hasTag (*child, propertiesTag))
        {
            slot.activeChannel.store (channelFrom (attribute (*child, activeChannelAttr)), std::memory_order_relaxed);
            for (auto* channel = child->getFirstChildElement(); channel != nullptr && j < numChannels;
                 channel = channel->getNextElement(), ++j)
            {
                readPresetPath (slot.presetPath[j], attribute (*channel, presetPathAttr), presetFolder);
                readChannelValues (channel->getFirstChildElement(), slot.channelValues[j]);
            }
        }
        else if (hasTag (*child, midiPropertiesTag))
        {
            readMidiProperties (child->getFirstChildElement(), state.midiMappings);
        }
    }
    return true;
}

bool isModified (const juce::XmlElement* xml, const PatchState& state)
{
    if (xml == nullptr || ! isPatch (*xml))
        return false;

    const auto& slot = currentSlot (state);
    const auto channel = slot.activeChannelIndex();

    for (auto* properties = xml->getFirstChildElement(); properties != nullptr; properties = properties->getNextElement())
    {
        if (! hasTag (*properties, propertiesTag))
            continue;

        for (auto* e = properties->getFirstChildElement(); e != nullptr; e = e->getNextElement())
        {
            auto k = findParameter (*e);
            if (k < 0)
                continue;

            auto stored = slot.channelValues[channel][k].load (std::memory_order_relaxed);
            float fileValue;

            if (isSwitch (k))
            {
                fileValue = wholeText (*e).trim() == trueText ? 1.0f : 0.0f;
                stored = isOn (stored) ? 1.0f : 0.0f; // as the writer writes it
            }
            else
            {
                // as the loader reads it, but without the divisor offset of the filter type
                const auto d = numberFromText (wholeText (*e));
                if (! d)
                    continue; // the loader refuses the file, so it is no setting to compare with
                const auto v = (float) *d / (float) maxValueOf (k);
                if (! std::isfinite (v))
                    continue;
                fileValue = clampUnit (v);
            }

            if (std::abs (fileValue - stored) >= modifiedThreshold)
                return true;
        }
    }
    return false;
}
}
