#pragma once

#include "dsp/ExponentialCurve.h"
#include "dsp/WahEngine.h"

// Component tables of the three wah circuits for WahEngine. Polynomial coefficients come from the
// nodal analysis of each pedal's tone circuit with its fixed parts in place. Written as plain
// arithmetic on the pot's two sides, so that the same formula gives the values (doubles) and the
// recording of what the pot enters (PotPolynomial stand-ins).

struct CryBabyWahCircuit
{
    static float mapQ (float x) { return x; }
    // A falling Q resistance raises the resonance.
    static double rq (float qS) { return (1.0 - (double) qS) * 1000.0; }
    static double capacitance (float rS, bool) { return (1.0 - (double) rS) * 3.9e-8 + 3e-9; }

    template <typename SideA, typename SideB>
    static auto polynomials (SideA Ra, SideB Rb, double Rq, double C)
    {
        const auto a0 = 1000.0 * Ra * Rq * Rb + 4.7e8 * Ra * Rq + 3.3e7 * Ra * Rb + 1.551e13 * Ra + 4.7e8 * Rq * Rb + 1.551e13 * Rb;
        const auto a1 = 3.3e7 * C * Ra * Rq * Rb + 5.32125e14 * C * Ra * Rq + 1.551e13 * C * Rq * Rb + 1.025 * Ra * Rq * Rb
                      + 481750.0 * Ra * Rq + 23470.0 * Ra * Rb + 1.10309e10 * Ra + 481750.0 * Rq * Rb + 1.10309e10 * Rb;
        const auto a2 = 22935.0 * C * Ra * Rq * Rb + 3.6207765e11 * C * Ra * Rq + 1.7655e7 * C * Ra * Rb + 2.84686875e14 * C * Ra
                      + 1.077945e10 * C * Rq * Rb + 8.29785e12 * C * Rb + 0.548375 * Ra * Rb + 257736.25 * Ra + 257736.25 * Rb;
        const auto a3 = C * (12270.225 * Ra * Rb + 193711542750.0 * Ra + 5767005750.0 * Rb);
        const auto b1 = 34.845 * Ra * Rq * Rb + 16377150.0 * Ra * Rq + 49995.0 * Ra * Rb + 2.349765e10 * Ra + 16377150.0 * Rq * Rb
                      + 2.349765e10 * Rb;
        const auto b2 = 49995.0 * C * Ra * Rq * Rb + 2.349765e10 * C * Ra * Rq + 2.349765e10 * C * Rq * Rb + 18.642075 * Ra * Rb
                      + 8761775.25 * Ra + 8761775.25 * Rb;
        const auto b3 = C * (26747.325 * Ra * Rb + 12571242750.0 * Ra + 12571242750.0 * Rb);
        return WahPolynomialsOf { a0, a1, a2, a3, b1, b2, b3 };
    }
};

struct VertexAxisWahCircuit
{
    // The Q curve of the two later pedals, 0.2 at the middle.
    static float mapQ (float x) { return ExponentialCurves::base16 (x); }
    // A rising Q resistance raises the resonance.
    static double rq (float qS) { return (double) qS * 55000.0 + 5000.0; }
    // 3.4999999999999996e-8 is one double step below 3.5e-8, the value this circuit was tuned with.
    static double capacitance (float rS, bool) { return (1.0 - (double) rS) * 3.4999999999999996e-8 + 2.7e-9; }

    template <typename SideA, typename SideB>
    static auto polynomials (SideA Ra, SideB Rb, double Rq, double C)
    {
        const auto a0 = Rq * (1000.0 * Ra * Rb + 4.7e8 * Ra + 4.7e8 * Rb);
        const auto a1 = 6.95 * Ra * Rq * Rb + 3266500.0 * Ra * Rq + 600.0 * Ra * Rb + 2.82e8 * Ra + 3266500.0 * Rq * Rb + 2.82e8 * Rb;
        const auto a2 = 600.0 * C * Ra * Rq * Rb + 9.675e9 * C * Ra * Rq + 2.82e8 * C * Rq * Rb + 6e-5 * Ra * Rq * Rb + 28.2 * Ra * Rq
                      + 4.17 * Ra * Rb + 1959900.0 * Ra + 28.2 * Rq * Rb + 1959900.0 * Rb;
        const auto a3 = C * Rq * (6.58323e7 * Ra + 4.17 * Ra * Rb + 1959900.0 * Rb);
        const auto b1 = Rq * (15.15 * Ra * Rb + 7120500.0 * Ra + 7120500.0 * Rb);
        const auto b2 = 0.00606 * Ra * Rq * Rb + 2848.2 * Ra * Rq + 9.09 * Ra * Rb + 4272300.0 * Ra + 2848.2 * Rq * Rb + 4272300.0 * Rb;
        const auto b3 = C * Rq * (4272300.0 * Ra + 9.09 * Ra * Rb + 4272300.0 * Rb);
        return WahPolynomialsOf { a0, a1, a2, a3, b1, b2, b3 };
    }
};

struct VoxGreyWahCircuit
{
    // The Q curve of the two later pedals, 0.2 at the middle.
    static float mapQ (float x) { return ExponentialCurves::base16 (x); }
    static double rq (float qS) { return (double) qS * 55000.0 + 5000.0; }
    // Mono and stereo are voiced with different capacitors: the mono sweep sits about 1.5 % lower.
    static double capacitance (float rS, bool mono)
    {
        return (1.0 - (double) rS) * (mono ? 8.66e-8 : 8.36e-8) + 6.4e-9;
    }

    template <typename SideA, typename SideB>
    static auto polynomials (SideA Ra, SideB Rb, double Rq, double C)
    {
        const auto a0 = Rq * (1000.0 * Ra * Rb + 4.7e8 * Ra + 4.7e8 * Rb);
        const auto a1 = 0.695 * Ra * Rq * Rb + 326650.0 * Ra * Rq + 250.0 * Ra * Rb + 1.175e8 * Ra + 326650.0 * Rq * Rb + 1.175e8 * Rb;
        const auto a2 = 250.0 * C * Ra * Rq * Rb + 4.03125e9 * C * Ra * Rq + 1.175e8 * C * Rq * Rb + 2.5e-6 * Ra * Rq * Rb
                      + 1.175 * Ra * Rq + 0.17375 * Ra * Rb + 81662.5 * Ra + 1.175 * Rq * Rb + 81662.5 * Rb;
        const auto a3 = C * Rq * (2743012.5 * Ra + 0.17375 * Ra * Rb + 81662.5 * Rb);
        const auto b1 = Rq * (1.515 * Ra * Rb + 712050.0 * Ra + 712050.0 * Rb);
        const auto b2 = 2.525e-4 * Ra * Rq * Rb + 118.675 * Ra * Rq + 0.37875 * Ra * Rb + 178012.5 * Ra + 118.675 * Rq * Rb + 178012.5 * Rb;
        const auto b3 = C * Rq * (178012.5 * Ra + 0.37875 * Ra * Rb + 178012.5 * Rb);
        return WahPolynomialsOf { a0, a1, a2, a3, b1, b2, b3 };
    }
};
