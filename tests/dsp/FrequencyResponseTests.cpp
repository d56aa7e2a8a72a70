/*
 * Checks each digital wah and envelope-filter model against analog prototypes that are evaluated
 * here from text polynomials in component names. wahAnalog and envelopeAnalog turn the normalised
 * Range, Q and pedal into component values and return closures giving the magnitude at a
 * frequency. analogPeak finds a closure's maximum, and warp moves that frequency to where the
 * digital model should peak. expectPeak compares the result with the measured impulse-response
 * peak and records the worst deviations in a namespace-scope object that prints them when the
 * program exits. The anchor tests pin the prototypes themselves to fixed peaks, so a wrong
 * prototype cannot pass unnoticed.
 */
#include "tests/dsp/ModelTestSupport.h"
#include <gtest/gtest.h>
#include <sstream>

// The digital models against their analog prototypes. The prototypes are written out here a
// second time, term by term, and evaluated on the j-omega axis; the bilinear transform maps the
// analog peak at f_a to fs/pi * atan(pi f_a / fs) with the same gain.

namespace
{
    using namespace dsptest;
    using Complex = std::complex<double>;

    // A sum of products such as "3.3e7*C*Ra*Rq*Rb + 4.7e8*Ra": numbers and component names.
    double evalTerms (const std::string& text, const std::map<std::string, double>& vars)
    {
        // Splits first on '+' and then on '*', so exponents must be written without a plus sign
        // ("2.3e10", not "2.3e+10"). Each factor is looked up in vars, or parsed with std::stod if
        // it is not there, so an unknown name throws std::invalid_argument. Example: "3.3e7*C*Ra"
        // with C = 1e-8 and Ra = 5e4 gives 3.3e7 * 1e-8 * 5e4 = 16500.
        double sum = 0.0;
        std::stringstream terms (text);
        std::string term;
        while (std::getline (terms, term, '+'))
        {
            double product = 1.0;
            std::stringstream factors (term);
            std::string factor;
            while (std::getline (factors, factor, '*'))
            {
                factor.erase (std::remove (factor.begin(), factor.end(), ' '), factor.end());
                auto it = vars.find (factor);
                product *= it != vars.end() ? it->second : std::stod (factor);
            }
            sum += product;
        }
        return sum;
    }

    // b has no s^0 entry; wahAnalog leaves that coefficient at zero, so every wah prototype has
    // zero gain at DC.
    struct WahPrototype
    {
        // numerator b1..b3 (s^1..s^3), denominator a0..a3
        const char* b[3];
        const char* a[4];
    };

    // Evaluated with Ra, Rb, Rq and C bound by wahAnalog; the names here must match the keys of
    // its vars map exactly.
    const WahPrototype cryBaby {
        { "34.845*Ra*Rq*Rb + 16377150*Ra*Rq + 49995*Ra*Rb + 2.349765e10*Ra + 16377150*Rq*Rb + 2.349765e10*Rb",
          "49995*C*Ra*Rq*Rb + 2.349765e10*C*Ra*Rq + 2.349765e10*C*Rq*Rb + 18.642075*Ra*Rb + 8761775.25*Ra + 8761775.25*Rb",
          "26747.325*C*Ra*Rb + 12571242750*C*Ra + 12571242750*C*Rb" },
        { "1000*Ra*Rq*Rb + 4.7e8*Ra*Rq + 3.3e7*Ra*Rb + 1.551e13*Ra + 4.7e8*Rq*Rb + 1.551e13*Rb",
          "3.3e7*C*Ra*Rq*Rb + 5.32125e14*C*Ra*Rq + 1.551e13*C*Rq*Rb + 1.025*Ra*Rq*Rb + 481750*Ra*Rq + 23470*Ra*Rb + 1.10309e10*Ra + 481750*Rq*Rb + 1.10309e10*Rb",
          "22935*C*Ra*Rq*Rb + 3.6207765e11*C*Ra*Rq + 1.7655e7*C*Ra*Rb + 2.84686875e14*C*Ra + 1.077945e10*C*Rq*Rb + 8.29785e12*C*Rb + 0.548375*Ra*Rb + 257736.25*Ra + 257736.25*Rb",
          "12270.225*C*Ra*Rb + 193711542750*C*Ra + 5767005750*C*Rb" }
    };

