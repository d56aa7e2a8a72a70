#pragma once

#include <vector>

// Where the filter's resonance sits while a signal plays: the processed signal is compared with
// the dry one in short frames, band by band (sixth-octave bands, 100 Hz to 6.4 kHz), and the band
// the filter lifts most is the resonance of that moment. Only bands the dry signal fills count.
namespace SweepAnalysis
{
    struct Frame
    {
        double time = 0.0;    // centre of the frame, seconds
        double inputDb = 0.0; // dry RMS level of the frame, dBFS
        double peakHz = 0.0;  // resonance estimate; 0 when the frame is too quiet to tell
    };

    struct Report
    {
        double levelDb = 0.0;   // processed against dry, RMS over the whole signal
        double lowHz = 0.0;     // resonance, 10th percentile over the frames that tell
        double highHz = 0.0;    // resonance, 90th percentile
        double octaves = 0.0;   // log2 (highHz / lowHz): how far the sweep moves
        double levelTrack = 0.0; // correlation of the frame's dry level with log resonance:
                                 // above 0 when picking harder raises it, below 0 when it lowers it
        std::vector<Frame> frames;
    };

    Report analyse (const std::vector<float>& dry, const std::vector<float>& processed, double sampleRate);

    // How long the resonance takes, after a note starts at onsetSeconds, to cover 90 % of the
    // largest move (up or down, in octaves) it makes within the following second; in ms.
    double responseMs (const Report&, double onsetSeconds);

    // RMS ratio processed / dry in dB
    double levelDb (const std::vector<float>& dry, const std::vector<float>& processed);
}
