#pragma once

#include "processor/PatchXml.h"

// The processor's eleven parameter records and two learn slots, as plain data, so that the patch
// format can be tested and fuzzed without a processor.
namespace StateTest
{
    inline PatchXml::Layout makeLayout()
    {
        struct Row { const char* id; int maxValue; bool discrete; float initial; };
        static const Row rows[] = {
            { "Sqt4_000000", 0, false, 1.0f }, // onBypass
            { "Sqt4_000010", 5, true,  0.0f }, // filterType
            { "Sqt4_000020", 0, false, 0.0f }, // sweepDownOn
            { "Sqt4_000030", 0, false, 0.0f }, // linkOn
            { "Sqt4_000100", 1, false, 0.0f }, // pedalPos
            { "Sqt4_000200", 1, false, 0.5f }, // range
            { "Sqt4_000300", 1, false, 0.5f }, // q
            { "Sqt4_000400", 1, false, 0.0f }, // envAmount
            { "Sqt4_000410", 1, false, 0.2f }, // envAttack
            { "Sqt4_000420", 1, false, 0.5f }, // envRelease
            { "Sqt4_000500", 1, false, 0.5f }, // level
        };

        PatchXml::Layout layout;
        int index = 0;
        for (const auto& row : rows)
        {
            ParamRecord r;
            r.parameterIndex = index++;
            r.paramID = row.id;
            r.maxValue = row.maxValue;
            r.isDiscrete = row.discrete;
            r.initialValue = row.initial;
            layout.params.push_back (r);
        }
        layout.learnSlots.push_back ({ 0, "Sqt4_000000" });
        layout.learnSlots.push_back ({ 1, "Sqt4_000100" });
        return layout;
    }

    // What a new processor holds.
    inline void fillInitial (PatchXml::PatchState& state, const PatchXml::Layout& layout)
    {
        state.currentPreset = 0;
        for (auto& slot : state.presets)
        {
            slot.activeChannel = 0;
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                slot.presetPath[c] = "Init.vqtp";
                for (int k = 0; k < PatchXml::numValues; ++k)
                    slot.channelValues[c][k] = layout.params[(size_t) k].normalisedInitialValue();
            }
        }
        for (auto& m : state.midiMappings)
            m = {};
    }
}