    const WahPrototype vertexAxis {
        { "15.15*Rq*Ra*Rb + 7120500*Rq*Ra + 7120500*Rq*Rb",
          "0.00606*Ra*Rq*Rb + 2848.2*Ra*Rq + 9.09*Ra*Rb + 4272300*Ra + 2848.2*Rq*Rb + 4272300*Rb",
          "4272300*C*Rq*Ra + 9.09*C*Rq*Ra*Rb + 4272300*C*Rq*Rb" },
        { "1000*Rq*Ra*Rb + 4.7e8*Rq*Ra + 4.7e8*Rq*Rb",
          "6.95*Ra*Rq*Rb + 3266500*Ra*Rq + 600*Ra*Rb + 2.82e8*Ra + 3266500*Rq*Rb + 2.82e8*Rb",
          "600*C*Ra*Rq*Rb + 9.675e9*C*Ra*Rq + 2.82e8*C*Rq*Rb + 6e-5*Ra*Rq*Rb + 28.2*Ra*Rq + 4.17*Ra*Rb + 1959900*Ra + 28.2*Rq*Rb + 1959900*Rb",
          "6.58323e7*C*Rq*Ra + 4.17*C*Rq*Ra*Rb + 1959900*C*Rq*Rb" }
    };

    const WahPrototype voxGrey {
        { "1.515*Rq*Ra*Rb + 712050*Rq*Ra + 712050*Rq*Rb",
          "2.525e-4*Ra*Rq*Rb + 118.675*Ra*Rq + 0.37875*Ra*Rb + 178012.5*Ra + 118.675*Rq*Rb + 178012.5*Rb",
          "178012.5*C*Rq*Ra + 0.37875*C*Rq*Ra*Rb + 178012.5*C*Rq*Rb" },
        { "1000*Rq*Ra*Rb + 4.7e8*Rq*Ra + 4.7e8*Rq*Rb",
          "0.695*Ra*Rq*Rb + 326650*Ra*Rq + 250*Ra*Rb + 1.175e8*Ra + 326650*Rq*Rb + 1.175e8*Rb",
          "250*C*Ra*Rq*Rb + 4.03125e9*C*Ra*Rq + 1.175e8*C*Rq*Rb + 2.5e-6*Ra*Rq*Rb + 1.175*Ra*Rq + 0.17375*Ra*Rb + 81662.5*Ra + 1.175*Rq*Rb + 81662.5*Rb",
          "2743012.5*C*Rq*Ra + 0.17375*C*Rq*Ra*Rb + 81662.5*C*Rq*Rb" }
    };

    // Pot position of a settled pedal with no envelope: 1 - (B^(1 - p) - 1) / (B - 1).
    double settledPot (double pedal, double base) { return 1.0 - (std::pow (base, 1.0 - pedal) - 1.0) / (base - 1.0); }

    // Analog response of a wah model at the normalised Range, Q and pedal.
    std::function<double (double)> wahAnalog (int type, double range, double qParam, double pedal, bool mono)
    {
        // Pedal 0 gives 1 - 15/15 = 0, pedal 1 gives 1 - 0/15 = 1, and pedal 0.5 gives 1 - (4 -
        // 1)/15 = 0.8.
        const double pot = settledPot (pedal, 16.0);
        // Quadratic range taper: Range 0.5 gives 0.80214 - 0.00268 - 0.15052 = 0.64894, Range 0
        // gives slightly below zero, and Range 1 gives about 0.9995.
        const double rS = range * 1.6042798 - 0.0026783217 - 0.6020979 * range * range;
        double rq, c;
        const WahPrototype* proto;
        if (type == cb)
        {
            proto = &cryBaby;
            // The CB Q resistance is linear in Q: Q 0.5 gives 500 ohms.
            rq = (1.0 - qParam) * 1000.0;
            c = (1.0 - rS) * 3.9e-8 + 3e-9;
        }
        else
        {
            // Exponential taper: Q 0.5 gives qS = (4 - 1)/15 = 0.2, so rq = 16000 ohms.
            const double qS = (std::pow (16.0, qParam) - 1.0) / 15.0;
            rq = qS * 55000.0 + 5000.0;
            proto = type == ax ? &vertexAxis : &voxGrey;
            // Only VG picks a different capacitor slope for mono and stereo. For AX at Range 0.5,
            // c = 0.351 * 3.5e-8 + 2.7e-9, which is about 1.50e-8 F.
            c = type == ax ? (1.0 - rS) * 3.5e-8 + 2.7e-9 : (1.0 - rS) * (mono ? 8.66e-8 : 8.36e-8) + 6.4e-9;
        }
        // The 100 k pot is split between Ra and Rb: pot 0 puts all 100 k in Ra and none in Rb.
        const std::map<std::string, double> vars { { "Ra", (1.0 - pot) * 1e5 }, { "Rb", pot * 1e5 }, { "Rq", rq }, { "C", c } };
        double b[4] = { 0.0 }, a[4];
        for (int i = 0; i < 3; ++i)
            b[i + 1] = evalTerms (proto->b[i], vars);
        for (int i = 0; i < 4; ++i)
            a[i] = evalTerms (proto->a[i], vars);

        // The lambda captures the coefficient arrays by value, so it stays valid after this
        // function returns. sk runs through s^0 to s^3 while the numerator and denominator are
        // summed with s = j*2*pi*hz.
        return [=] (double hz)
        {
            const Complex s (0.0, 2.0 * juce::MathConstants<double>::pi * hz);
            Complex num = 0.0, den = 0.0, sk = 1.0;
            for (int i = 0; i < 4; ++i, sk *= s)
            {
                num += b[i] * sk;
                den += a[i] * sk;
            }
            return std::abs (num / den);
        };
    }

