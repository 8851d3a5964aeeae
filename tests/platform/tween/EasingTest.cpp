/*
 * Checks the easing curves by calling Easing::Evaluate at sampled times and comparing the results
 * with limits, symmetries and closed-form values. The tests share only a constant table that
 * groups the in, out and in-out curves of a family, so they can run in any order. Broad loops
 * cover the end points and the family symmetry, while separate tests pin down the curves that
 * leave the 0 to 1 range and the one that bounces inside it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace Engine;

namespace {
Ease E(int i) { return static_cast<Ease>(i); }

// In, Out and InOut of each family, in enumeration order after Linear.
struct Family {
  const char* name;
  Ease in, out, inOut;
};
// The symmetry test reads these rows by their named curves, so the row order only sets the order
// of the checks.
const Family kFamilies[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};
}  // namespace

// Walks the values from 0 to kEaseCount - 1, so the enumeration must stay contiguous and the count
// must match it for a new curve to be covered.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    SCOPED_TRACE(Easing::Name(E(i)));
    EXPECT_NEAR(Easing::Evaluate(E(i), 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(E(i), 1.0f), 1.0f, 1e-6f);
  }
  // The exponential curves are exact at their ends, not off by 2^-10.
  EXPECT_EQ(Easing::Evaluate(Ease::InExpo, 0.0f), 0.0f);
  // A bare 1 - 2^(-10t) would end at about 0.99902, and EXPECT_EQ leaves no room for that gap.
  EXPECT_EQ(Easing::Evaluate(Ease::OutExpo, 1.0f), 1.0f);
  EXPECT_EQ(Easing::Evaluate(Ease::InOutExpo, 0.0f), 0.0f);
  EXPECT_EQ(Easing::Evaluate(Ease::InOutExpo, 1.0f), 1.0f);
}

TEST(Easing, OutMirrorsInAndInOutJoinsBothHalves) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
      SCOPED_TRACE(t);
      float in = Easing::Evaluate(f.in, t);
      // For Quad at t = 0.25, In gives 0.0625, so Out at 0.75 must give 0.9375.
      EXPECT_NEAR(Easing::Evaluate(f.out, 1.0f - t), 1.0f - in, 2e-5f);
      if (f.in == Ease::InBack || f.in == Ease::InElastic) continue;  // their in-out shapes differ by design
      // The first half is In at half width and height, the second is Out scaled alike and moved
      // up. Quad gives 0.5 * 0.25 = 0.125 at t = 0.25 and 0.5 + 0.5 * 0.36 = 0.68 at t = 0.6.
      float half = t < 0.5f ? 0.5f * Easing::Evaluate(f.in, 2 * t) : 0.5f + 0.5f * Easing::Evaluate(f.out, 2 * t - 1);
      EXPECT_NEAR(Easing::Evaluate(f.inOut, t), half, 2e-5f);
    }
  }
}

TEST(Easing, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Easing::Name(c.ease));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Easing, BackOvershootsOnceByAboutTenPercent) {
  float peak = 0, peakAt = 0, low = 1;
  // The peak lies near t = 0.58, and steps of 0.001 come close enough to it for the 1e-3 tolerance
  // below.
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    float v = Easing::Evaluate(Ease::OutBack, t);
    if (v > peak) peak = v, peakAt = t;
    low = std::fmin(low, v);
  }
  EXPECT_NEAR(peak, 1.0998f, 1e-3f);  // the classic 10 % swing of overshoot 1.70158
  EXPECT_GT(peakAt, 0.5f);
  EXPECT_LT(peakAt, 0.9f);
  EXPECT_GE(low, 0.0f);
  // A larger overshoot swings further.
  Easing::EaseParams wide;
  wide.overshoot = 3.0f;
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, wide), Easing::Evaluate(Ease::OutBack, 0.7f));
  // InBack dips below zero before it rises.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST(Easing, ElasticOutOscillatesAroundOneInsideAShrinkingEnvelope) {
  bool above = false, belowAfterAbove = false;
  for (int i = 1; i < 1000; ++i) {
    float t = i / 1000.0f;
    float v = Easing::Evaluate(Ease::OutElastic, t);
    if (v > 1.0f) above = true;
    // The flag above stays set once raised, so the first climb from zero does not count as a dip;
    // only a fall back under one does.
    if (above && v < 1.0f) belowAfterAbove = true;
    // The allowed distance from one halves with each 0.1 of t: 0.5 at t = 0.1, but only 0.03125 at
    // t = 0.5.
    EXPECT_LE(std::fabs(v - 1.0f), std::pow(2.0f, -10.0f * t) + 1e-5f) << "t=" << t;
  }
  EXPECT_TRUE(above);
  EXPECT_TRUE(belowAfterAbove);
  // A larger amplitude lifts the first peak.
  Easing::EaseParams strong;
  strong.amplitude = 2.0f;
  float peakDefault = 0, peakStrong = 0;
  for (int i = 1; i < 300; ++i) {
    peakDefault = std::fmax(peakDefault, Easing::Evaluate(Ease::OutElastic, i / 1000.0f));
    peakStrong = std::fmax(peakStrong, Easing::Evaluate(Ease::OutElastic, i / 1000.0f, strong));
  }
  EXPECT_GT(peakStrong, peakDefault + 0.1f);
}

TEST(Easing, BounceStaysInsideTheUnitRangeAndValuesOutsideTheEnumerationAreLinear) {
  for (int i = 0; i <= 200; ++i) {
    float t = i / 200.0f;
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
      float v = Easing::Evaluate(e, t);
      EXPECT_GE(v, -1e-6f);
      EXPECT_LE(v, 1.0f + 1e-6f);
    }
  }
  // Values beyond either end of the enumeration must return t itself.
  EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(99), 0.37f), 0.37f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(-1), 0.37f), 0.37f);
  EXPECT_STREQ(Easing::Name(static_cast<Ease>(99)), "Unknown");
  EXPECT_STREQ(Easing::Name(Ease::InOutBounce), "InOutBounce");
}
