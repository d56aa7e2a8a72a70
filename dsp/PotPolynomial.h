#pragma once

#include "dsp/ChannelPair.h"
#include <tuple>
#include <type_traits>

// Polynomials in the two sides of a pot, split into the part the pot enters and the part it does
// not.
//
// A circuit writes its polynomials once, as plain arithmetic on its component values: the pot's
// two sides Ra and Rb, then fixed parts such as Rq and C. Given doubles, the formula gives their
// values. Given the stand-ins below for Ra and Rb (the fixed parts still doubles), it gives a
// recording instead: each product of fixed values before the first side of the pot is worked out
// at once, in the formula's own order, and the rest is kept as the list of operations the pot
// enters, in that same order. Playing the recording with the pot's values then performs exactly
// the operations the formula performs, on the same operands: the same results, bit for bit, with
// the fixed part done once while Range and Q stand instead of once per frame.
//
// Real is the type of the values played: double for one channel, ChannelPair::Doubles for two;
// the fixed values are held in it ready, so playing needs no conversions.
namespace PotPolynomial
{
    // Stand-ins for the two sides of the pot.
    template <int side, typename Real>
    struct PotSide
    {
    };

    template <typename Real>
    using Ra = PotSide<0, Real>;
    template <typename Real>
    using Rb = PotSide<1, Real>;

    // A fixed value that multiplies a product after the pot entered it.
    template <typename Real>
    struct Fixed
    {
        Real value;
    };

    // head × f1 × f2 × ..., left to right; the first factor is a side of the pot.
    template <typename Real, typename... Factors>
    struct Product
    {
        using Value = Real;
        Real head;
        std::tuple<Factors...> factors = std::tuple<Factors...>();
    };

    // left + right.
    template <typename Left, typename Right>
    struct Sum
    {
        using Value = typename Left::Value;
        Left left;
        Right right;
    };

    // factor × expression.
    template <typename Real, typename Expression>
    struct Scaled
    {
        using Value = Real;
        Real factor;
        Expression expression;
    };

    template <typename T>
    struct IsRecording : std::false_type {};
    template <typename Real, typename... F>
    struct IsRecording<Product<Real, F...>> : std::true_type {};
    template <typename L, typename R>
    struct IsRecording<Sum<L, R>> : std::true_type {};
    template <typename Real, typename E>
    struct IsRecording<Scaled<Real, E>> : std::true_type {};

    //==============================================================================================
    // Recording: the formula's operators on stand-ins.
    template <int side, typename Real>
    Product<Real, PotSide<side, Real>> operator* (double head, PotSide<side, Real>)
    {
        return { ChannelPair::all<Real> (head), {} };
    }

    template <typename Real, typename... F>
    Product<Real, F..., Fixed<Real>> operator* (const Product<Real, F...>& p, double value)
    {
        return { p.head, std::tuple_cat (p.factors, std::make_tuple (Fixed<Real> { ChannelPair::all<Real> (value) })) };
    }

    template <typename Real, typename... F, int side>
    Product<Real, F..., PotSide<side, Real>> operator* (const Product<Real, F...>& p, PotSide<side, Real>)
    {
        return { p.head, std::tuple_cat (p.factors, std::make_tuple (PotSide<side, Real> {})) };
    }

    template <typename L, typename R, typename = std::enable_if_t<IsRecording<L>::value && IsRecording<R>::value>>
    Sum<L, R> operator+ (const L& left, const R& right)
    {
        return { left, right };
    }

    template <typename E, typename = std::enable_if_t<IsRecording<E>::value>>
    Scaled<typename E::Value, E> operator* (double factor, const E& expression)
    {
        return { ChannelPair::all<typename E::Value> (factor), expression };
    }

    //==============================================================================================
    // Playing a recording with the sides' values.
    template <typename Real>
    Real factorValue (const Fixed<Real>& f, const Real&, const Real&) { return f.value; }
    template <typename Real>
    Real factorValue (PotSide<0, Real>, const Real& ra, const Real&) { return ra; }
    template <typename Real>
    Real factorValue (PotSide<1, Real>, const Real&, const Real& rb) { return rb; }

    template <typename Real, typename... F>
    Real play (const Product<Real, F...>& p, const Real& ra, const Real& rb)
    {
        Real value = p.head;
        std::apply ([&] (const auto&... f) { ((value = value * factorValue (f, ra, rb)), ...); }, p.factors);
        return value;
    }

    template <typename L, typename R, typename Real>
    Real play (const Sum<L, R>& s, const Real& ra, const Real& rb)
    {
        return play (s.left, ra, rb) + play (s.right, ra, rb);
    }

    template <typename Real, typename E>
    Real play (const Scaled<Real, E>& s, const Real& ra, const Real& rb)
    {
        return s.factor * play (s.expression, ra, rb);
    }
}
