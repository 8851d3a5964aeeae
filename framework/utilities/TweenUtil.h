#pragma once
#include <cstdint>

namespace Korvo::Utilities {

// Easing curves for stepping a value by hand: given a curve, the progress t, the start
// value b and the change c (end minus start) they return the eased value, all in single
// precision. The three-argument forms take t in [0, 1] and clamp it; the four-argument
// forms take t in [0, d] and do not clamp, so a t outside it follows the formula.
// Out-in curves play the family's out curve over the first half and its in curve over
// the second, each with half the change.
class TweenUtil {
 public:
  enum class Ease : int32_t {
    Linear = 0,
    ExponentialIn = 1,
    ExponentialOut = 2,
    ExponentialInOut = 3,
    ExponentialOutIn = 4,
    CircularIn = 5,
    CircularOut = 6,
    CircularInOut = 7,
    CircularOutIn = 8,
    QuadraticIn = 9,
    QuadraticOut = 10,
    QuadraticInOut = 11,
    QuadraticOutIn = 12,
    SinusIn = 13,
    SinusOut = 14,
    SinusInOut = 15,
    SinusOutIn = 16,
    CubicIn = 17,
    CubicOut = 18,
    CubicInOut = 19,
    CubicOutIn = 20,
    QuarticIn = 21,
    QuarticOut = 22,
    QuarticInOut = 23,
    QuarticOutIn = 24,
    QuinticIn = 25,
    QuinticOut = 26,
    QuinticInOut = 27,
    QuinticOutIn = 28,
  };

  TweenUtil() = delete;

  // The curve that `method` names; a value outside the enumeration eases linearly.
  static float Calculate(Ease method, float t, float b, float c);
  static float Calculate(Ease method, float t, float b, float c, float d);

  static float Linear(float t, float b, float c);
  static float Linear(float t, float b, float c, float d);

  static float ExpoIn(float t, float b, float c);
  static float ExpoIn(float t, float b, float c, float d);
  static float ExpoOut(float t, float b, float c);
  static float ExpoOut(float t, float b, float c, float d);
  static float ExpoInOut(float t, float b, float c);
  static float ExpoInOut(float t, float b, float c, float d);
  static float ExpoOutIn(float t, float b, float c);
  static float ExpoOutIn(float t, float b, float c, float d);

  static float CircIn(float t, float b, float c);
  static float CircIn(float t, float b, float c, float d);
  static float CircOut(float t, float b, float c);
  static float CircOut(float t, float b, float c, float d);
  static float CircInOut(float t, float b, float c);
  static float CircInOut(float t, float b, float c, float d);
  static float CircOutIn(float t, float b, float c);
  static float CircOutIn(float t, float b, float c, float d);

  static float QuadIn(float t, float b, float c);
  static float QuadIn(float t, float b, float c, float d);
  static float QuadOut(float t, float b, float c);
  static float QuadOut(float t, float b, float c, float d);
  static float QuadInOut(float t, float b, float c);
  static float QuadInOut(float t, float b, float c, float d);
  static float QuadOutIn(float t, float b, float c);
  static float QuadOutIn(float t, float b, float c, float d);

  static float SineIn(float t, float b, float c);
  static float SineIn(float t, float b, float c, float d);
  static float SineOut(float t, float b, float c);
  static float SineOut(float t, float b, float c, float d);
  static float SineInOut(float t, float b, float c);
  static float SineInOut(float t, float b, float c, float d);
  static float SineOutIn(float t, float b, float c);
  static float SineOutIn(float t, float b, float c, float d);

  static float CubicIn(float t, float b, float c);
  static float CubicIn(float t, float b, float c, float d);
  static float CubicOut(float t, float b, float c);
  static float CubicOut(float t, float b, float c, float d);
  static float CubicInOut(float t, float b, float c);
  static float CubicInOut(float t, float b, float c, float d);
  static float CubicOutIn(float t, float b, float c);
  static float CubicOutIn(float t, float b, float c, float d);

  static float QuartIn(float t, float b, float c);
  static float QuartIn(float t, float b, float c, float d);
  static float QuartOut(float t, float b, float c);
  static float QuartOut(float t, float b, float c, float d);
  static float QuartInOut(float t, float b, float c);
  static float QuartInOut(float t, float b, float c, float d);
  static float QuartOutIn(float t, float b, float c);
  static float QuartOutIn(float t, float b, float c, float d);

  static float QuintIn(float t, float b, float c);
  static float QuintIn(float t, float b, float c, float d);
  static float QuintOut(float t, float b, float c);
  static float QuintOut(float t, float b, float c, float d);
  static float QuintInOut(float t, float b, float c);
  static float QuintInOut(float t, float b, float c, float d);
  static float QuintOutIn(float t, float b, float c);
  static float QuintOutIn(float t, float b, float c, float d);
};

}  // namespace Korvo::Utilities
