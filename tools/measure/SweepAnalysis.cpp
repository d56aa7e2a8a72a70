/*
 * Tracks where the processor's gain peaks over time by comparing the dry and processed spectra
 * frame by frame. Each Hann-windowed frame of 2048 samples, taken every 5 ms, is transformed and
 * summed into sixth-octave bands starting at 100 Hz. The band with the highest out/in gain,
 * refined by a parabola, gives the frame's peakHz. The Report also holds the overall level change,
 * the 10th and 90th percentiles of the peaks, the octaves between them, and how input level
 * correlates with log peak. responseMs reads those frames afterwards.
 */
#include "tools/measure/SweepAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int fftOrder = 11;
// At 48 kHz one bin is 48000 / 2048 ≈ 23.4 Hz wide.
constexpr int fftSize = 1 << fftOrder; // 43 ms at 48 kHz: resolves 100 Hz, follows a quack
constexpr double hopSeconds = 0.005;
constexpr double lowestBand = 100.0;
constexpr int bandsPerOctave = 6;
// That gives 37 band centres, the top one at 100 * 2^(36/6) = 6400 Hz.
constexpr int numBands = 6 * bandsPerOctave + 1; // 100 Hz to 6.4 kHz
constexpr double quietFrameDb = -60.0;           // frames below this tell nothing
constexpr double bandFloorDb = 45.0;             // bands this far below the frame's loudest don't count

// An in-place iterative radix-2 transform. The size must be a power of two, as fftSize is.
void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        // j keeps the bit-reversed count of i, so each swap puts one element in bit-reversed
        // order. The i < j test keeps a pair from being swapped twice.
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    // Each stage merges transforms of length len/2 into ones of length len. w steps by
    // e^(-2πi/len) across each butterfly group.
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * pi / (double) len;
        const std::complex<double> step (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// energy per band of one windowed frame
std::vector<double> bandEnergies (const std::vector<float>& x, int start, const std::vector<double>& window,
                                  const std::vector<std::pair<int, int>>& bins)
{
    std::vector<std::complex<double>> a ((size_t) fftSize);
    for (int i = 0; i < fftSize; ++i)
    {
        const int n = start + i;
        // Samples outside x count as zero, so frames that hang over either end are zero-padded.
        const double s = (n >= 0 && n < (int) x.size()) ? x[(size_t) n] : 0.0;
        a[(size_t) i] = s * window[(size_t) i];
    }
    fft (a);

    std::vector<double> e (bins.size(), 0.0);
    for (size_t b = 0; b < bins.size(); ++b)
        for (int k = bins[b].first; k <= bins[b].second; ++k)
            e[b] += std::norm (a[(size_t) k]);
    return e;
}

double percentile (std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    // The value is interpolated linearly between ranks. For 5 values and p = 0.1, pos is 0.4,
    // giving 0.6·v[0] + 0.4·v[1].
    const double pos = p * (double) (v.size() - 1);
    const auto i = (size_t) pos;
    const double f = pos - (double) i;
    return i + 1 < v.size() ? v[i] * (1.0 - f) + v[i + 1] * f : v[i];
}

double correlation (const std::vector<double>& a, const std::vector<double>& b)
{
    // Fewer than three points, or either series with zero variance, gives 0. b must be at least as
    // long as a.
    if (a.size() < 3)
        return 0.0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ma += a[i];
        mb += b[i];
    }
    ma /= (double) a.size();
    mb /= (double) b.size();
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt (saa * sbb) : 0.0;
}
}

