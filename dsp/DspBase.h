#pragma once

#include <juce_core/juce_core.h>

// Root of every signal-processing object: a sample rate and a constant name that each constructor
// level overwrites with its own.
class DspBase
{
public:
    DspBase() = default;
    virtual ~DspBase();

    virtual void setSampleRate (float newSampleRate) { sampleRate = newSampleRate; }
    virtual float getSampleRate() { return sampleRate; }
    virtual const char* getName() { return name != nullptr ? name : ""; }
    virtual void reset()
    {
        clearState();
        resetCoefficients();
    }
    virtual void clearState() {}
    virtual void resetState() { clearState(); }
    virtual void resetCoefficients() {}
    virtual void updateCoefficients() {}

protected:
    float sampleRate = 44100.0f;
    const char* name = nullptr; // not owned: always a string literal

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DspBase)
};
