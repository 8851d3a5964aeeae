/*
 * Turns normalised progress into eased progress with closed formulas and no stored state. Evaluate
 * picks the formula by curve; the Elastic and Bounce families go through helpers, and the In and
 * InOut bounces are built from OutBounce. The InOut curves join a half-height In part and a
 * half-height Out part, which meet at 0.5 when t is 0.5.
 */
#include <cmath>

#include "platform/tween/Ease.h"

namespace Engine::Easing {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of the same steepness. Since n equals d * d, the first reaches 1 at t = 1/d, and
// each later one starts and ends at 1, dipping to 0.75, 0.9375 and 0.984375. For t = 0.5 the
// second applies: 7.5625 * 0.04545² + 0.75 = 0.765625.
float OutBounce(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic shape: amplitude below 1 cannot reach the end value, so it acts as 1.
void ElasticShape(const EaseParams& p, float defaultPeriod, float& a, float& period, float& shift) {
  period = p.period > 0.0f ? p.period : defaultPeriod;
  a = p.amplitude;
  if (a < 1.0f) {
    a = 1.0f;
    // A quarter period is what the formula below gives for amplitude 1, where asin(1) is a quarter
    // turn.
    shift = period / 4.0f;
  } else {
    // Shifts the wave so that a * sin(shift * 2π / period) is 1. That makes the curve meet its end
    // without a jump, whatever the amplitude.
    shift = period / kTwoPi * std::asin(1.0f / a);
  }
}

float InElastic(float t, const EaseParams& p) {
  // The ends are returned exactly because the decaying wave does not vanish there: with the
  // default shape the formula gives about -0.0005 at t = 0.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  float a, period, s;
  ElasticShape(p, 0.3f, a, period, s);
  t -= 1.0f;
  return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, const EaseParams& p) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  float a, period, s;
  ElasticShape(p, 0.3f, a, period, s);
  return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float InOutElastic(float t, const EaseParams& p) {
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  float a, period, s;
  ElasticShape(p, 0.45f, a, period, s);
  // Runs from -1 to 1, so the sign picks the half and the wave is largest in the middle, where
  // both halves give 0.5.
  float w = 2.0f * t - 1.0f;
  if (w < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * w) * std::sin((w - s) * kTwoPi / period));
  return a * std::pow(2.0f, -10.0f * w) * std::sin((w - s) * kTwoPi / period) * 0.5f + 1.0f;
}
}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& p) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    // The same as 1 - (1 - t)², the InQuad curve turned around.
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: {
      float w = t * 2.0f;
      if (w < 1.0f) return 0.5f * w * w;
      // The second half restarts w at 0: t = 0.75 gives w = 0.5 and a result of 0.875.
      w -= 1.0f;
      return -0.5f * (w * (w - 2.0f) - 1.0f);
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      float w = t * 2.0f;
      if (w < 1.0f) return 0.5f * w * w * w;
      // Here w runs from -1 to 0, so the power term fades out toward the end: t = 0.75 gives w =
      // -0.5 and a result of 0.9375.
      w -= 2.0f;
      return 0.5f * (w * w * w + 2.0f);
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1.0f;
      // An even power loses the sign of u, so the term is negated here; the odd powers of OutCubic
      // and OutQuint need no such change.
      return -(u * u * u * u - 1.0f);
    }
    case Ease::InOutQuart: {
      float w = t * 2.0f;
      if (w < 1.0f) return 0.5f * w * w * w * w;
      w -= 2.0f;
      return -0.5f * (w * w * w * w - 2.0f);
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      float w = t * 2.0f;
      if (w < 1.0f) return 0.5f * w * w * w * w * w;
      w -= 2.0f;
      return 0.5f * (w * w * w * w * w + 2.0f);
    }
    // The power alone would start at 2^-10, about 0.001, instead of 0; OutExpo has the same gap at
    // t = 1.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      float w = t * 2.0f;
      if (w < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (w - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (w - 1.0f)));
    }
    // The clamp keeps the square root from returning NaN when t lies beyond 1; such a t gives 1.
    case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc: {
      float u = t - 1.0f;
      return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc: {
      float w = t * 2.0f;
      if (w < 1.0f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - w * w)));
      w -= 2.0f;
      return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - w * w)) + 1.0f);
    }
    case Ease::InBack: {
      float s = p.overshoot;
      // Negative until t = s / (s + 1), about 0.63 with the default overshoot, and about -0.1 at
      // its lowest.
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      float s = p.overshoot;
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the overshoot is enlarged to keep the swing at about
      // 0.1 for the default value.
      float s = p.overshoot * 1.525f;
      float w = t * 2.0f;
      if (w < 1.0f) return 0.5f * (w * w * ((s + 1.0f) * w - s));
      w -= 2.0f;
      return 0.5f * (w * w * ((s + 1.0f) * w + s) + 2.0f);
    }
    case Ease::InElastic: return InElastic(t, p);
    case Ease::OutElastic: return OutElastic(t, p);
    case Ease::InOutElastic: return InOutElastic(t, p);
    // OutBounce turned around in both time and value, so the small bounces come first.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f;
      return OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
  }
  return t;
}

const char* Name(Ease ease) {
  // Indexed by the enum value, so the order must match the enumeration. The assertion below checks
  // only the count and would not notice two swapped names.
  static constexpr const char* kNames[] = {
      "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
      "InBounce",  "OutBounce", "InOutBounce"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == kEaseCount);
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

}  // namespace Engine::Easing
