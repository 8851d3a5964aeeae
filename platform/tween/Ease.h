#pragma once
#include <cstdint>

namespace Engine {

// The easing curves of the tween engine. Each maps a normalised progress in [0, 1] to an
// eased progress; Back and Elastic overshoot the ends, every curve maps 0 to 0 and 1 to 1.
enum class Ease : int32_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// How a tween with more than one run plays its later runs.
enum class LoopType : int32_t {
  Restart,      // every run starts again from the start value
  Yoyo,         // runs alternate forward and back (back-and-forth)
  Incremental,  // every run starts where the previous one ended and adds the same change
};

// How a rotation tween turns toward Euler angles.
enum class RotateMode : int32_t {
  Fast,           // the shortest way, never beyond one full turn
  FastBeyond360,  // the Euler angles themselves are interpolated, so several turns are possible
};

namespace Easing {

inline constexpr float kDefaultOvershoot = 1.70158f;

// The shape parameters of the Back and Elastic curves; the other curves ignore them.
struct EaseParams {
  float overshoot = kDefaultOvershoot;  // Back: how far the curve swings past its ends
  float amplitude = 1.0f;               // Elastic: peak size, values below 1 act as 1
  float period = 0.0f;                  // Elastic: 0 picks 0.3 (0.45 for InOutElastic)
};

// Eased progress for `t` (not clamped: values outside [0, 1] follow the curve's formula,
// except Bounce, which is only defined on [0, 1] and holds its end values outside it).
// An ease value outside the enumeration eases linearly.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

// A readable name ("OutQuad") for logs and tools; "Unknown" outside the enumeration.
const char* Name(Ease ease);

}  // namespace Easing
}  // namespace Engine
