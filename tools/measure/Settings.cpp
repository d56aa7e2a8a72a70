/*
 * Moves the plug-in's parameters to and from a flat array indexed by the Index enum. Model names
 * and defaults are read from temporary processors. A model index is stored in the filterType value
 * as a fraction of numModels - 1.
 */
#include "tools/measure/Settings.h"

#include "processor/SonovraQT2914AudioProcessor.h"

const juce::StringArray& Settings::modelNames()
{
    // The lambda runs once, on the first call. Only that call builds a processor; later calls
    // return the cached names.
    static const juce::StringArray names = []
    {
        SonovraQT2914AudioProcessor p;
        jassert (p.filterTypeParam->choices.size() == numModels);
        return p.filterTypeParam->choices;
    }();
    return names;
}

int Settings::modelIndex (const juce::String& name)
{
    return modelNames().indexOf (name); // case matters: "MuLP", not "mulp"
}

Settings Settings::defaults()
{
    SonovraQT2914AudioProcessor p;
    return readFrom (p);
}

int Settings::model() const
{
    // setModel (3) stores 3/5 = 0.6, and round (0.6 * 5) gives 3 back. Values that fall between
    // steps round to the nearest model, and the result is clamped to 0..5.
    return juce::jlimit (0, numModels - 1, juce::roundToInt (values[filterType] * (numModels - 1)));
}

void Settings::setModel (int index)
{
    values[filterType] = (float) index / (float) (numModels - 1);
}

void Settings::applyTo (SonovraQT2914AudioProcessor& p) const
{
    // The parameter index k must follow the enum's order, since values are set by position, not by
    // name.
    for (int k = 0; k < count; ++k)
        p.setParameterNotifyingHost (k, values[(size_t) k]);
}

Settings Settings::readFrom (SonovraQT2914AudioProcessor& p)
{
    Settings s;
    const auto& params = p.getParameters();
    for (int k = 0; k < count; ++k)
        s.values[(size_t) k] = params[k]->getValue();
    return s;
}
