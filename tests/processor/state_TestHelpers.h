/*
 * Helpers shared by the patch-state tests. toBlock turns XML into a host state block, and reparse
 * parses that block back through BoundedXml, so a test goes through the same path a host's saved
 * state takes. blockOfText builds such a block around any text, so text that is not well-formed
 * XML can be fed in as well. expectSane checks that every field of a PatchState lies in its usable
 * range, and sameState compares two states field by field.
 */
#pragma once

#include <cmath>
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/BoundedXml.h"
#include "processor/PatchXml.h"
#include "tests/processor/state_TestLayout.h"

namespace StateTest
{
    inline juce::MemoryBlock toBlock (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    inline juce::MemoryBlock blockOfText (const juce::String& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        // A fixed header word, then the UTF-8 byte count of the text; the text follows with a zero
        // byte after it.
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        return block;
    }

    inline std::unique_ptr<juce::XmlElement> reparse (const juce::XmlElement& xml)
    {
        auto block = toBlock (xml);
        // Returns whatever parseBinary makes of the block, so a null result means the XML did not
        // survive the round trip.
        return BoundedXml::parseBinary (block.getData(), (int) block.getSize());
    }

    // Everything a document could have put into the table is something the processor can use.
    inline void expectSane (const PatchXml::PatchState& s)
    {
        EXPECT_GE (s.currentPreset, 0);
        EXPECT_LT (s.currentPreset, PatchXml::numPrograms);
        for (const auto& slot : s.presets)
        {
            const int a = slot.activeChannel;
            EXPECT_TRUE (a == 0 || a == 1) << a;
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                EXPECT_LE (slot.presetPath[c].length(), PatchXml::maxPresetPathLength);
                // A stored preset path must be relative, so neither kind of leading separator is
                // allowed.
                EXPECT_FALSE (slot.presetPath[c].startsWith ("/") || slot.presetPath[c].startsWith ("\\"));
                for (int k = 0; k < PatchXml::numValues; ++k)
                {
                    const float v = slot.channelValues[c][k];
                    EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << v;
                }
            }
        }
        for (const auto& m : s.midiMappings)
        {
            // Channel 0 with number 128 and no RPN/NRPN flag is the empty learn slot, which is
            // what a default-constructed mapping holds.
            const bool unassigned = ! m.useRPNNRPN && m.midiChannel == 0 && m.midiNumber == 128;
            // Otherwise the channel is 1 to 16 and the number fits 7 bits (127) for a controller
            // or 14 bits (16383) for RPN/NRPN.
            const bool valid = m.midiChannel >= 1 && m.midiChannel <= 16 && m.midiNumber >= 0
                               && m.midiNumber <= (m.useRPNNRPN ? 16383 : 127);
            EXPECT_TRUE (unassigned || valid) << m.useRPNNRPN << " " << m.midiChannel << " " << m.midiNumber;
        }
    }

    inline bool sameState (const PatchXml::PatchState& a, const PatchXml::PatchState& b)
    {
        if (a.currentPreset != b.currentPreset)
            return false;
        for (int p = 0; p < PatchXml::numPrograms; ++p)
        {
            if (a.presets[p].activeChannel != b.presets[p].activeChannel)
                return false;
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                if (a.presets[p].presetPath[c] != b.presets[p].presetPath[c])
                    return false;
                for (int k = 0; k < PatchXml::numValues; ++k)
                    if (a.presets[p].channelValues[c][k].load() != b.presets[p].channelValues[c][k].load())
                        return false;
            }
        }
        // Learn slots are compared only on these three fields.
        for (int s = 0; s < PatchXml::numLearnSlots; ++s)
            if (a.midiMappings[s].useRPNNRPN != b.midiMappings[s].useRPNNRPN
                || a.midiMappings[s].midiChannel != b.midiMappings[s].midiChannel
                || a.midiMappings[s].midiNumber != b.midiMappings[s].midiNumber)
                return false;
        return true;
    }
}
