#include "tests/dsp/ModelTestSupport.h"
#include <gtest/gtest.h>

// The six models against a plain frame-by-frame reference written here from the models' own
// definitions: every precision, product order and rounding step, compared bit for bit. The wah
// polynomials are taken from the circuit tables (they are checked against independently written
// prototypes in the frequency-response tests); everything around them is restated here.

namespace
{
    using namespace dsptest;

    class ReferenceModel
    {
    public:
        ReferenceModel (int modelType, float sampleRate, const float (&p)[10]) : type (modelType), fs (sampleRate)
        {
            wah = isWah (type);
            down = p[1] > 0.5f;
            link = p[2] > 0.5f;
            target[0] = p[3];
            target[1] = wah ? (p[4] * 1.6042798f - 0.0026783217f) - (p[4] * 0.6020979f) * p[4] : p[4];
            target[2] = type == cb ? p[5] : (powf (16.0f, p[5]) - 1.0f) / 15.0f;
            target[3] = (powf (5.445f, p[9]) - 1.0f) / 4.445f;
            if (! wah)
                target[3] = target[3] * 2.5f;
            amount = p[6] * 5.0f;
            attackCoef = envelopeCoefficient (p[7] * 300.0f);
            releaseCoef = envelopeCoefficient (p[8] * 1500.0f);

            glide = expf (-6.2831855f / (fs * 0.0100000007f));
            for (int i = 0; i < 4; ++i)
                value[i] = target[i] * 1.0f + 1.0e-20f;

            const double e = exp ((double) 10.0f * -6.283185307179586 / (double) fs);
            poleB0 = 1.0 - e;
            poleA1 = -e;
        }

        void setPedal (float x) { target[0] = x; }
        const double* history (int channel) const { return hist[channel]; }

        // One frame; right is null in mono.
        void frame (float* left, float* right)
        {
            for (int i = 0; i < 4; ++i)
            {
                const float t = target[i] * 1.0f + 1.0e-20f;
                value[i] = (value[i] - t) * glide + t;
            }

            double x[2] = { (double) *left, right != nullptr ? (double) *right : 0.0 };
            if (! wah)
                for (int k = 0; k < (right != nullptr ? 2 : 1); ++k)
                    for (double* lp : { dc1, dc2 })
                    {
                        lp[k] = poleB0 * x[k] - poleA1 * lp[k];
                        x[k] = x[k] - lp[k];
                    }

            float pot[2];
            if (right == nullptr)
                pot[0] = taper (follow (0, wah ? (double) *left : x[0]));
            else if (link)
                pot[0] = pot[1] = taper (follow (0, (double) (std::abs (*left) > std::abs (*right) ? *left : *right)));
            else
            {
                pot[0] = taper (follow (0, (double) *left));
                pot[1] = taper (follow (1, (double) *right));
            }

            const bool mono = right == nullptr;
            *left = wah ? wahStep (hist[0], x[0], pot[0], mono) : envelopeFilterStep (hist[0], x[0], pot[0]);
            if (right != nullptr)
                *right = wah ? wahStep (hist[1], x[1], pot[1], mono) : envelopeFilterStep (hist[1], x[1], pot[1]);
        }

    private:
        float envelopeCoefficient (float ms) const
        {
            const float t = ms > 0.5f ? ms : 0.5f;
            return 1.0f - expf (-1.0f / (fs * t * 0.001f));
        }

        double follow (int k, double in)
        {
            const float level = (float) fabs ((double) amount * in);
            const float decayed = peak[k] - peak[k] * releaseCoef;
            peak[k] = level > decayed ? level : decayed;
            smooth[k] = (peak[k] - smooth[k]) * attackCoef + smooth[k];
            const double v = (double) (smooth[k] + value[0]);
            lowPass[k] = poleB0 * v - poleA1 * lowPass[k];
            return lowPass[k];
        }

