#pragma once

#include "dsp/FxBase.h"
#include <juce_events/juce_events.h>

// Base of the wah models: a few free settings and the channel-mode dispatch. The broadcaster base
// is part of the class's shape; the models send no messages through it.
class ModuleModel : public FxBase,
                    public juce::ActionBroadcaster
{
public:
    ModuleModel() { name = "ModuleModel"; }
    ~ModuleModel() override;

    void processStereo (float*, float*, int) override {}
    void processMono (float*, int) override {}

    virtual void setChannelMode (int mode) { channelMode = mode; }
    virtual int getChannelMode() { return channelMode; }
    virtual void setIntPropertyA (int value) { intPropertyA = value; }
    virtual int getIntPropertyA() { return intPropertyA; }
    virtual bool getBoolProperty() { return false; }
    virtual void setIntPropertyB (int value) { intPropertyB = value; }
    virtual int getIntPropertyB() { return intPropertyB; }
    virtual void setIntPropertyC (int value) { intPropertyC = value; }
    virtual int getIntPropertyC() { return intPropertyC; }
    virtual bool getModelFlag() { return modelFlag; }
    virtual void setModelFlag() { modelFlag = true; }
    virtual void clearModelFlag() { modelFlag = false; }

    // Mode 1 runs the mono path on the left channel and copies it to the right; mode 2 is stereo.
    virtual void processByChannelMode (float* left, float* right, int numSamples);

protected:
    bool modelFlag = false; // only because the model interface has it: only its accessors use it
    int intPropertyB = 0;   // only because the model interface has it: only its accessors use it
    int intPropertyC = 0;   // only because the model interface has it: only its accessors use it
    int channelMode = 1;    // read by processByChannelMode
    int intPropertyA = 1;   // only because the model interface has it: only its accessors use it

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleModel)
};
