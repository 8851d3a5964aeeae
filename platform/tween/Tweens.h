#pragma once
#include <functional>
#include <stdexcept>
#include <type_traits>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Engine {

class Transform;
class TweenSystem;

// Makes tweens on the current runtime's TweenSystem. Every tween starts playing at once;
// it captures its start value when its delay is over, so it moves from wherever the
// target is then. A tween of a transform targets that transform (for TweenSystem::Kill)
// and ends quietly, with OnKill, when the transform's object is destroyed.
// A null transform is a programming error (std::invalid_argument).
class Tweens {
 public:
  static TweenSystem& System();

  static Tween Move(Transform* transform, Vector3 to, float duration);
  static Tween LocalMove(Transform* transform, Vector3 to, float duration);
  // Toward Euler angles: the shortest way (Fast), or by the angles themselves.
  static Tween Rotate(Transform* transform, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween Rotate(Transform* transform, Quaternion to, float duration);
  static Tween LocalRotate(Transform* transform, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* transform, Quaternion to, float duration);
  static Tween Scale(Transform* transform, Vector3 to, float duration);
  static Tween Scale(Transform* transform, float to, float duration);
  // A screen rectangle's anchored position (UI::RectTransform, or any transform with
  // AnchoredPosition/SetAnchoredPosition); the rectangle is the target.
  template <class TRect>
  static Tween AnchorPos(TRect* rect, Vector2 to, float duration) {
    if (!rect) throw std::invalid_argument("Tweens::AnchorPos: no rectangle");
    return ToVector2([rect] { return rect->AnchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); },
                     to, duration)
        .SetTarget(rect);
  }

  // A value reached through a getter and a setter: float, Vector2, Vector3 or Color.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                  T to, float duration) {
    if constexpr (std::is_same_v<T, float>) return ToFloat(std::move(getter), std::move(setter), to, duration);
    else if constexpr (std::is_same_v<T, Vector2>) return ToVector2(std::move(getter), std::move(setter), to, duration);
    else if constexpr (std::is_same_v<T, Vector3>) return ToVector3(std::move(getter), std::move(setter), to, duration);
    else {
      static_assert(std::is_same_v<T, Color>, "Tweens::To animates float, Vector2, Vector3 or Color");
      return ToColor(std::move(getter), std::move(setter), to, duration);
    }
  }

  // Shakes around the current local value and ends on it. `strength` per axis (degrees
  // for rotation), `vibrato` swings per second, `randomness` in degrees (0–180) off the
  // straight back-and-forth line, `fadeOut` shrinks the swings toward the end.
  static Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  // Pushes the local value by `punch` and springs back to it. `vibrato` swings per second;
  // `elasticity` (0–1) is how far each swing goes past the rest value.
  static Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  static Tween PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  static Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

  static Sequence NewSequence();
  // Calls `fn` once `seconds` have passed.
  static Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaledTime = false);

 private:
  static Tween ToFloat(std::function<float()> g, std::function<void(float)> s, float to, float duration);
  static Tween ToVector2(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 to, float duration);
  static Tween ToVector3(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 to, float duration);
  static Tween ToColor(std::function<Color()> g, std::function<void(Color)> s, Color to, float duration);
};

}  // namespace Engine
