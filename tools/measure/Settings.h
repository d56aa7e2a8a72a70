#pragma once

#include <array>
#include <juce_core/juce_core.h>

class SonovraQT2914AudioProcessor;

// One complete setting of the plug-in's eleven parameters, as normalised values (0..1) in the
// host's parameter order.
struct Settings
{
    enum Index
    {
        onBypass = 0, filterType, sweepDownOn, linkOn, pedalPos, range, q, envAmount, envAttack, envRelease, level,
        count
    };

    static constexpr int numModels = 6;

    // the filter types' names, in choice order, as the processor declares them
    static const juce::StringArray& modelNames();

    // -1 when the name is not a model's
    static int modelIndex (const juce::String& name);

    std::array<float, count> values {};

    // the parameters' defaults
    static Settings defaults();

    int model() const;
    void setModel (int index);

    // Puts the values on the processor's parameters, with host notification, as a user or a host
    // would: the processor stores them in the current program's active channel.
    void applyTo (SonovraQT2914AudioProcessor&) const;

    // The processor's current parameter values.
    static Settings readFrom (SonovraQT2914AudioProcessor&);
};
