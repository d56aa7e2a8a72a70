#include "dsp/OnOffCrossFade.h"

#include "dsp/FadeLength.h"

void OnOffCrossFade::prepare (bool isOn, float sampleRate)
{
    lastOnBypass = isOn;
    state = isOn ? on : off;
    wetGain = isOn ? 1.0f : 0.0f;
    dryGain = isOn ? 0.0f : 1.0f;
    setRamp (fadeLengthFor (sampleRate));
}

void OnOffCrossFade::toggle (bool isOn, int newRampLength)
{
    if (isOn == lastOnBypass)
        return;

    if (newRampLength > 0)
        setRamp (newRampLength);

    state = isOn && ! lastOnBypass ? fadingIn : fadingOut;
    lastOnBypass = isOn;
}

void OnOffCrossFade::allocate (int numSamples, bool reallocate)
{
    numSamples = std::max (0, numSamples);
    if (reallocate || numSamples > capacity)
    {
        dryL.reset (new float[(size_t) numSamples]);
        dryR.reset (new float[(size_t) numSamples]);
        capacity = numSamples;
    }
    std::fill (dryL.get(), dryL.get() + numSamples, 0.0f);
    std::fill (dryR.get(), dryR.get() + numSamples, 0.0f);
}

void OnOffCrossFade::setRamp (int length)
{
    rampLength = length;
    rampStep = 1.0f / (float) length;
}