    // Analog response of an envelope filter (without the DC blockers ahead of it).
    std::function<double (double)> envelopeAnalog (int type, double range, double qParam, double pedal)
    {
        const double pot = settledPot (pedal, 5.445);
        // Q 0.5 gives 0.2 * 150000 + 12000 = 42000 ohms.
        const double rq = (std::pow (16.0, qParam) - 1.0) / 15.0 * 150000.0 + 12000.0;
        const double kp = rq * 22000.0 + 1.034e8;
        const double c = (1.0 - range) * 2.935e-9 + 1.065e-9;
        // Pot 0 gives 220000 ohms and pot 1 gives 37500 ohms.
        const double r = (1.0 - pot) * 182500.0 + 37500.0;
        return [=] (double hz)
        {
            const Complex s (0.0, 2.0 * juce::MathConstants<double>::pi * hz);
            const Complex den = kp + 2.068e8 * c * r * s + c * c * r * r * kp * s * s;
            // The numerator sets the type: a constant for muLP, first order in s for muBP (its
            // minus sign disappears in std::abs), and second order otherwise.
            const Complex num = type == muLP ? Complex (44000.0 * rq)
                              : type == muBP ? -44000.0 * c * rq * r * s
                                             : 44000.0 * c * c * rq * r * r * s * s;
            return std::abs (num / den);
        };
    }

    Peak analogPeak (const std::function<double (double)>& h)
    {
        // The coarse scan steps by 0.5 % from 20 Hz to just under 20 kHz, so the true maximum lies
        // within one step of best. goldenMax then refines the peak inside that one-step bracket.
        double best = 20.0;
        for (double f = 20.0; f < 20000.0; f *= 1.005)
            if (h (f) > h (best))
                best = f;
        const double hz = goldenMax (h, best / 1.005, best * 1.005);
        return { hz, toDb (h (hz)) };
    }

    // Bilinear frequency warping. At fs 48000, an analog 1690 Hz peak maps to 15279 *
    // atan(0.11061), which is about 1683 Hz.
    double warp (double analogHz, double fs) { return fs / juce::MathConstants<double>::pi * std::atan (juce::MathConstants<double>::pi * analogHz / fs); }

