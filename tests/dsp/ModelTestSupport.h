#pragma once

#include "dsp/CryBabyWah535Q.h"
#include "dsp/FilterModels.h"
#include "dsp/MuBP.h"
#include "dsp/MuHP.h"
#include "dsp/MuLP.h"
#include "dsp/VertexAxisWah.h"
#include "dsp/VoxGreyWah.h"
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

// Shared fixtures of the filter-model tests: the six models by filter type, preparation as the
// processor does it, signal sources, and an impulse-response measurement of the peak.
namespace dsptest
{
    enum ModelType
    {
        cb = 0, ax, vg, muLP, muBP, muHP, numModelTypes
    };

    inline const char* modelLabel (int type)
    {
        static const char* const labels[] = { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };
        return labels[type];
    }

    inline bool isWah (int type) { return type <= vg; }

    inline std::unique_ptr<FxBase> makeModel (int type) { return FilterModels::create (type); }

    using Settings = std::map<int, float>; // model parameter index -> normalised value

    // The processor's preparation sequence: rate, buffers, reset, parameters, prepare.
    inline void prepareModel (FxBase& m, float fs, int maxBlock, const Settings& settings)
    {
        m.setSampleRate (fs);
        m.setMaxBlockSize (maxBlock, true);
        m.reset();
        m.setParameter (0, 1.0f);
        for (int k = 1; k < 10; ++k)
        {
            auto it = settings.find (k);
            m.setParameter (k, it != settings.end() ? it->second : m.getDefaultValue (k));
        }
        m.prepare();
    }

    // Processes a mono or stereo signal in place in blocks of at most blockSize frames.
    inline void run (FxBase& m, std::vector<float>& left, std::vector<float>* right, int blockSize)
    {
        const int n = (int) left.size();
        for (int i = 0; i < n; i += blockSize)
        {
            const int len = std::min (blockSize, n - i);
            if (right != nullptr)
                m.processStereo (left.data() + i, right->data() + i, len);
            else
                m.processMono (left.data() + i, len);
        }
    }

    // Deterministic white noise in -1..1.
    struct Noise
    {
        uint32_t state;
        explicit Noise (uint32_t seed) : state (seed) {}
        float next()
        {
            state = state * 1664525u + 1013904223u;
            return (float) ((double) (state >> 8) / 8388608.0 - 1.0);
        }
    };

    // A plucked-string stand-in: decaying harmonic notes with a fresh pluck every 250 ms.
    inline std::vector<float> guitarLike (float fs, int frames)
    {
        std::vector<float> out ((size_t) frames);
        const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
        const int noteLength = (int) (fs * 0.25f);
        for (int i = 0; i < frames; ++i)
        {
            const int note = i / noteLength;
            const double t = (double) (i % noteLength) / fs;
            const double f0 = notes[note % 6];
            double v = 0.0;
            for (int h = 1; h <= 8; ++h)
                v += std::sin (2.0 * juce::MathConstants<double>::pi * f0 * h * t) * std::exp (-t * (4.0 + 3.0 * h)) / h;
            out[(size_t) i] = (float) (0.5 * v);
        }
        return out;
    }

    inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

    // Maximum of f over [lo, hi] for a unimodal f, by golden-section search.
    inline double goldenMax (const std::function<double (double)>& f, double lo, double hi, int iterations = 60)
    {
        const double g = 0.6180339887498949;
        double a = lo, b = hi;
        double c = b - g * (b - a), d = a + g * (b - a);
        double fc = f (c), fd = f (d);
        for (int i = 0; i < iterations; ++i)
        {
            if (fc > fd) { b = d; d = c; fd = fc; c = b - g * (b - a); fc = f (c); }
            else         { a = c; c = d; fc = fd; d = a + g * (b - a); fd = f (d); }
        }
        return 0.5 * (a + b);
    }

    struct Peak
    {
        double hz = 0.0, db = 0.0;
    };

    inline std::ostream& operator<< (std::ostream& os, const Peak& p) { return os << p.hz << " Hz, " << p.db << " dB"; }

