#pragma once

#include <cmath>
#include <string>
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/BoundedXml.h"
#include "processor/PatchXml.h"

// What the tests of the patch format share: blocks, a table like a new processor's, a table that
// differs everywhere, and the checks that a table read from a document is usable.
namespace PatchStateTest
{
    using PatchXml::PatchState;

    // Paths are resolved against this folder; the readers never touch it.
    inline juce::File presetFolder() { return juce::File ("/nonexistent/Documents/Velmor/Presets/SonovraQT2914"); }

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
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        return block;
    }

    inline std::unique_ptr<juce::XmlElement> reparse (const juce::XmlElement& xml)
    {
        auto block = toBlock (xml);
        return BoundedXml::parseBinary (block.getData(), (int) block.getSize());
    }

    inline juce::String repeated (const juce::String& s, int n)
    {
        const auto piece = s.toStdString();
        std::string out;
        out.reserve (piece.size() * (size_t) n);
        for (int i = 0; i < n; ++i)
            out += piece;
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }

    // What a new processor holds.
    inline void fillInitial (PatchState& state)
    {
        const auto initial = PatchXml::initialState();
        for (int p = 0; p < PatchXml::numPrograms; ++p)
            state.presets[p] = initial.presets[p];
        state.currentPreset = initial.currentPreset;
        for (int s = 0; s < PatchXml::numLearnSlots; ++s)
            state.midiMappings[s] = initial.midiMappings[s];
    }

    // A value as a reader gives it back, so a round trip must return it exactly.
    inline float storedForm (int k, float v)
    {
        return *PatchXml::valueFromText (k, PatchXml::valueText (k, v));
    }

    // A table that differs everywhere: every program, both channels, odd paths.
    inline void fillDistinct (PatchState& s)
    {
        fillInitial (s);
        const char* paths[] = { "Funk/Slow Quack.vqtp", "A & B <wah> \"quoted\" 'single'.vqtp",
                                "Größe/Überwah – ÄÖÜ.vqtp", "日本/ワウ.vqtp", "deep/er/still/x.vqtp", "Init.vqtp" };
        for (int p = 0; p < PatchXml::numPrograms; ++p)
        {
            s.presets[p].activeChannel = (p % 3 == 1) ? 1 : 0;
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                s.presets[p].presetPath[c].set (juce::String (juce::CharPointer_UTF8 (paths[(p + c) % 6])) + juce::String (p * 2 + c));
                for (int k = 0; k < PatchXml::numValues; ++k)
                    s.presets[p].channelValues[c][k] = storedForm (k, std::fmod (0.0137f * (float) (p * 31 + c * 7 + k * 3), 1.0f));
            }
        }
        s.currentPreset = 7;
        s.midiMappings[0] = PatchXml::validatedMapping (true, 3, 1000);
        s.midiMappings[1] = PatchXml::validatedMapping (false, 16, 127);
    }

    // Everything a document could have put into the table is something the processor can use.
    inline void expectSane (const PatchState& s)
    {
        EXPECT_GE (s.currentPreset, 0);
        EXPECT_LT (s.currentPreset, PatchXml::numPrograms);
        for (const auto& slot : s.presets)
        {
            const int a = slot.activeChannel;
            EXPECT_TRUE (a == 0 || a == 1) << a;
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                const auto path = slot.presetPath[c].get();
                EXPECT_LE (path.length(), PatchXml::maxPresetPathLength);
                EXPECT_FALSE (path.startsWith ("/") || path.startsWith ("\\") || path.startsWith ("~"));
                EXPECT_EQ (PatchXml::containedPresetPath (path, presetFolder()), path);
                for (int k = 0; k < PatchXml::numValues; ++k)
                {
                    const float v = slot.channelValues[c][k];
                    EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << v;
                }
            }
        }
        for (const auto& m : s.midiMappings)
        {
            const bool unassigned = ! m.useRPNNRPN && m.midiChannel == 0 && m.midiNumber == 128;
            const bool valid = m.midiChannel >= 1 && m.midiChannel <= 16 && m.midiNumber >= 0
                               && m.midiNumber <= (m.useRPNNRPN ? 16383 : 127);
            EXPECT_TRUE (unassigned || valid) << m.useRPNNRPN << " " << m.midiChannel << " " << m.midiNumber;
        }
    }

    inline bool sameState (const PatchState& a, const PatchState& b)
    {
        if (a.currentPreset != b.currentPreset)
            return false;
        for (int p = 0; p < PatchXml::numPrograms; ++p)
        {
            if (a.presets[p].activeChannel != b.presets[p].activeChannel)
                return false;
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                if (a.presets[p].presetPath[c].get() != b.presets[p].presetPath[c].get())
                    return false;
                for (int k = 0; k < PatchXml::numValues; ++k)
                    if (a.presets[p].channelValues[c][k].load() != b.presets[p].channelValues[c][k].load())
                        return false;
            }
        }
        for (int s = 0; s < PatchXml::numLearnSlots; ++s)
            if (a.midiMappings[s].useRPNNRPN != b.midiMappings[s].useRPNNRPN
                || a.midiMappings[s].midiChannel != b.midiMappings[s].midiChannel
                || a.midiMappings[s].midiNumber != b.midiMappings[s].midiNumber)
                return false;
        return true;
    }
}