    // Gain of the two cascaded 10 Hz DC blockers (each x minus a one-pole low-pass) at hz.
    double dcBlockerGain (double hz, double fs)
    {
        // e is the pole of a 10 Hz one-pole low-pass. Each blocker's gain is |e(1 - z^-1)/(1 - e
        // z^-1)|, which is 0 at DC and close to 1 at high frequencies; it is squared because there
        // are two blockers in cascade.
        const double e = std::exp (10.0 * -2.0 * juce::MathConstants<double>::pi / fs);
        const Complex z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz / fs);
        const double g = std::abs (e * (1.0 - z1) / (1.0 - e * z1));
        return g * g;
    }

    // Worst deviations seen per model, printed at the end for the record.
    struct WorstDeviations
    {
        // operator[] inserts a zeroed pair the first time a label appears, so the std::max updates
        // start from 0.
        std::map<std::string, std::pair<double, double>> byModel; // % in frequency, dB
        // Runs during static destruction, after every test has finished.
        ~WorstDeviations()
        {
            for (const auto& [model, w] : byModel)
                std::printf ("worst peak deviation of %s from its prototype: %.3g %% in frequency, %.3g dB in gain\n",
                             model.c_str(), w.first, w.second);
        }
    } worst;

    void expectPeak (const std::string& model, const Peak& measured, const Peak& expected)
    {
        // The frequency error is relative and in percent; the gain error is absolute and in dB.
        // The worst values are recorded before the expectations, so failing cases are included
        // too.
        const double hzErr = 100.0 * std::abs (measured.hz - expected.hz) / expected.hz;
        const double dbErr = std::abs (measured.db - expected.db);
        auto& w = worst.byModel[model];
        w.first = std::max (w.first, hzErr);
        w.second = std::max (w.second, dbErr);
        EXPECT_LT (hzErr, 0.5) << "measured " << measured << ", expected " << expected;
        EXPECT_LT (dbErr, 0.1) << "measured " << measured << ", expected " << expected;
    }

    const float sampleRates[] = { 44100.0f, 48000.0f, 96000.0f, 192000.0f };

    struct ResponseCase
    {
        int type;
        float range, pedal;
        bool mono;
        float fs;
    };

    std::string describe (const ResponseCase& c)
    {
        return std::string (modelLabel (c.type)) + (c.mono ? " mono" : " stereo") + ", Range " + std::to_string (c.range)
             + ", pedal " + std::to_string (c.pedal) + ", " + std::to_string ((int) c.fs) + " Hz";
    }

    // Every rate, model and pedal end is run in stereo at Range 0.5. Mono is added for VG at every
    // rate and for the other wahs only at 44100 Hz, giving 24 stereo and 12 mono cases.
    std::vector<ResponseCase> wahCases()
    {
        std::vector<ResponseCase> cases;
        for (float fs : sampleRates)
            for (int type : { cb, ax, vg })
                for (float pedal : { 0.0f, 1.0f })
                {
                    cases.push_back ({ type, 0.5f, pedal, false, fs });
                    if (type == vg || fs == 44100.0f)
                        cases.push_back ({ type, 0.5f, pedal, true, fs });
                }
        return cases;
    }

    // Range and pedal move together through three points, giving 4 * 3 * 3 = 36 stereo cases.
    std::vector<ResponseCase> envelopeCases()
    {
        std::vector<ResponseCase> cases;
        for (float fs : sampleRates)
            for (int type : { muLP, muBP, muHP })
                for (auto rp : { std::pair<float, float> { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f } })
                    cases.push_back ({ type, rp.first, rp.second, false, fs });
        return cases;
    }

    // One test per model, its cases (rates, pedal ends, mono and stereo) inside.
    class WahResponse : public testing::TestWithParam<int> {};
    class EnvelopeFilterResponse : public testing::TestWithParam<int> {};

    std::string typeName (const testing::TestParamInfo<int>& info) { return modelLabel (info.param); }
}

// Level 1 gives unity output gain in the wah models, so the peak is the circuit's own.
TEST_P (WahResponse, PeakMatchesWarpedPrototype)
{
    // Each parameterised instance walks the whole case list and keeps only its own model.
    for (const auto& c : wahCases())
    {
        if (c.type != GetParam())
            continue;
        SCOPED_TRACE (describe (c));
        auto model = makeModel (c.type);
        prepareModel (*model, c.fs, 4096, { { 3, c.pedal }, { 4, c.range }, { 5, 0.5f }, { 9, 1.0f } });
        const auto measured = spectrumPeak (impulseResponse (*model, c.fs, ! c.mono), c.fs);

        const auto analog = analogPeak (wahAnalog (c.type, c.range, 0.5, c.pedal, c.mono));
        // The expected peak is at the warped analog frequency with the analog gain unchanged; the
        // mono and stereo results are logged under separate labels.
        expectPeak (std::string (modelLabel (c.type)) + (c.mono ? " mono" : " stereo"), measured, { warp (analog.hz, c.fs), analog.db });
    }
}

INSTANTIATE_TEST_SUITE_P (AllRates, WahResponse, testing::Values (cb, ax, vg), typeName);