        float taper (double y) const
        {
            const float base = wah ? 16.0f : 5.445f, divisor = wah ? 15.0f : 4.445f;
            const float t = 1.0f - (float) y;
            const float f = down ? 1.0f - t : t;
            float pot = 1.0f - (powf (base, f) - 1.0f) / divisor;
            pot = pot < 0.0f ? 0.0f : pot;
            return pot > 1.0f ? 1.0f : pot;
        }

        // hist: x1 x2 x3 y1 y2 y3
        float wahStep (double* h, double x0, float pot, bool mono) const
        {
            const float rS = value[1], qS = value[2];
            const double ra = (double) (1.0f - pot) * 100000.0, rb = (double) pot * 100000.0;
            const double rq = type == cb ? (1.0 - (double) qS) * 1000.0 : (double) qS * 55000.0 + 5000.0;
            const double c = type == cb ? (1.0 - (double) rS) * 3.9e-8 + 3e-9
                           : type == ax ? (1.0 - (double) rS) * 3.4999999999999996e-8 + 2.7e-9
                                        : (1.0 - (double) rS) * (mono ? 8.66e-8 : 8.36e-8) + 6.4e-9;
            const WahPolynomials p = type == cb ? CryBabyWahCircuit::polynomials (ra, rb, rq, c)
                                   : type == ax ? VertexAxisWahCircuit::polynomials (ra, rb, rq, c)
                                                : VoxGreyWahCircuit::polynomials (ra, rb, rq, c);
            const double K = (double) (2.0f * fs), K2 = K * K, K3 = K2 * K;
            const double I = p.b1 * K, J = p.b2 * K2, L = p.b3 * K3;
            const double E = p.a0, D1 = p.a1 * K, D2 = p.a2 * K2, D3 = p.a3 * K3;
            const double N0 = I + J + L, N1 = I - J - 3 * L, N2 = -I - J + 3 * L, N3 = -I + J - L;
            const double M0 = E + D1 + D2 + D3, M1 = 3 * E + D1 - D2 - 3 * D3, M2 = 3 * E - D1 - D2 + 3 * D3, M3 = E - D1 + D2 - D3;
            double y = (N0 * x0 + N1 * h[0] + N2 * h[1] + N3 * h[2] - M1 * h[3] - M2 * h[4] - M3 * h[5]) * (1 / M0);
            y = (y - 1e-20) + 1e-20;
            h[2] = h[1]; h[1] = h[0]; h[0] = x0;
            h[5] = h[4]; h[4] = h[3]; h[3] = y;
            return (float) y * value[3];
        }

        // hist: x1 x2 y1 y2
        float envelopeFilterStep (double* h, double x0, float pot) const
        {
            const float rS = value[1], qS = value[2];
            const double Rq = (double) qS * 150000.0 + 12000.0;
            const double Kp = Rq * 22000.0 + 1.034e8;
            const double C = (double) (1.0f - rS) * 2.935e-9 + 1.065e-9;
            const double R = (1.0 - (double) pot) * 182500.0 + 37500.0;
            const double K = (double) (2.0f * fs);
            const double C2 = C * C, R2 = R * R, K2 = K * K;
            const double A = 2.068e8 * C * R * K;
            const double P = C2 * R2 * Kp * K2;
            const double a0 = Kp + A + P, a1 = 2 * Kp - 2 * P, a2 = Kp - A + P;
            double n0, n1, n2;
            if (type == muLP)
            {
                const double G = 44000.0 * Rq;
                n0 = G; n1 = 2 * G; n2 = G;
            }
            else if (type == muBP)
            {
                const double G = 44000.0 * C * Rq * R * K;
                n0 = -G; n1 = 0; n2 = G;
            }
            else
            {
                const double G = 44000.0 * C2 * Rq * R2 * K2;
                n0 = G; n1 = -2 * G; n2 = G;
            }
            double y = (n0 * x0 + n1 * h[0] + n2 * h[1] - a2 * h[3] - a1 * h[2]) * (1 / a0);
            y = (y - 1e-20) + 1e-20;
            h[1] = h[0]; h[0] = x0;
            h[3] = h[2]; h[2] = y;
            return (float) y * value[3];
        }

