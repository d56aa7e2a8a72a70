#pragma once

#include "dsp/FxBase.h"
#include <cmath>
#include <vector>

// What every benchmark of the models feeds them: a guitar-like signal and the two situations a
// player meets most, the pedal at rest with no envelope, and the envelope sweeping the filter.
namespace BenchSignals
{
    // Plucked notes: decaying harmonics, a new pluck every 250 ms; detune sets the right channel apart.
    inline std::vector<float> guitarLike (float sampleRate, int frames, double detune)
    {
        std::vector<float> out ((size_t) frames);
        const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
        const int noteLength = (int) (sampleRate * 0.25f);
        for (int i = 0; i < frames; ++i)
        {
            const double t = (double) (i % noteLength) / sampleRate;
            const double f0 = notes[(i / noteLength) % 6] * detune;
            double v = 0.0;
            for (int h = 1; h <= 8; ++h)
                v += std::sin (2.0 * 3.141592653589793 * f0 * h * t) * std::exp (-t * (4.0 + 3.0 * h)) / h;
            out[(size_t) i] = (float) (0.5 * v);
        }
        return out;
    }

    // The processor's preparation sequence with the defaults, the link switch, and either no
    // envelope (at rest: the pedal does not move, the filter stands still) or an envelope that
    // sweeps the filter with every pluck (EnvAmount 0.2, attack 15 ms, release 150 ms: a larger
    // amount holds the pot at its end stop on this signal, and the filter stands still again).
    inline void prepare (FxBase& model, float sampleRate, int blockSize, bool linked, bool sweeping)
    {
        model.setSampleRate (sampleRate);
        model.setMaxBlockSize (blockSize, true);
        model.reset();
        model.setParameter (0, 1.0f);
        for (int k = 1; k < 10; ++k)
            model.setParameter (k, model.getDefaultValue (k));
        model.setParameter (2, linked ? 1.0f : 0.0f);
        model.setParameter (6, sweeping ? 0.2f : 0.0f);
        model.setParameter (7, 0.05f);
        model.setParameter (8, 0.1f);
        model.prepare();
    }

    // In place, in blocks; right is unused in mono.
    inline void process (FxBase& model, bool stereo, std::vector<float>& l, std::vector<float>& r, int blockSize)
    {
        for (size_t pos = 0; pos + (size_t) blockSize <= l.size(); pos += (size_t) blockSize)
            if (stereo)
                model.processStereo (l.data() + pos, r.data() + pos, blockSize);
            else
                model.processMono (l.data() + pos, blockSize);
    }
}