// Level 1 is an output gain of 2.5 here; the expected response includes the DC blockers.
TEST_P (EnvelopeFilterResponse, PeakMatchesWarpedPrototype)
{
    for (const auto& c : envelopeCases())
    {
        if (c.type != GetParam())
            continue;
        SCOPED_TRACE (describe (c));
        auto model = makeModel (c.type);
        prepareModel (*model, c.fs, 4096, { { 3, c.pedal }, { 4, c.range }, { 5, 0.5f }, { 9, 1.0f } });
        const auto measured = spectrumPeak (impulseResponse (*model, c.fs, true), c.fs);

        const auto analog = envelopeAnalog (c.type, c.range, 0.5, c.pedal);
        const double fs = c.fs;
        // This inverts the warp: digital hz corresponds to analog fs/pi * tan(pi hz/fs). That
        // gives the bilinear-transformed prototype, which is then scaled by the DC blockers and
        // the 2.5 level.
        auto digital = [&] (double hz)
        {
            const double analogHz = fs / juce::MathConstants<double>::pi * std::tan (juce::MathConstants<double>::pi * hz / fs);
            return analog (analogHz) * dcBlockerGain (hz, fs) * 2.5;
        };
        const auto a = analogPeak (analog);
        // The DC blocker factor can move the maximum, so the search is done again within ±10 % of
        // the warped analog peak. It is capped at 0.49 fs so tan stays clear of its pole at fs/2.
        const double hz = goldenMax (digital, warp (a.hz, fs) * 0.9, std::min (warp (a.hz, fs) * 1.1, fs * 0.49));
        expectPeak (modelLabel (c.type), measured, { hz, toDb (digital (hz)) });
    }
}

INSTANTIATE_TEST_SUITE_P (AllRates, EnvelopeFilterResponse, testing::Values (muLP, muBP, muHP), typeName);

// The prototypes as written here reproduce the circuits' documented peaks (Range 0.5, Q 0.5).
TEST (AnalogPrototypes, WahAnchors)
{
    struct Anchor
    {
        int type;
        bool mono;
        double pedal, hz, db;
    };
    // A NaN gain means only the frequency is checked, as for the mono VG entries. The tolerances
    // are 1 % in frequency and 0.5 dB in gain.
    const Anchor anchors[] = {
        { cb, false, 0.0, 282.0, 13.0 }, { cb, false, 1.0, 1690.0, 28.0 },
        { ax, false, 0.0, 289.0, 30.0 }, { ax, false, 1.0, 1680.0, 26.0 },
        { vg, false, 0.0, 289.0, 32.0 }, { vg, false, 1.0, 1680.0, 26.0 },
        { vg, true, 0.0, 284.0, std::nan ("") }, { vg, true, 1.0, 1660.0, std::nan ("") },
    };
    for (const auto& a : anchors)
    {
        const auto p = analogPeak (wahAnalog (a.type, 0.5, 0.5, a.pedal, a.mono));
        SCOPED_TRACE (std::string (modelLabel (a.type)) + (a.mono ? " mono" : " stereo") + " pedal " + std::to_string (a.pedal));
        EXPECT_NEAR (p.hz, a.hz, a.hz * 0.01);
        if (! std::isnan (a.db))
        {
            EXPECT_NEAR (p.db, a.db, 0.5);
        }
    }
}

// The band-pass peaks at 1 / (2 pi C R): about 181 Hz at the bottom of the sweep, 3985 Hz at the top.
TEST (AnalogPrototypes, EnvelopeFilterAnchors)
{
    // Pedal 0 and Range 0 give r = 220000 and C = 4e-9, so 1/(2 pi * 8.8e-4) is about 180.9 Hz.
    // Pedal 1 and Range 1 give r = 37500 and C = 1.065e-9, so the peak is about 3985 Hz.
    EXPECT_NEAR (analogPeak (envelopeAnalog (muBP, 0.0, 0.5, 0.0)).hz, 181.0, 1.0);
    EXPECT_NEAR (analogPeak (envelopeAnalog (muBP, 1.0, 0.5, 1.0)).hz, 3985.0, 5.0);
}

// The two VG cores use different capacitors: mono sweeps about 1.5 % lower than stereo.
TEST (VoxGreyWah, MonoAndStereoCoresDiffer)
{
    for (float pedal : { 0.0f, 1.0f })
    {
        VoxGreyWah mono, stereo;
        const Settings s { { 3, pedal }, { 9, 1.0f } };
        prepareModel (mono, 48000.0f, 4096, s);
        prepareModel (stereo, 48000.0f, 4096, s);
        // The same settings are used for both, and only the stereo flag differs, so the ratio
        // isolates the capacitor difference between the two cores.
        const auto pm = spectrumPeak (impulseResponse (mono, 48000.0f, false), 48000.0);
        const auto ps = spectrumPeak (impulseResponse (stereo, 48000.0f, true), 48000.0);
        const double ratio = pm.hz / ps.hz;
        EXPECT_GT (ratio, 0.975) << pm << " vs " << ps;
        EXPECT_LT (ratio, 0.993) << pm << " vs " << ps;
    }
}
