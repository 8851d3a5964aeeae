/*
 * Checks a set of easing curves, each in a form that takes progress from 0 to 1 and a form that
 * takes a time and a duration. A table pairs each enumeration member with its two functions, and
 * loops over it test ends, middles and agreement with the Calculate dispatcher. Separate tests pin
 * worked values, the exact ends of the exponential curves, times beyond the duration and unknown
 * enumeration values. Arguments run in the order time, start, change and, where present, duration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/utilities/TweenUtil.h"

using Korvo::Utilities::TweenUtil;
using E = TweenUtil::Ease;

namespace {
using Three = float (*)(float, float, float);
using Four = float (*)(float, float, float, float);

struct Curve {
  E ease;
  const char* name;
  Three three;
  Four four;
  // False for the plain in and out curves, which are off the halfway value at the middle.
  bool middleIsHalf;  // in-out and out-in curves pass through b + c/2 at the middle
};

// The casts pick one overload each, since the address of an overloaded method is ambiguous on its
// own.
#define CURVE(member, method, half) \
  Curve { E::member, #member, static_cast<Three>(&TweenUtil::method), static_cast<Four>(&TweenUtil::method), half }

// The order matters: an entry's position must equal the number of its enumeration member. Linear
// comes first, followed by seven families of four.
const Curve kCurves[] = {
    CURVE(Linear, Linear, true),
    CURVE(ExponentialIn, ExpoIn, false),     CURVE(ExponentialOut, ExpoOut, false),
    CURVE(ExponentialInOut, ExpoInOut, true), CURVE(ExponentialOutIn, ExpoOutIn, true),
    CURVE(CircularIn, CircIn, false),        CURVE(CircularOut, CircOut, false),
    CURVE(CircularInOut, CircInOut, true),   CURVE(CircularOutIn, CircOutIn, true),
    CURVE(QuadraticIn, QuadIn, false),       CURVE(QuadraticOut, QuadOut, false),
    CURVE(QuadraticInOut, QuadInOut, true),  CURVE(QuadraticOutIn, QuadOutIn, true),
    CURVE(SinusIn, SineIn, false),           CURVE(SinusOut, SineOut, false),
    CURVE(SinusInOut, SineInOut, true),      CURVE(SinusOutIn, SineOutIn, true),
    CURVE(CubicIn, CubicIn, false),          CURVE(CubicOut, CubicOut, false),
    CURVE(CubicInOut, CubicInOut, true),     CURVE(CubicOutIn, CubicOutIn, true),
    CURVE(QuarticIn, QuartIn, false),        CURVE(QuarticOut, QuartOut, false),
    CURVE(QuarticInOut, QuartInOut, true),   CURVE(QuarticOutIn, QuartOutIn, true),
    CURVE(QuinticIn, QuintIn, false),        CURVE(QuinticOut, QuintOut, false),
    CURVE(QuinticInOut, QuintInOut, true),   CURVE(QuinticOutIn, QuintOutIn, true),
};
#undef CURVE

// Start, change and duration. The end value is 3 + 7 = 10, so a curve that took the change for the
// end would give 7, and a duration other than 1 exposes a missing division.
constexpr float B = 3.0f, C = 7.0f, D = 2.5f;
}  // namespace

TEST(TweenUtil, TheEnumerationHasTheListedValues) {
  EXPECT_EQ(sizeof(kCurves) / sizeof(kCurves[0]), 29u);
  for (size_t i = 0; i < sizeof(kCurves) / sizeof(kCurves[0]); ++i)
    EXPECT_EQ(static_cast<int32_t>(kCurves[i].ease), static_cast<int32_t>(i)) << kCurves[i].name;
}

TEST(TweenUtil, EveryCurveHoldsItsEndsAndItsMiddle) {
  for (const Curve& k : kCurves) {
    SCOPED_TRACE(k.name);
    // Three arguments: t is clamped, so anything at or beyond an end gives that end.
    for (float t : {0.0f, -0.5f, -100.0f}) EXPECT_FLOAT_EQ(k.three(t, B, C), B) << "t=" << t;
    for (float t : {1.0f, 1.5f, 100.0f}) EXPECT_FLOAT_EQ(k.three(t, B, C), B + C) << "t=" << t;
    // Four arguments: t runs over [0, d].
    EXPECT_FLOAT_EQ(k.four(0.0f, B, C, D), B);
    EXPECT_FLOAT_EQ(k.four(D, B, C, D), B + C);
    if (k.middleIsHalf) {
      EXPECT_FLOAT_EQ(k.three(0.5f, B, C), B + C / 2);
      EXPECT_FLOAT_EQ(k.four(D / 2, B, C, D), B + C / 2);
    }
    // The named method and Calculate agree everywhere.
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.95f}) {
      // Compared exactly, because the dispatcher must give the very result of the named method.
      EXPECT_EQ(TweenUtil::Calculate(k.ease, t, B, C), k.three(t, B, C)) << "t=" << t;
      EXPECT_EQ(TweenUtil::Calculate(k.ease, t * D, B, C, D), k.four(t * D, B, C, D)) << "t=" << t;
    }
  }
}

// The bare exponential never reaches its ends: with a change of 100 it misses by 100 / 1024, about
// 0.098. The ends are therefore special cases and are compared exactly.
TEST(TweenUtil, ExponentialEndsAreExact) {
  EXPECT_EQ(TweenUtil::ExpoIn(0.0f, 5.0f, 100.0f), 5.0f);  // not 5 + 100 × 2^-10
  EXPECT_EQ(TweenUtil::ExpoIn(-1.0f, 5.0f, 100.0f), 5.0f);
  EXPECT_EQ(TweenUtil::ExpoIn(0.0f, 5.0f, 100.0f, 4.0f), 5.0f);
  EXPECT_EQ(TweenUtil::ExpoOut(1.0f, 5.0f, 100.0f), 105.0f);
  EXPECT_EQ(TweenUtil::ExpoOut(4.0f, 5.0f, 100.0f, 4.0f), 105.0f);
  EXPECT_EQ(TweenUtil::ExpoInOut(0.0f, 5.0f, 100.0f, 4.0f), 5.0f);
  EXPECT_EQ(TweenUtil::ExpoInOut(4.0f, 5.0f, 100.0f, 4.0f), 105.0f);
  // Just inside the ends the curve's own value shows.
  EXPECT_NEAR(TweenUtil::ExpoIn(1e-6f, 0.0f, 1.0f), std::pow(2.0f, -10.0f), 1e-6f);
  // Just before the end the special case does not apply, so the value is near 0.99902 and jumps to
  // 1 at the end itself.
  EXPECT_NEAR(TweenUtil::ExpoOut(3.99999f, 0.0f, 1.0f, 4.0f), 1.0f - std::pow(2.0f, -10.0f), 1e-5f);
}

TEST(TweenUtil, KnownValues) {
  EXPECT_NEAR(TweenUtil::Calculate(E::SinusIn, 0.5f, 0.0f, 100.0f), 29.29f, 0.005f);
  EXPECT_FLOAT_EQ(TweenUtil::SineIn(0.5f, 0.0f, 100.0f), 100.0f * (1.0f - std::cos(3.1415927f / 4.0f)));
  // Second half: 0.75 doubles to 1.5, which is 0.5 short of 2. Then (2 - 0.125) / 2 = 0.9375 of
  // the change, and 2 + 9.375 = 11.375.
  EXPECT_FLOAT_EQ(TweenUtil::CubicInOut(0.75f, 2.0f, 10.0f), 11.375f);
  // Progress is 1 / 4, so 1 - 0.75² = 0.4375, times 8.
  EXPECT_FLOAT_EQ(TweenUtil::QuadOut(1.0f, 0.0f, 8.0f, 4.0f), 3.5f);
  EXPECT_FLOAT_EQ(TweenUtil::QuartInOut(0.25f, 0.0f, 1.0f), 0.5f * 0.0625f);
  EXPECT_FLOAT_EQ(TweenUtil::CircOut(0.5f, 0.0f, 1.0f), std::sqrt(0.75f));
  // Out-in: the out curve on half the change, then the in curve on the other half.
  EXPECT_FLOAT_EQ(TweenUtil::QuadOutIn(0.25f, 0.0f, 1.0f), 0.375f);
  // The in half starts at 0.5 and adds half of 0.5², which is 0.125.
  EXPECT_FLOAT_EQ(TweenUtil::QuadOutIn(0.75f, 0.0f, 1.0f), 0.625f);
  // A quarter of the duration is halfway through the out half: (1 - 0.5³) / 2 = 0.4375. The next
  // line mirrors it around 0.5.
  EXPECT_FLOAT_EQ(TweenUtil::CubicOutIn(1.0f, 0.0f, 1.0f, 4.0f), 0.4375f);
  EXPECT_FLOAT_EQ(TweenUtil::CubicOutIn(3.0f, 0.0f, 1.0f, 4.0f), 0.5625f);
}

// Unlike the three-argument forms, these do not clamp. Twice the duration gives progress 2, so the
// quadratic curve reaches 4 times the change, and a negative time keeps its sign through the cube.
TEST(TweenUtil, FourArgumentFormsFollowTheFormulaBeyondTheirEnds) {
  EXPECT_FLOAT_EQ(TweenUtil::Linear(-D, B, C, D), B - C);
  EXPECT_FLOAT_EQ(TweenUtil::Linear(2 * D, B, C, D), B + 2 * C);
  EXPECT_FLOAT_EQ(TweenUtil::QuadIn(2 * D, B, C, D), B + 4 * C);
  EXPECT_FLOAT_EQ(TweenUtil::CubicIn(-D, B, C, D), B - C);
  EXPECT_FLOAT_EQ(TweenUtil::QuadOut(2 * D, B, C, D), B);  // 1 − (1 − 2)² = 0
}

TEST(TweenUtil, ValuesOutsideTheEnumerationEaseLinearly) {
  // 29 is the first number past the last member, and -1 lies just below the first.
  for (int32_t raw : {29, -1, 1000}) {
    SCOPED_TRACE(raw);
    auto method = static_cast<E>(raw);
    EXPECT_EQ(TweenUtil::Calculate(method, 0.3f, B, C), TweenUtil::Linear(0.3f, B, C));
    // The fallback clamps as well: 1.7 counts as 1 and gives the end value.
    EXPECT_EQ(TweenUtil::Calculate(method, 1.7f, B, C), B + C);
    EXPECT_EQ(TweenUtil::Calculate(method, 0.3f, B, C, D), TweenUtil::Linear(0.3f, B, C, D));
  }
}