        int type;
        float fs;
        bool wah, down, link;
        float target[4], value[4], glide;
        float amount, attackCoef, releaseCoef;
        float peak[2] {}, smooth[2] {};
        double poleB0, poleA1, lowPass[2] {}, dc1[2] {}, dc2[2] {};
        double hist[2][6] {};
    };

    struct ReferenceCase
    {
        const char* label;
        float fs;
        float params[10]; // OnBypass stays 1
    };

    const ReferenceCase referenceCases[] = {
        // OnBypass, SweepDownOn, LinkOn, PedalPos, Range, Q, EnvAmount, EnvAttack, EnvRelease, Level
        { "defaults with envelope", 44100.0f, { 1, 0, 0, 0.0f, 0.5f, 0.5f, 1.0f, 0.01f, 0.05f, 0.5f } },
        { "sweep down, Q 1, Range 0", 48000.0f, { 1, 1, 0, 0.3f, 0.0f, 1.0f, 0.6f, 0.0f, 0.0f, 1.0f } },
        { "Range 1, Q 0, pedal 1", 192000.0f, { 1, 0, 0, 1.0f, 1.0f, 0.0f, 0.3f, 0.2f, 0.5f, 0.8f } },
    };

    class ReferenceMatch : public testing::TestWithParam<int> {};
}

// Mono, stereo and linked stereo, with a pedal move that the smoother and the 10 Hz lag carry.
TEST_P (ReferenceMatch, BitForBit)
{
    const int type = GetParam();
    const int frames = 1500, pedalMove = 500;
    for (const auto& c : referenceCases)
        for (int mode = 0; mode < 3; ++mode)
        {
            SCOPED_TRACE (std::string (c.label) + (mode == 0 ? ", mono" : mode == 1 ? ", stereo" : ", linked"));
            float p[10];
            std::copy (std::begin (c.params), std::end (c.params), p);
            p[2] = mode == 2 ? 1.0f : 0.0f;

            auto model = makeModel (type);
            Settings settings;
            for (int k = 1; k < 10; ++k)
                settings[k] = p[k];
            prepareModel (*model, c.fs, 256, settings);
            ReferenceModel reference (type, c.fs, p);

            auto l = guitarLike (c.fs, frames);
            auto r = noise (frames, 17, 0.6f);
            auto refL = l, refR = r;
            for (int i = 0; i < frames; ++i)
            {
                if (i == pedalMove)
                    reference.setPedal (0.8f);
                reference.frame (&refL[(size_t) i], mode == 0 ? nullptr : &refR[(size_t) i]);
            }
            for (int pos = 0; pos < frames; pos += pedalMove)
            {
                if (pos == pedalMove)
                    model->setParameter (3, 0.8f);
                if (mode == 0)
                    model->processMono (l.data() + pos, pedalMove);
                else
                    model->processStereo (l.data() + pos, r.data() + pos, pedalMove);
            }

            int firstDiff = -1;
            for (int i = 0; i < frames && firstDiff < 0; ++i)
                if (std::memcmp (&l[(size_t) i], &refL[(size_t) i], sizeof (float)) != 0
                    || (mode != 0 && std::memcmp (&r[(size_t) i], &refR[(size_t) i], sizeof (float)) != 0))
                    firstDiff = i;
            // The double histories too: a last-bit difference there rarely reaches a float output.
            for (int ch = 0; ch < (mode == 0 ? 1 : 2); ++ch)
            {
                const auto h = historyOf (*model, ch);
                EXPECT_EQ (std::memcmp (h.data(), reference.history (ch), h.size() * sizeof (double)), 0) << "channel " << ch;
            }
            EXPECT_EQ (firstDiff, -1) << "left " << l[(size_t) std::max (0, firstDiff)] << " vs " << refL[(size_t) std::max (0, firstDiff)];
        }
}

INSTANTIATE_TEST_SUITE_P (Models, ReferenceMatch, testing::Range (0, (int) numModelTypes),
                          [] (const testing::TestParamInfo<int>& i) { return std::string (modelLabel (i.param)); });
