#include "tools/measure/GuitarSignal.h"

#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>

namespace
{
// One strike: a chord (or a single note) strummed across its strings.
struct Strike
{
    double time;                 // seconds
    std::vector<double> pitches; // Hz, low string first
    float velocity;              // 0..1
    double ringSeconds;          // time to fall 60 dB: long for a ringing chord, short when muted
    bool upStroke;               // strums from the high string down
};

constexpr double bpm = 100.0;
constexpr double beat = 60.0 / bpm;
constexpr double sixteenth = beat / 4.0;
constexpr double strumSpread = 0.007; // seconds between neighbouring strings in a strum

// E9 at the 7th fret, the funk chord; open E and A; E minor pentatonic notes
const std::vector<double> e9 { 164.8, 207.7, 293.7, 370.0, 493.9 };
const std::vector<double> openE { 82.4, 123.5, 164.8, 207.7, 246.9, 329.6 };
const std::vector<double> openA { 110.0, 164.8, 220.0, 277.2, 329.6 };

std::vector<Strike> guitarStrikes()
{
    std::vector<Strike> strikes;
    // Bars 1-2: sixteenths, accents on 1 and the "a" of 2, ghosts (muted) in between.
    const float pattern[16] = { 1.0f, 0.3f, 0.3f, 0.55f, 0.3f, 0.3f, 0.3f, 0.9f,
                                0.3f, 0.3f, 0.8f, 0.3f, 0.55f, 0.3f, 0.3f, 0.3f };
    for (int bar = 0; bar < 2; ++bar)
        for (int i = 0; i < 16; ++i)
        {
            const bool ghost = pattern[i] < 0.4f;
            strikes.push_back ({ (bar * 16 + i) * sixteenth, e9, pattern[i], ghost ? 0.06 : 0.35, (i % 2) == 1 });
        }

    // Bar 3: open chords left to ring
    const double bar3 = 8 * beat;
    strikes.push_back ({ bar3, openE, 1.0f, 3.0, false });
    strikes.push_back ({ bar3 + 2 * beat, openA, 0.9f, 3.0, false });

    // Bar 4: a single-note lick, eighths then a held note
    const double bar4 = 12 * beat;
    const double lick[] = { 329.6, 392.0, 440.0, 493.9, 587.3, 493.9, 440.0 };
    for (int i = 0; i < 7; ++i)
        strikes.push_back ({ bar4 + i * beat / 2.0, { lick[i] }, i == 0 ? 1.0f : 0.75f, i == 6 ? 2.5 : 0.8, false });
    return strikes;
}

std::vector<Strike> bassStrikes()
{
    std::vector<Strike> strikes;
    const double line[] = { 41.2, 41.2, 49.0, 55.0, 41.2, 41.2, 61.7, 55.0,
                            41.2, 41.2, 49.0, 55.0, 73.4, 55.0, 49.0, 41.2 };
    for (int i = 0; i < 16; ++i)
        strikes.push_back ({ i * beat / 2.0, { line[i] }, (i % 4) == 0 ? 1.0f : 0.7f, 0.5, false });
    strikes.push_back ({ 8 * beat, { 55.0 }, 1.0f, 4.0, false });
    return strikes;
}

// A plucked string: Karplus-Strong with a two-point average in the loop and a loop gain that
// gives the wanted ring time; the pick is a burst of noise, brighter when struck harder.
void addString (std::vector<float>& out, double sampleRate, double start, double pitch, float velocity,
                double ringSeconds, juce::Random& random)
{
    const int period = std::max (2, (int) std::lround (sampleRate / pitch - 0.5));
    const double loopGain = std::pow (10.0, -3.0 / (pitch * ringSeconds));
    std::vector<double> line ((size_t) period + 1, 0.0);

    const double brightness = 0.35 + 0.5 * velocity; // one-pole smoothing of the pick noise
    double pick = 0.0;
    for (auto& s : line)
    {
        pick += brightness * ((random.nextDouble() * 2.0 - 1.0) - pick);
        s = pick * velocity;
    }

    const int first = (int) (start * sampleRate);
    const int length = std::min ((int) out.size() - first, (int) (ringSeconds * 1.2 * sampleRate) + period);
    size_t pos = 0;
    for (int n = 0; n < length; ++n)
    {
        const size_t next = (pos + 1) % line.size();
        const double y = line[pos];
        line[pos] = loopGain * 0.5 * (line[pos] + line[next]);
        pos = next;
        out[(size_t) (first + n)] += (float) y;
    }
}

std::vector<float> render (const std::vector<Strike>& strikes, double seconds, double sampleRate, int seed)
{
    std::vector<float> out ((size_t) (seconds * sampleRate), 0.0f);
    juce::Random random (seed);
    for (const auto& strike : strikes)
    {
        const auto n = strike.pitches.size();
        for (size_t k = 0; k < n; ++k)
        {
            const size_t order = strike.upStroke ? n - 1 - k : k;
            addString (out, sampleRate, strike.time + (double) k * strumSpread, strike.pitches[order],
                       strike.velocity, strike.ringSeconds, random);
        }
    }

    float peak = 0.0f;
    for (auto s : out)
        peak = std::max (peak, std::abs (s));
    if (peak > 0.0f)
        for (auto& s : out)
            s *= GuitarSignal::peakLevel / peak;
    return out;
}
}

namespace GuitarSignal
{
std::vector<float> guitarRiff (double sampleRate) { return render (guitarStrikes(), 16 * beat, sampleRate, 2914); }
std::vector<float> bassRiff (double sampleRate) { return render (bassStrikes(), 12 * beat, sampleRate, 4192); }
}