namespace SweepAnalysis
{
double responseMs (const Report& report, double onsetSeconds)
{
    // Only frames from the onset to one second after it count, and only those where a peak was
    // found.
    std::vector<std::pair<double, double>> track; // time, octaves
    for (const auto& f : report.frames)
        if (f.time >= onsetSeconds && f.time <= onsetSeconds + 1.0 && f.peakHz > 0.0)
            track.push_back ({ f.time, std::log2 (f.peakHz) });
    if (track.size() < 2)
        return 0.0;

    const double start = track.front().second;
    double extreme = start;
    for (const auto& [t, v] : track)
        if (std::abs (v - start) > std::abs (extreme - start))
            extreme = v;

    // The goal is 90% of the largest swing in octaves, in either direction. For example, a start
    // of 400 Hz and an extreme of 1600 Hz is a 2-octave swing, so the goal is 1.8 octaves up,
    // about 1393 Hz; the result is the milliseconds from onset to the first frame that reaches it.
    const double goal = start + 0.9 * (extreme - start);
    for (const auto& [t, v] : track)
        if ((extreme >= start && v >= goal) || (extreme < start && v <= goal))
            return (t - onsetSeconds) * 1000.0;
    return 0.0;
}

double levelDb (const std::vector<float>& dry, const std::vector<float>& processed)
{
    double ed = 0, ep = 0;
    for (size_t i = 0; i < std::min (dry.size(), processed.size()); ++i)
    {
        ed += (double) dry[i] * dry[i];
        ep += (double) processed[i] * processed[i];
    }
    // Only the length the two signals share is compared. If either has no energy the result is
    // -200.
    return ed > 0 && ep > 0 ? 10.0 * std::log10 (ep / ed) : -200.0;
}

Report analyse (const std::vector<float>& dry, const std::vector<float>& processed, double sampleRate)
{
    Report report;
    report.levelDb = levelDb (dry, processed);

    std::vector<double> window ((size_t) fftSize);
    double windowPower = 0.0;
    for (int i = 0; i < fftSize; ++i)
    {
        // Hann window. windowPower is later used to turn windowed energy into a mean-square level.
        window[(size_t) i] = 0.5 - 0.5 * std::cos (2.0 * pi * i / fftSize);
        windowPower += window[(size_t) i] * window[(size_t) i];
    }

    // FFT bins of each band; a band narrower than a bin takes the nearest one
    std::vector<std::pair<int, int>> bins;
    const double binHz = sampleRate / fftSize;
    for (int b = 0; b < numBands; ++b)
    {
        const double fc = lowestBand * std::pow (2.0, (double) b / bandsPerOctave);
        const double edge = std::pow (2.0, 0.5 / bandsPerOctave);
        // Band 0 at 48 kHz: lo = ceil (94.4 / 23.44) = 5 and hi = floor (105.9 / 23.44) = 4. Since
        // hi < lo, the band takes bin lround (4.27) = 4 alone.
        int lo = (int) std::ceil (fc / edge / binHz);
        int hi = (int) std::floor (fc * edge / binHz);
        if (hi < lo)
            lo = hi = (int) std::lround (fc / binHz);
        bins.push_back ({ lo, hi });
    }

    const int hop = std::max (1, (int) std::lround (hopSeconds * sampleRate));
    std::vector<double> levels, logPeaks, peaks;
    // Frames start half a window before the signal, so frame.time is the window's centre: the
    // first frame sits at 0 s and the last centre lies inside dry.
    for (int start = -fftSize / 2; start + fftSize / 2 < (int) dry.size(); start += hop)
    {
        Frame frame;
        frame.time = (start + fftSize / 2) / sampleRate;

        const auto in = bandEnergies (dry, start, window, bins);
        double frameEnergy = 0.0;
        for (int i = 0; i < fftSize; ++i)
        {
            const int n = start + i;
            if (n >= 0 && n < (int) dry.size())
                frameEnergy += (double) dry[(size_t) n] * dry[(size_t) n] * window[(size_t) i] * window[(size_t) i];
        }
        // The 1e-30 keeps the logarithm finite in silent frames.
        frame.inputDb = 10.0 * std::log10 (frameEnergy / windowPower + 1e-30);

        if (frame.inputDb > quietFrameDb)
        {
            const auto out = bandEnergies (processed, start, window, bins);
            const double loudest = *std::max_element (in.begin(), in.end());
            int best = -1;
            std::vector<double> gainDb (in.size(), -1000.0);
            for (size_t b = 0; b < in.size(); ++b)
                if (in[b] > 0 && 10.0 * std::log10 (loudest / in[b]) < bandFloorDb)
                {
                    gainDb[b] = 10.0 * std::log10 ((out[b] + 1e-30) / in[b]);
                    if (best < 0 || gainDb[b] > gainDb[(size_t) best])
                        best = (int) b;
                }

            if (best >= 0)
            {
                // parabola through the best band and its neighbours, in bands
                double offset = 0.0;
                if (best > 0 && best + 1 < (int) in.size() && gainDb[(size_t) best - 1] > -1000.0
                    && gainDb[(size_t) best + 1] > -1000.0)
                {
                    const double l = gainDb[(size_t) best - 1], c = gainDb[(size_t) best], r = gainDb[(size_t) best + 1];
                    // d < 0 only at a local maximum. The vertex offset is clamped to half a band.
                    // For example, l = -3, c = 0, r = -1 gives d = -4 and an offset of 0.25,
                    // toward the higher neighbour.
                    const double d = l - 2.0 * c + r;
                    if (d < 0.0)
                        offset = std::clamp (0.5 * (l - r) / d, -0.5, 0.5);
                }
                // For best = 12 and offset = 0.25, the peak is 100 * 2^(12.25/6) ≈ 412 Hz.
                frame.peakHz = lowestBand * std::pow (2.0, (best + offset) / bandsPerOctave);
                levels.push_back (frame.inputDb);
                logPeaks.push_back (std::log2 (frame.peakHz));
                peaks.push_back (frame.peakHz);
            }
        }
        report.frames.push_back (frame);
    }

    // Only frames with a peak feed these statistics. With none, both percentiles and octaves come
    // out 0.
    report.lowHz = percentile (peaks, 0.1);
    report.highHz = percentile (peaks, 0.9);
    report.octaves = report.lowHz > 0 ? std::log2 (report.highHz / report.lowHz) : 0.0;
    report.levelTrack = correlation (levels, logPeaks);
    return report;
}
}
