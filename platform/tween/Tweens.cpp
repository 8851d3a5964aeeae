/*
 * Builds tweens: each factory takes a record from the current runtime's TweenSystem, fills in its
 * settings and wraps it in a handle. Nothing is read from or written to the target here; the
 * record waits in the system's active list until a later step starts it and captures the current
 * value. The helpers build on one another, from Make through OnTransform to the rotation, shake
 * and punch forms, so a check made in one holds for those above it.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"

namespace Engine {

using detail::TweenCore;
using detail::TweenKind;

namespace {
// Negative durations become 0, and so does NaN, because std::max returns its first argument when
// the comparison fails. A zero-length tween ends on its first step after the delay.
std::shared_ptr<TweenCore> Make(TweenKind kind, float duration) {
  auto core = Tweens::System().Acquire(kind);
  core->duration = std::max(0.0f, duration);
  return core;
}

// The check comes before Make, so a failed call leaves no half-filled record in the active list.
// `targetKey` is what Kill, Pause and the other calls by target compare; `targetLife` lets the
// system notice that the transform is gone and drop the tween.
std::shared_ptr<TweenCore> OnTransform(TweenKind kind, Transform* t, float duration, const char* what) {
  if (!t) throw std::invalid_argument(std::string("Tweens::") + what + ": no transform");
  auto core = Make(kind, duration);
  core->transform = t;
  core->targetKey = t;
  core->targetLife = t->Life();
  return core;
}

// The fourth float is left alone; it is already 0 in a new or cleared record.
void Put(float* dst, Vector3 v) { dst[0] = v.x, dst[1] = v.y, dst[2] = v.z; }

// `value` holds a quaternion or three Euler angles and a 0, and the flag tells Capture which. Both
// must be set before the tween starts, since the ends are worked out from them once.
std::shared_ptr<TweenCore> Rotation(TweenKind kind, Transform* t, const float* value, bool quaternion, float duration,
                                    RotateMode mode, const char* what) {
  auto core = OnTransform(kind, t, duration, what);
  for (int i = 0; i < 4; ++i) core->param[i] = value[i];
  core->rotationIsQuaternion = quaternion;
  core->rotateMode = mode;
  return core;
}

// Strength is a size per axis, so a 0 keeps that axis still in a shake or punch. The points
// themselves are built when the tween starts.
std::shared_ptr<TweenCore> Wobble(TweenKind kind, Transform* t, float duration, Vector3 strength, int vibrato,
                                  const char* what) {
  auto core = OnTransform(kind, t, duration, what);
  core->strength = strength;
  core->vibrato = std::max(1, vibrato);
  return core;
}

// `randomness` is stored as given and limited to 0 to 180 degrees when the points are built. At 0
// each swing goes straight back across the rest point.
std::shared_ptr<TweenCore> Shake(TweenKind kind, Transform* t, float duration, Vector3 strength, int vibrato,
                                 float randomness, bool fadeOut, const char* what) {
  auto core = Wobble(kind, t, duration, strength, vibrato, what);
  core->randomness = randomness;
  core->fadeOut = fadeOut;
  return core;
}

// `elasticity` is limited to 0 to 1 later on. At 0 the target never swings past its base, and at 1
// the swings back are as strong as the fade allows.
std::shared_ptr<TweenCore> Punch(TweenKind kind, Transform* t, Vector3 punch, float duration, int vibrato,
                                 float elasticity, const char* what) {
  auto core = Wobble(kind, t, duration, punch, vibrato, what);
  core->elasticity = elasticity;
  return core;
}
}  // namespace

// Looked up on each call and not kept, so a tween goes to the runtime that is current when it is
// made.
TweenSystem& Tweens::System() { return Runtime::Current().System<TweenSystem>(); }

// The start is not taken here: with a delay of 2 seconds the tween leaves from wherever the
// transform is when those have passed.
Tween Tweens::Move(Transform* t, Vector3 to, float duration) {
  auto core = OnTransform(TweenKind::Position, t, duration, "Move");
  Put(core->param, to);
  return Tween(std::move(core));
}

Tween Tweens::LocalMove(Transform* t, Vector3 to, float duration) {
  auto core = OnTransform(TweenKind::LocalPosition, t, duration, "LocalMove");
  Put(core->param, to);
  return Tween(std::move(core));
}

// The mode decides the path. With FastBeyond360 the angles are blended as numbers, so from 0 a y
// of 720 makes two turns; otherwise the ends become quaternions, and 720 is the same rotation as
// 0.
Tween Tweens::Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
  float v[4] = {euler.x, euler.y, euler.z, 0};
  return Tween(Rotation(TweenKind::Rotation, t, v, false, duration, mode, "Rotate"));
}

// A quaternion cannot hold more than one turn, so there is no mode to choose.
Tween Tweens::Rotate(Transform* t, Quaternion to, float duration) {
  float v[4] = {to.x, to.y, to.z, to.w};
  return Tween(Rotation(TweenKind::Rotation, t, v, true, duration, RotateMode::Fast, "Rotate"));
}

Tween Tweens::LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
  float v[4] = {euler.x, euler.y, euler.z, 0};
  return Tween(Rotation(TweenKind::LocalRotation, t, v, false, duration, mode, "LocalRotate"));
}

Tween Tweens::LocalRotate(Transform* t, Quaternion to, float duration) {
  float v[4] = {to.x, to.y, to.z, to.w};
  return Tween(Rotation(TweenKind::LocalRotation, t, v, true, duration, RotateMode::Fast, "LocalRotate"));
}

Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
  auto core = OnTransform(TweenKind::Scale, t, duration, "Scale");
  Put(core->param, to);
  return Tween(std::move(core));
}

Tween Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }

// Both functions are needed: the getter gives the start value at the first step, and the setter
// receives every later one. The record owns them until it is cleared. No target is set here, so
// what they refer to must live as long as the tween does, and calls by target do not find it.
Tween Tweens::ToFloat(std::function<float()> g, std::function<void(float)> s, float to, float duration) {
  if (!g || !s) throw std::invalid_argument("Tweens::To: a getter and a setter are needed");
  auto core = Make(TweenKind::FloatAccess, duration);
  core->getFloat = std::move(g);
  core->setFloat = std::move(s);
  core->param[0] = to;
  return Tween(std::move(core));
}

Tween Tweens::ToVector2(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 to, float duration) {
  if (!g || !s) throw std::invalid_argument("Tweens::To: a getter and a setter are needed");
  auto core = Make(TweenKind::Vector2Access, duration);
  core->getVector2 = std::move(g);
  core->setVector2 = std::move(s);
  core->param[0] = to.x;
  core->param[1] = to.y;
  return Tween(std::move(core));
}

Tween Tweens::ToVector3(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 to, float duration) {
  if (!g || !s) throw std::invalid_argument("Tweens::To: a getter and a setter are needed");
  auto core = Make(TweenKind::Vector3Access, duration);
  core->getVector3 = std::move(g);
  core->setVector3 = std::move(s);
  Put(core->param, to);
  return Tween(std::move(core));
}

// The four channels are blended separately, alpha included, and are not clamped here.
Tween Tweens::ToColor(std::function<Color()> g, std::function<void(Color)> s, Color to, float duration) {
  if (!g || !s) throw std::invalid_argument("Tweens::To: a getter and a setter are needed");
  auto core = Make(TweenKind::ColorAccess, duration);
  core->getColor = std::move(g);
  core->setColor = std::move(s);
  core->param[0] = to.r;
  core->param[1] = to.g;
  core->param[2] = to.b;
  core->param[3] = to.a;
  return Tween(std::move(core));
}

// The offsets are added to the local position found at the start, so moves made by other code
// during the shake are overwritten.
Tween Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Tween(Shake(TweenKind::ShakePosition, t, duration, strength, vibrato, randomness, fadeOut, "ShakePosition"));
}

Tween Tweens::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Tween(Shake(TweenKind::ShakeRotation, t, duration, strength, vibrato, randomness, fadeOut, "ShakeRotation"));
}

Tween Tweens::ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  return Tween(Shake(TweenKind::ShakeScale, t, duration, strength, vibrato, randomness, fadeOut, "ShakeScale"));
}

// The vector stands before the duration here, the other way round from the shakes.
Tween Tweens::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Tween(Punch(TweenKind::PunchPosition, t, punch, duration, vibrato, elasticity, "PunchPosition"));
}

Tween Tweens::PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Tween(Punch(TweenKind::PunchRotation, t, punch, duration, vibrato, elasticity, "PunchRotation"));
}

Tween Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Tween(Punch(TweenKind::PunchScale, t, punch, duration, vibrato, elasticity, "PunchScale"));
}

// The timeline starts with length 0. A sequence left empty completes on its first step and, with
// auto-kill on by default, is then killed.
Sequence Tweens::NewSequence() { return Sequence(Make(TweenKind::Sequence, 0.0f)); }

// A tween with no value whose length is the wait. Even at 0 seconds `fn` runs in a later step and
// not inside this call. Killing the tween first means `fn` is not called, while completing it
// early calls it at once. With `unscaledTime` the wait goes on at a time scale of 0.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool unscaledTime) {
  auto core = Make(TweenKind::Callback, seconds);
  core->onComplete = std::move(fn);
  core->unscaled = unscaledTime;
  return Tween(std::move(core));
}

}  // namespace Engine
