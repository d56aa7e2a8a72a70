#pragma once

#include "dsp/DspBase.h"

// Base of everything that is an effect.
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() { name = "FxModuleBase"; }
    ~FxModuleBase() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModuleBase)
};

// The interface through which the processor drives every filter model: parameters as normalised
// floats, in-place block processing, and the preparation calls.
class FxBase : public FxModuleBase
{
public:
    FxBase() = default;
    ~FxBase() override;

    virtual void processStereo (float* left, float* right, int numSamples) = 0;
    virtual void processMono (float* samples, int numSamples) = 0;
    virtual void setParameter (int index, float value) = 0;
    virtual void parameterChanged (int index) = 0;
    virtual float getDefaultValue (int index) = 0;
    // Only called with valid indexes; an empty store answers 0.
    virtual float getParameterValue (int index) { return paramValues != nullptr ? paramValues[index] : 0.0f; }
    virtual float* getParameterValues() { return paramValues; }
    virtual const char* getParameterName (int index) = 0;
    virtual int getNumParameters() { return numParams; }
    virtual void setMaxBlockSize (int numSamples, bool reallocate) = 0;
    virtual int getMaxBlockSize() { return maxBlockSize; }
    virtual void allocateBuffers (int numSamples, bool reallocate) = 0;
    virtual void setFloatProperty (float value) { floatProperty = value; }
    virtual float getFloatProperty() { return floatProperty; }
    virtual void prepare() = 0;

protected:
    float* paramValues = nullptr; // owned by the concrete model
    int numParams = 0;
    int maxBlockSize = 0;
    float floatProperty = 120.0f; // only because the model interface has it: no model reads it

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxBase)
};
