/*
 * Computes easing curves in two layers. A shape function maps normalised progress u to a fraction
 * of the change, and the public functions turn that into b + c × F(u). The three-argument forms
 * clamp t to get u, while the four-argument forms divide t by d. Out-in curves have no shape of
 * their own: OutIn() chains the family's public out and in curves. Calculate() reaches the same
 * functions through a table indexed by the Ease value.
 */
#include "framework/utilities/TweenUtil.h"

#include <cmath>

namespace Korvo::Utilities {

namespace {
// The nearest single-precision values, as the curves are defined with them.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
float Pow2(float x) { return std::pow(2.0f, x); }

// Normalised shapes F(u); every in, out and in-out curve is b + c × F(u).
// The exponential shapes take their exact-end tests from the caller, which compares the
// clamped t (three-argument forms) or the raw t against 0 and d (four-argument forms).
float ExpoInShape(float u, bool atStart) { return atStart ? 0.0f : Pow2(10.0f * (u - 1.0f)); }
// The formula alone ends at 1 - 2^-10, about 0.999, so the flag is what makes the curve land
// exactly on 1.
float ExpoOutShape(float u, bool atEnd) { return atEnd ? 1.0f : 1.0f - Pow2(-10.0f * u); }
// Both ends need a flag, as the formulas miss them by about 0.0005. In between, each half is a
// scaled exponential: u = 0.25 gives 0.5 × 2^-5 = 0.015625, and u = 0.75 gives 0.984375.
float ExpoInOutShape(float u, bool atStart, bool atEnd) {
  if (atStart) return 0.0f;
  if (atEnd) return 1.0f;
  float w = 2.0f * u;
  if (w < 1.0f) return 0.5f * Pow2(10.0f * (w - 1.0f));
  return 0.5f * (2.0f - Pow2(-10.0f * (w - 1.0f)));
}

// A quarter circle: u = 0.6 gives 1 - sqrt(0.64) = 0.2. Here u must stay within [-1, 1], since
// beyond that the root's argument is negative and the result is NaN.
float CircInShape(float u) { return 1.0f - std::sqrt(1.0f - u * u); }
float CircOutShape(float u) {
  float v = u - 1.0f;
  return std::sqrt(1.0f - v * v);
}
// Two quarter circles at half size, joined at u = 0.5. For u = 0.3, w is 0.6 and the result 0.1;
// for u = 0.7, v is -0.6 and the result 0.9.
float CircInOutShape(float u) {
  float w = 2.0f * u;
  if (w < 1.0f) return 0.5f * (1.0f - std::sqrt(1.0f - w * w));
  float v = w - 2.0f;
  return 0.5f * (1.0f + std::sqrt(1.0f - v * v));
}

float QuadInShape(float u) { return u * u; }
float QuadOutShape(float u) {
  float v = 1.0f - u;
  return 1.0f - v * v;
}
// The second half mirrors the first: u = 0.25 gives 0.5 × 0.25 = 0.125, and u = 0.75 gives 1 -
// 0.125 = 0.875.
float QuadInOutShape(float u) {
  float w = 2.0f * u;
  if (w < 1.0f) return 0.5f * (w * w);
  float v = 2.0f - w;
  return 1.0f - 0.5f * (v * v);
}

float SineInShape(float u) { return 1.0f - std::cos(u * kHalfPi); }
float SineOutShape(float u) { return std::sin(u * kHalfPi); }
// Half a cosine wave is already symmetric about u = 0.5, so this in-out shape needs no branch.
float SineInOutShape(float u) { return 0.5f * (1.0f - std::cos(u * kPi)); }

float CubicInShape(float u) { return u * u * u; }
// Within the range v is zero or negative and an odd power keeps its sign, so the cube is added: u
// = 0.5 gives 1 - 0.125 = 0.875.
float CubicOutShape(float u) {
  float v = u - 1.0f;
  return 1.0f + v * v * v;
}
float CubicInOutShape(float u) {
  float w = 2.0f * u;
  if (w < 1.0f) return 0.5f * (w * w * w);
  float v = w - 2.0f;
  return 0.5f * (2.0f + v * v * v);
}

float QuartInShape(float u) { return u * u * u * u; }
// An even power drops the sign of v, so the term is subtracted here, unlike in the cubic and
// quintic shapes: u = 0.5 gives 1 - 0.0625 = 0.9375.
float QuartOutShape(float u) {
  float v = u - 1.0f;
  return 1.0f - v * v * v * v;
}
float QuartInOutShape(float u) {
  float w = 2.0f * u;
  if (w < 1.0f) return 0.5f * (w * w * w * w);
  float v = w - 2.0f;
  return 1.0f - 0.5f * (v * v * v * v);
}

float QuintInShape(float u) { return u * u * u * u * u; }
float QuintOutShape(float u) {
  float v = u - 1.0f;
  return 1.0f + v * v * v * v * v;
}
// The flattest ends of the polynomial in-out shapes: u = 0.25 gives 0.5 × 0.5^5 = 0.015625, and u
// = 0.75 gives 0.984375.
float QuintInOutShape(float u) {
  float w = 2.0f * u;
  if (w < 1.0f) return 0.5f * (w * w * w * w * w);
  float v = w - 2.0f;
  return 0.5f * (2.0f + v * v * v * v * v);
}

using Three = float (*)(float, float, float);
using Four = float (*)(float, float, float, float);

// Out over the first half, in over the second, each with half the change.
float OutIn(Three out, Three in, float t, float b, float c) {
  // With the quadratic family, b = 10 and c = 20, each half covers 10. At t = 0.25 the out curve
  // runs at 0.5 and gives 10 + 10 × 0.75 = 17.5; at t = 0.75 the in curve gives 20 + 10 × 0.25 =
  // 22.5.
  float half = c / 2.0f;
  if (t < 0.5f) return out(Clamp01(2.0f * t), b, half);
  return in(Clamp01(2.0f * t - 1.0f), b + half, half);
}
float OutIn(Four out, Four in, float t, float b, float c, float d) {
  float half = c / 2.0f;
  // Time is doubled but d stays whole, so each half runs its curve over the full [0, d]. With d =
  // 2, t = 1.5 becomes 1 in the second half, which is the middle of the in curve.
  if (t < d / 2.0f) return out(2.0f * t, b, half, d);
  return in(2.0f * t - d, b + half, half, d);
}
}  // namespace

// ---------------------------------------------------------------- linear

float TweenUtil::Linear(float t, float b, float c) { return b + c * Clamp01(t); }
// Here and in the other four-argument curves d is a divisor, so it must not be zero.
float TweenUtil::Linear(float t, float b, float c, float d) { return b + c * (t / d); }

// ---------------------------------------------------------------- exponential

float TweenUtil::ExpoIn(float t, float b, float c) {
  // Clamping comes before the exact test, so a t below 0 also counts as the start and returns b
  // itself.
  float u = Clamp01(t);
  return b + c * ExpoInShape(u, u == 0.0f);
}
float TweenUtil::ExpoIn(float t, float b, float c, float d) { return b + c * ExpoInShape(t / d, t == 0.0f); }
float TweenUtil::ExpoOut(float t, float b, float c) {
  float u = Clamp01(t);
  return b + c * ExpoOutShape(u, u == 1.0f);
}
// Only a t exactly equal to d takes the exact end; a larger t keeps following the exponential.
float TweenUtil::ExpoOut(float t, float b, float c, float d) { return b + c * ExpoOutShape(t / d, t == d); }
float TweenUtil::ExpoInOut(float t, float b, float c) {
  float u = Clamp01(t);
  return b + c * ExpoInOutShape(u, u == 0.0f, u == 1.0f);
}
float TweenUtil::ExpoInOut(float t, float b, float c, float d) {
  return b + c * ExpoInOutShape(t / d, t == 0.0f, t == d);
}
float TweenUtil::ExpoOutIn(float t, float b, float c) {
  return OutIn(static_cast<Three>(&ExpoOut), static_cast<Three>(&ExpoIn), t, b, c);
}
float TweenUtil::ExpoOutIn(float t, float b, float c, float d) {
  return OutIn(static_cast<Four>(&ExpoOut), static_cast<Four>(&ExpoIn), t, b, c, d);
}

// ---------------------------------------------------------------- the polynomial and trigonometric families

#define KORVO_TWEEN_FAMILY(Name, InShape, OutShape, InOutShape)                                                    \
  float TweenUtil::Name##In(float t, float b, float c) { return b + c * InShape(Clamp01(t)); }                      \
  float TweenUtil::Name##In(float t, float b, float c, float d) { return b + c * InShape(t / d); }                 \
  float TweenUtil::Name##Out(float t, float b, float c) { return b + c * OutShape(Clamp01(t)); }                    \
  float TweenUtil::Name##Out(float t, float b, float c, float d) { return b + c * OutShape(t / d); }               \
  float TweenUtil::Name##InOut(float t, float b, float c) { return b + c * InOutShape(Clamp01(t)); }                \
  float TweenUtil::Name##InOut(float t, float b, float c, float d) { return b + c * InOutShape(t / d); }           \
  float TweenUtil::Name##OutIn(float t, float b, float c) {                                                         \
    return OutIn(static_cast<Three>(&Name##Out), static_cast<Three>(&Name##In), t, b, c);                          \
  }                                                                                                                 \
  float TweenUtil::Name##OutIn(float t, float b, float c, float d) {                                                \
    return OutIn(static_cast<Four>(&Name##Out), static_cast<Four>(&Name##In), t, b, c, d);                         \
  }

// Each line defines eight members: in, out, in-out and out-in, each in both forms. The shapes must
// be given in the order in, out, in-out; they share one signature, so a swapped pair would still
// compile.
KORVO_TWEEN_FAMILY(Circ, CircInShape, CircOutShape, CircInOutShape)
KORVO_TWEEN_FAMILY(Quad, QuadInShape, QuadOutShape, QuadInOutShape)
KORVO_TWEEN_FAMILY(Sine, SineInShape, SineOutShape, SineInOutShape)
KORVO_TWEEN_FAMILY(Cubic, CubicInShape, CubicOutShape, CubicInOutShape)
KORVO_TWEEN_FAMILY(Quart, QuartInShape, QuartOutShape, QuartInOutShape)
KORVO_TWEEN_FAMILY(Quint, QuintInShape, QuintOutShape, QuintInOutShape)

#undef KORVO_TWEEN_FAMILY

// ---------------------------------------------------------------- by name

namespace {
// The member types pick the overload, which is why each table row can name the same function
// twice.
struct Curve {
  Three three;
  Four four;
};

// Indexed by the enumeration's value.
const Curve kCurves[] = {
    {&TweenUtil::Linear, &TweenUtil::Linear},
    {&TweenUtil::ExpoIn, &TweenUtil::ExpoIn},       {&TweenUtil::ExpoOut, &TweenUtil::ExpoOut},
    {&TweenUtil::ExpoInOut, &TweenUtil::ExpoInOut}, {&TweenUtil::ExpoOutIn, &TweenUtil::ExpoOutIn},
    {&TweenUtil::CircIn, &TweenUtil::CircIn},       {&TweenUtil::CircOut, &TweenUtil::CircOut},
    {&TweenUtil::CircInOut, &TweenUtil::CircInOut}, {&TweenUtil::CircOutIn, &TweenUtil::CircOutIn},
    {&TweenUtil::QuadIn, &TweenUtil::QuadIn},       {&TweenUtil::QuadOut, &TweenUtil::QuadOut},
    {&TweenUtil::QuadInOut, &TweenUtil::QuadInOut}, {&TweenUtil::QuadOutIn, &TweenUtil::QuadOutIn},
    {&TweenUtil::SineIn, &TweenUtil::SineIn},       {&TweenUtil::SineOut, &TweenUtil::SineOut},
    {&TweenUtil::SineInOut, &TweenUtil::SineInOut}, {&TweenUtil::SineOutIn, &TweenUtil::SineOutIn},
    {&TweenUtil::CubicIn, &TweenUtil::CubicIn},     {&TweenUtil::CubicOut, &TweenUtil::CubicOut},
    {&TweenUtil::CubicInOut, &TweenUtil::CubicInOut}, {&TweenUtil::CubicOutIn, &TweenUtil::CubicOutIn},
    {&TweenUtil::QuartIn, &TweenUtil::QuartIn},     {&TweenUtil::QuartOut, &TweenUtil::QuartOut},
    {&TweenUtil::QuartInOut, &TweenUtil::QuartInOut}, {&TweenUtil::QuartOutIn, &TweenUtil::QuartOutIn},
    {&TweenUtil::QuintIn, &TweenUtil::QuintIn},     {&TweenUtil::QuintOut, &TweenUtil::QuintOut},
    {&TweenUtil::QuintInOut, &TweenUtil::QuintInOut}, {&TweenUtil::QuintOutIn, &TweenUtil::QuintOutIn},
};
// Catches a missing or extra row (28 + 1 = 29 are needed), but not rows in the wrong order.
static_assert(sizeof(kCurves) / sizeof(kCurves[0]) == static_cast<size_t>(TweenUtil::Ease::QuinticOutIn) + 1);

// An Ease can hold any int32_t through a cast, so the index is checked on both sides: 9 picks
// QuadIn, while -1 or 29 falls back to the linear row.
const Curve& CurveOf(TweenUtil::Ease method) {
  auto i = static_cast<int32_t>(method);
  return i >= 0 && i < static_cast<int32_t>(sizeof(kCurves) / sizeof(kCurves[0])) ? kCurves[i] : kCurves[0];
}
}  // namespace

// For example, QuadraticOut with t = 0.5, b = 10 and c = 20 gives 10 + 20 × 0.75 = 25.
float TweenUtil::Calculate(Ease method, float t, float b, float c) { return CurveOf(method).three(t, b, c); }
float TweenUtil::Calculate(Ease method, float t, float b, float c, float d) {
  return CurveOf(method).four(t, b, c, d);
}

}  // namespace Korvo::Utilities
