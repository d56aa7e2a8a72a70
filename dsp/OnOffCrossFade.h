#pragma once

#include <algorithm>
#include <cstring>
#include <memory>

// A model's own on/off cross-fade between its dry input and its processed output, with the two
// dry-copy buffers it needs.
//
// The buffers are sized only from the preparation calls, never on the audio thread: a block longer
// than they hold is run in chunks of their capacity. The fade rule is chosen once per whole block
// and the core runs frame by frame, so the chunked result is the same as one pass.
class OnOffCrossFade
{
public:
    enum State
    {
        off = 0,
        fadingIn = 1,
        on = 2,
        fadingOut = 3
    };

    // Sets the state without a fade, and the ramp that belongs to the sample rate.
    void prepare (bool isOn, float sampleRate);

    // Starts a fade when the switch differs from its last seen value. A positive ramp length
    // replaces the prepared one. The gains stay, so a fade that is under way reverses smoothly.
    void toggle (bool isOn, int newRampLength);

    // Ensures both buffers hold at least numSamples and zeroes that many. Reallocation happens
    // when asked for, and also when the buffers are too short (they are never written past their
    // capacity).
    void allocate (int numSamples, bool reallocate);

    // Runs one block (right is null in mono) through core (left, right, n) with the fade around
    // it. Returns true when a block that began fading out ended switched off.
    template <typename Core>
    bool process (float* left, float* right, int numSamples, Core&& core)
    {
        if (numSamples <= 0)
            return false;

        const int startState = state;
        if (startState == off)
            return false;

        if (startState == on)
        {
            core (left, right, numSamples);
            return false;
        }

        // Before any preparation of the buffers a small stack scratch does the same work.
        float scratchL[scratchSize], scratchR[scratchSize];
        float* const dl = capacity > 0 ? dryL.get() : scratchL;
        float* const dr = capacity > 0 ? dryR.get() : scratchR;
        const int chunk = capacity > 0 ? capacity : scratchSize;
        const bool in = startState == fadingIn;

        for (int offset = 0; offset < numSamples; offset += chunk)
        {
            const int n = std::min (chunk, numSamples - offset);
            float* const l = left + offset;
            float* const r = right != nullptr ? right + offset : nullptr;

            std::memcpy (dl, l, sizeof (float) * (size_t) n);
            if (r != nullptr)
                std::memcpy (dr, r, sizeof (float) * (size_t) n);

            core (l, r, n);

            for (int i = 0; i < n; ++i)
            {
                l[i] = dryGain * dl[i] + wetGain * l[i];
                if (r != nullptr)
                    r[i] = dryGain * dr[i] + wetGain * r[i];
                advance (in);
            }
        }

        return ! in && state == off;
    }

    int getState() const { return state; }
    int getRampLength() const { return rampLength; }
    float getRampStep() const { return rampStep; }
    float getWetGain() const { return wetGain; }
    float getDryGain() const { return dryGain; }
    int getCapacity() const { return capacity; }
    const float* getDryL() const { return dryL.get(); }

private:
    static constexpr int scratchSize = 64; // frames per chunk when no buffer was prepared

    void setRamp (int length);

    // The gain before the step decides, so a frame may be mixed up to one step past the end.
    void advance (bool in) noexcept
    {
        if (in)
        {
            if (wetGain < 1.0f)
            {
                dryGain -= rampStep;
                wetGain += rampStep;
            }
            else
            {
                dryGain = 0.0f;
                wetGain = 1.0f;
                state = on;
            }
        }
        else
        {
            if (dryGain < 1.0f)
            {
                wetGain -= rampStep;
                dryGain += rampStep;
            }
            else
            {
                wetGain = 0.0f;
                dryGain = 1.0f;
                state = off;
            }
        }
    }

    bool lastOnBypass = true;
    int state = on;
    int rampLength = 1024;
    float rampStep = 1.0f / 1024.0f;
    float wetGain = 1.0f;
    float dryGain = 0.0f;

    std::unique_ptr<float[]> dryL, dryR;
    int capacity = 0; // floats each buffer really holds; maxBlockSize may report more
};