    // In-place radix-2 FFT (size a power of two).
    inline void fft (std::vector<std::complex<double>>& a)
    {
        const size_t n = a.size();
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (a[i], a[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1)
        {
            const double ang = -2.0 * juce::MathConstants<double>::pi / (double) len;
            const std::complex<double> wl (std::cos (ang), std::sin (ang));
            for (size_t i = 0; i < n; i += len)
            {
                std::complex<double> w (1.0);
                for (size_t k = 0; k < len / 2; ++k)
                {
                    const auto u = a[i + k], v = a[i + k + len / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                    w *= wl;
                }
            }
        }
    }

    // Magnitude of the DTFT of h at hz.
    inline double dtftGain (const std::vector<float>& h, double hz, double fs)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * hz / fs;
        // Goertzel
        const double coeff = 2.0 * std::cos (w);
        double s1 = 0.0, s2 = 0.0;
        for (float x : h)
        {
            const double s0 = (double) x + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2));
    }

    // Peak of the impulse response's spectrum above minHz: FFT for the bin, then refined.
    inline Peak spectrumPeak (const std::vector<float>& h, double fs, double minHz = 20.0)
    {
        size_t n = 1;
        while (n < h.size() * 2)
            n <<= 1;
        std::vector<std::complex<double>> a (n);
        for (size_t i = 0; i < h.size(); ++i)
            a[i] = h[i];
        fft (a);
        size_t best = 1;
        for (size_t i = 1; i < n / 2; ++i)
            if ((double) i * fs / (double) n >= minHz && std::abs (a[i]) > std::abs (a[best]))
                best = i;
        const double bin = fs / (double) n;
        const double hz = goldenMax ([&] (double f) { return dtftGain (h, f, fs); },
                                     ((double) best - 1.5) * bin, ((double) best + 1.5) * bin, 40);
        return { hz, toDb (dtftGain (h, hz, fs)) };
    }

    // Impulse response of a prepared model after its controls have settled on silence.
    inline std::vector<float> impulseResponse (FxBase& m, float fs, bool stereo, int channel = 0)
    {
        std::vector<float> settle ((size_t) (fs * 0.25f), 0.0f), settleR = settle;
        run (m, settle, stereo ? &settleR : nullptr, 4096);
        size_t n = (size_t) (fs * 0.4f);
        std::vector<float> l (n, 0.0f), r (n, 0.0f);
        (channel == 0 ? l : r)[0] = 1.0f;
        run (m, l, stereo ? &r : nullptr, 4096);
        return channel == 0 ? l : r;
    }
}

namespace dsptest
{
    // The inspection interface every model has beside the one the processor drives.
    inline const ModelInspection& inspect (FxBase& m) { return dynamic_cast<const ModelInspection&> (m); }

    // The cross-fade and control path of any of the six models, for inspection.
    inline const OnOffCrossFade& crossFadeOf (FxBase& m) { return inspect (m).getCrossFade(); }
    inline const ModelControls& controlsOf (FxBase& m) { return inspect (m).getControls(); }

    // The double-precision filter history of one channel (inputs, then outputs, newest first).
    inline std::vector<double> historyOf (FxBase& m, int channel)
    {
        const auto h = inspect (m).getFilterHistory (channel);
        return std::vector<double> (h.values, h.values + h.size);
    }

    // Switches the model's own on/off the way each family picks the change up: the wah models
    // through parameterChanged, the envelope filters only at updateCoefficients.
    inline void switchModel (FxBase& m, int type, bool on)
    {
        m.setParameter (0, on ? 1.0f : 0.0f);
        if (isWah (type))
            m.parameterChanged (0);
        else
            m.updateCoefficients();
    }

    inline std::vector<float> noise (int frames, uint32_t seed, float gain = 1.0f)
    {
        Noise n (seed);
        std::vector<float> v ((size_t) frames);
        for (auto& x : v)
            x = n.next() * gain;
        return v;
    }

    inline bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }
}
