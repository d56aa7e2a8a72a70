#pragma once

#include <array>
#include <string_view>

#include "dsp/ModelParameters.h"

// The eleven host parameters, in the order hosts number them: the one place that says what they
// are. The processor declares its parameters from it, the patch XML names and writes values by it,
// the parameter path maps host parameters onto model parameters by it, and the editor, the tests
// and the test host read it. Identifiers, names, order and defaults are what hosts and stored
// presets rely on: changing any of them breaks saved sessions and preset files.
namespace ParameterTable
{
    enum class Kind
    {
        toggle,    // juce::AudioParameterBool; written "true"/"false"
        choice,    // juce::AudioParameterChoice over filterTypes; written as the index
        continuous // juce::AudioParameterFloat 0..1; written with five decimals
    };

    // The host's index of each parameter.
    enum Index : int
    {
        onBypass = 0,
        filterType,
        sweepDownOn,
        linkOn,
        pedalPos,
        range,
        q,
        envAmount,
        envAttack,
        envRelease,
        level
    };

    inline constexpr int noModelParameter = -1;
    inline constexpr int noLearnSlot = -1;

    struct Parameter
    {
        const char* id;      // host and preset identifier
        const char* name;    // what a host shows
        Kind kind;
        float defaultValue;  // a toggle's 0 or 1, the choice's index, or the continuous value
        int modelParameter;  // the same value's index in every model's parameter table
        int learnSlot;       // the MIDI learn slot that drives it
    };

    // The filter types, in model order: the choice index is the model index.
    inline constexpr std::array<const char*, 6> filterTypes { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };

    // Continuous parameters step in this interval (skew 1, 0 to 1).
    inline constexpr float continuousInterval = 0.00001f;

    inline constexpr std::array<Parameter, 11> parameters { {
        { "Sqt4_000000", "onBypass",    Kind::toggle,     1.0f, noModelParameter,             0 },
        { "Sqt4_000010", "filterType",  Kind::choice,     0.0f, noModelParameter,             noLearnSlot },
        { "Sqt4_000020", "sweepDownOn", Kind::toggle,     0.0f, ModelParameters::sweepDownOn, noLearnSlot },
        { "Sqt4_000030", "linkOn",      Kind::toggle,     0.0f, ModelParameters::linkOn,      noLearnSlot },
        { "Sqt4_000100", "pedalPos",    Kind::continuous, 0.0f, ModelParameters::pedalPos,    1 },
        { "Sqt4_000200", "range",       Kind::continuous, 0.5f, ModelParameters::range,       noLearnSlot },
        { "Sqt4_000300", "q",           Kind::continuous, 0.5f, ModelParameters::q,           noLearnSlot },
        { "Sqt4_000400", "envAmount",   Kind::continuous, 0.0f, ModelParameters::envAmount,   noLearnSlot },
        { "Sqt4_000410", "envAttack",   Kind::continuous, 0.2f, ModelParameters::envAttack,   noLearnSlot },
        { "Sqt4_000420", "envRelease",  Kind::continuous, 0.5f, ModelParameters::envRelease,  noLearnSlot },
        { "Sqt4_000500", "level",       Kind::continuous, 0.5f, ModelParameters::level,       noLearnSlot },
    } };

    inline constexpr int count = (int) parameters.size();
    inline constexpr int numLearnSlots = 2;
    inline constexpr int numFilterTypes = (int) filterTypes.size();

    //==============================================================================================
    // What follows from the table.

    // The scale between a stored 0..1 value and the value a preset file holds: 0 for a toggle,
    // the last choice index for the choice, 1 for a continuous parameter.
    constexpr int maxValue (const Parameter& p) noexcept
    {
        return p.kind == Kind::toggle ? 0 : (p.kind == Kind::choice ? numFilterTypes - 1 : 1);
    }

    constexpr bool isDiscrete (const Parameter& p) noexcept { return p.kind == Kind::choice; }

    // The normalised 0..1 value of a filter type, as the choice parameter takes it.
    constexpr float choiceValue (int index) noexcept { return (float) index / (float) (numFilterTypes - 1); }

    // The default in the 0..1 form the parameters report.
    constexpr float normalisedDefault (const Parameter& p) noexcept
    {
        return p.kind == Kind::choice ? choiceValue ((int) p.defaultValue) : p.defaultValue;
    }

    // The parameter a MIDI learn slot drives (the footswitch, the pedal), or -1.
    constexpr int parameterForLearnSlot (int slot) noexcept
    {
        for (int k = 0; k < count; ++k)
            if (slot != noLearnSlot && parameters[(size_t) k].learnSlot == slot)
                return k;
        return -1;
    }

    namespace Checks
    {
        constexpr bool identifiersAreUnique() noexcept
        {
            for (int a = 0; a < count; ++a)
                for (int b = a + 1; b < count; ++b)
                    if (std::string_view (parameters[(size_t) a].id) == std::string_view (parameters[(size_t) b].id))
                        return false;
            return true;
        }

        // every model parameter but the models' own on/off has exactly one host parameter
        constexpr bool modelParametersAreCovered() noexcept
        {
            for (int m = 0; m < ModelParameters::count; ++m)
            {
                int feeders = 0;
                for (const auto& p : parameters)
                    feeders += p.modelParameter == m ? 1 : 0;
                if (feeders != (m == ModelParameters::onBypass ? 0 : 1))
                    return false;
            }
            return true;
        }

        constexpr bool learnSlotsAreCovered() noexcept
        {
            for (int s = 0; s < numLearnSlots; ++s)
                if (parameterForLearnSlot (s) < 0)
                    return false;
            return true;
        }
    }

    static_assert (Checks::identifiersAreUnique(), "a preset names each value by its identifier");
    static_assert (Checks::modelParametersAreCovered(), "each model parameter has one host parameter");
    static_assert (Checks::learnSlotsAreCovered(), "each learn slot drives a parameter");
    static_assert (parameters[(size_t) filterType].kind == Kind::choice, "the filter type selects the model");
}
