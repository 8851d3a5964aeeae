/*
 * Turns a time into the value of one tween, or steps a whole sequence of them. Goto starts the
 * tween once its delay has passed, finds the run and the position in it, and hands both to
 * ApplyAt, which eases them and writes a value or moves a sequence's children. The end values are
 * captured once, and later steps blend between them. A callback may kill or rewind the very tween
 * being stepped, so a step compares epochs before it goes on.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/tween/TweenSystem.h"

namespace Engine::detail {

namespace {
// Runs past this index are counted as this one: an endless tween never overflows.
constexpr double kMaxRun = 1'000'000'000.0;

// True while the step that read `epoch` may go on. A rewind leaves the state Alive, so only the
// epoch shows that the step's run and position are out of date.
bool Continues(const TweenCore& c, uint32_t epoch) { return c.state == CoreState::Alive && c.epoch == epoch; }

// Unused floats are zeroed because ApplyValue blends all four whatever the kind.
void Store(float* dst, Vector3 v) { dst[0] = v.x, dst[1] = v.y, dst[2] = v.z, dst[3] = 0; }
void Store(float* dst, Vector2 v) { dst[0] = v.x, dst[1] = v.y, dst[2] = 0, dst[3] = 0; }
void Store(float* dst, float v) { dst[0] = v, dst[1] = 0, dst[2] = 0, dst[3] = 0; }
void Store(float* dst, Color c) { dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a; }
void Store(float* dst, Quaternion q) { dst[0] = q.x, dst[1] = q.y, dst[2] = q.z, dst[3] = q.w; }
Vector3 V3(const float* s) { return {s[0], s[1], s[2]}; }
Quaternion Q(const float* s) { return {s[0], s[1], s[2], s[3]}; }

// These range tests lean on the order of TweenKind, where shakes and then punches stand last. Any
// kind added after them would count as a punch or shake.
bool IsShakeOrPunch(TweenKind k) { return k >= TweenKind::ShakePosition; }
bool IsShake(TweenKind k) { return k >= TweenKind::ShakePosition && k <= TweenKind::ShakeScale; }
bool IsRotation(TweenKind k) { return k == TweenKind::Rotation || k == TweenKind::LocalRotation; }

// Spreads directions evenly over the sphere, since equal bands of height have equal area. At z =
// 0.6 the circle has radius 0.8. Drawing z before phi in separate statements keeps a seeded run
// repeatable.
Vector3 RandomUnit(TweenSystem& s) {
  float z = 2.0f * s.NextRandom() - 1.0f;
  float phi = 2.0f * Mathf::PI * s.NextRandom();
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}
}  // namespace

// A nested tween follows its sequence at any depth; one still in its delay counts as playing.
bool TweenCore::IsPlaying() const {
  if (!Alive() || paused || complete) return false;
  return parent ? parent->IsPlaying() : true;
}

double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(duration) * std::max(1, loops);
}

void TweenCore::Goto(double t) {
  if (!Alive()) return;
  const uint32_t e = epoch;
  if (t < 0) t = 0;
  at = t;
  if (!started) {
    if (t < delay) return;
    if (!Startup()) return;
    if (onStart) {
      onStart();
      if (!Continues(*this, e)) return;
    }
  }

  // A rewound tween stays started, so a time inside the delay can reach this point. With a
  // negative tt, a tween that has a length holds its start value.
  const double tt = t - delay;
  int run = 0;
  float pos = 0;
  bool end = false;
  if (duration <= 0.0f) {
    // A zero-length run ends as soon as it begins, whatever the run count.
    end = tt >= 0;
  } else if (tt > 0) {
    // The exact end belongs to the last run: with duration 2 and 3 loops, tt = 6 gives run 2 at
    // position 2, where the division below would give run 3 at position 0.
    if (loops > 0 && tt >= static_cast<double>(duration) * loops) {
      run = loops - 1;
      pos = duration;
      end = true;
    } else {
      // Most steps fall in the first run, where the floor is 0 without working it out.
      const double q = tt / duration;
      // With duration 2, tt = 5 gives q = 2.5, so run 2 at position 1.
      double r = q < 1.0 ? 0.0 : std::min(std::floor(q), kMaxRun);
      run = static_cast<int>(r);
      pos = std::min(duration, static_cast<float>(tt - r * duration));
    }
  }

  // Runs passed since the last step each end at their end value and report it.
  while (loop < run) {
    ApplyAt(loop, duration);
    if (!Continues(*this, e)) return;
    if (onStepComplete) {
      onStepComplete();
      if (!Continues(*this, e)) return;
    }
    // Moved on after the callback, which therefore sees the run's end values before BeginRun puts
    // a sequence's children back.
    ++loop;
    BeginRun();
  }
  if (run < loop) {
    // Moved back into an earlier run (a sequence playing backwards): no callbacks.
    loop = run;
    fresh = false;
    // The sweep enters this run from its far end: time 0 for an odd yoyo run, which plays
    // downwards, and the full duration otherwise.
    lastLocal = loopType == LoopType::Yoyo && (run & 1) != 0 ? 0.0f : duration;
  }

  ApplyAt(loop, pos);
  if (!Continues(*this, e)) return;
  if (onUpdate) {
    onUpdate();
    if (!Continues(*this, e)) return;
  }
  if (!end) {
    complete = false;
    return;
  }
  // A further step at or past the end writes the value again but does not report it again.
  if (complete) return;
  complete = true;
  if (onStepComplete) {
    onStepComplete();
    if (!Continues(*this, e)) return;
  }
  if (onComplete) onComplete();
}

// The new epoch stops a Goto that is still on the stack. `started` and the captured values stay,
// so a replay keeps its ends and does not raise onStart again. `elapsed` is not touched: unless
// the caller resets it, the next frame returns a top-level tween to its old time.
void TweenCore::Rewind() {
  ++epoch;
  loop = 0;
  complete = false;
  fresh = true;
  lastLocal = 0;
  if (!started) {
    // No step has the time -1, so ApplySequence will not skip the first one at 0.
    at = -1;
    return;
  }
  at = 0;
  if (kind == TweenKind::Sequence) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (it->tween && it->tween->started) it->tween->Rewind();
  } else if (kind != TweenKind::Callback && TargetAlive()) {
    ApplyValue(0.0f, 0);
  }
}

// Runs once per use of the record, so a shake repeats the same points on a replay. After SetFrom
// the ends are already known; capturing again would take the applied start value for the current
// one.
bool TweenCore::Startup() {
  if (!TargetAlive()) return false;
  started = true;
  loop = 0;
  fresh = true;
  complete = false;
  lastLocal = 0;
  if (!captured) Capture();
  if (IsShakeOrPunch(kind)) BuildPoints();
  return true;
}

// A current value of 5 and a param of 3 end at 3, or at 8 when relative. Reading at the first
// start lets a delayed tween begin wherever its target is by then.
void TweenCore::Capture() {
  captured = true;
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::Scale:
    case TweenKind::Vector3Access: {
      Vector3 cur = kind == TweenKind::Position        ? transform->Position()
                    : kind == TweenKind::LocalPosition ? transform->LocalPosition()
                    : kind == TweenKind::Scale         ? transform->LocalScale()
                                                       : getVector3();
      Store(from, cur);
      Store(to, relative ? cur + V3(param) : V3(param));
      break;
    }
    case TweenKind::Vector2Access: {
      Vector2 cur = getVector2();
      Vector2 p{param[0], param[1]};
      Store(from, cur);
      Store(to, relative ? cur + p : p);
      break;
    }
    case TweenKind::FloatAccess: {
      float cur = getFloat();
      Store(from, cur);
      Store(to, relative ? cur + param[0] : param[0]);
      break;
    }
    case TweenKind::ColorAccess: {
      Color cur = getColor();
      Store(from, cur);
      for (int i = 0; i < 4; ++i) to[i] = relative ? from[i] + param[i] : param[i];
      break;
    }
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      Quaternion cur = kind == TweenKind::Rotation ? transform->Rotation() : transform->LocalRotation();
      // Plain angles keep turns beyond a full circle: y from 0 to 720 turns twice, while as
      // quaternions both ends would be the same rotation.
      if (rotateMode == RotateMode::FastBeyond360 && !rotationIsQuaternion) {
        Vector3 e = cur.EulerAngles();
        Store(from, e);
        Store(to, relative ? e + V3(param) : V3(param));
      } else {
        Store(from, cur);
        Quaternion end = rotationIsQuaternion ? (relative ? cur * Q(param) : Q(param))
                                              : Quaternion::Euler(relative ? cur.EulerAngles() + V3(param) : V3(param));
        Store(to, end);
      }
      break;
    }
    case TweenKind::ShakePosition:
    case TweenKind::PunchPosition:
      baseVector = transform->LocalPosition();
      break;
    case TweenKind::ShakeScale:
    case TweenKind::PunchScale:
      baseVector = transform->LocalScale();
      break;
    case TweenKind::ShakeRotation:
    case TweenKind::PunchRotation:
      baseRotation = transform->LocalRotation();
      break;
    case TweenKind::Sequence:
    case TweenKind::Callback:
      break;
  }
  if (IsRotation(kind) && !(rotateMode == RotateMode::FastBeyond360 && !rotationIsQuaternion)) {
    // The turn of one run as an angle about an axis, so incremental runs keep turning.
    Quaternion d = (Q(to) * Quaternion::Inverse(Q(from))).Normalized();
    // A quaternion and its negative are the same rotation; w >= 0 picks the shorter way round. A
    // 90 degree turn has w = 0.707, so half is 45 degrees and the angle 90.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    float half = std::acos(std::min(1.0f, d.w));
    float s = std::sin(half);
    // With almost no turn, dividing by s would give no usable axis, so the angle is 0 and the axis
    // does not matter.
    incrementAngle = s > 1e-6f ? 2.0f * half * Mathf::Rad2Deg : 0.0f;
    incrementAxis = s > 1e-6f ? Vector3{d.x / s, d.y / s, d.z / s} : Vector3::Forward();
  }
}

// The end is the target's value now, not after the delay, because Capture marks the ends as known.
// With a current value of 5 and a param of 3 the target jumps to 3 and runs back to 5.
void TweenCore::SetFrom(bool relativeFrom) {
  if (started || captured || kind == TweenKind::Sequence || kind == TweenKind::Callback || IsShakeOrPunch(kind))
    return;
  if (!TargetAlive()) return;
  // Capture as a plain tween toward `param`, then swap the ends.
  bool wasRelative = relative;
  relative = relativeFrom;
  Capture();
  relative = wasRelative;
  for (int i = 0; i < 4; ++i) std::swap(from[i], to[i]);
  if (IsRotation(kind)) incrementAngle = -incrementAngle;  // the inverse turn, same axis
  ApplyValue(0.0f, 0);
}

// Vibrato counts segments per second: 10 over 0.5 seconds gives 5 segments and 4 interior points.
// Both ends are zero, so the target returns to its base, and at least 2 segments are kept so that
// there is an interior point to swing to.
void TweenCore::BuildPoints() {
  int segments = std::max(2, static_cast<int>(static_cast<float>(std::max(1, vibrato)) * duration));
  points.resize(static_cast<size_t>(segments) + 1);
  points.front() = Vector3::Zero();
  points.back() = Vector3::Zero();
  const int interior = segments - 1;
  if (IsShake(kind)) {
    float spread = Mathf::Clamp(randomness, 0.0f, 180.0f);
    Vector3 dir = RandomUnit(*system);
    for (int i = 1; i <= interior; ++i) {
      if (i > 1) {
        // Swing back across the rest point, off the straight line by up to `spread` degrees.
        Vector3 axis = Vector3::Cross(dir, RandomUnit(*system)).Normalized();
        // Nearly parallel vectors give no direction to turn about, which shows as a length short
        // of 1.
        if (axis.SqrMagnitude() < 0.5f) axis = Vector3::Cross(dir, Vector3::Up()).Normalized();
        if (axis.SqrMagnitude() < 0.5f) axis = Vector3::Right();
        float angle = (2.0f * system->NextRandom() - 1.0f) * spread;
        dir = (Quaternion::AngleAxis(angle, axis) * -dir).Normalized();
      }
      float amplitude = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(interior) : 1.0f;
      points[static_cast<size_t>(i)] = Vector3::Scale(dir, strength) * amplitude;
    }
  } else {
    float bounce = Mathf::Clamp(elasticity, 0.0f, 1.0f);
    for (int i = 1; i <= interior; ++i) {
      float decay = 1.0f - static_cast<float>(i - 1) / static_cast<float>(interior);
      // Odd points follow the punch and even ones swing back. With 4 interior points and
      // elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125.
      float side = (i & 1) ? 1.0f : -bounce;
      points[static_cast<size_t>(i)] = strength * (decay * side);
    }
  }
}

// Odd yoyo runs mirror the progress before easing, so the way back retraces the same curve: a
// quarter into run 1 matches three quarters into run 0. A zero-length run counts as fully played.
void TweenCore::ApplyAt(int run, float pos) {
  float p = duration > 0.0f ? Mathf::Clamp01(pos / duration) : 1.0f;
  const bool backwardRun = loopType == LoopType::Yoyo && (run & 1) != 0;
  if (backwardRun) p = 1.0f - p;
  if (kind == TweenKind::Sequence) {
    ApplySequence(Easing::Evaluate(ease, p, easeParams) * duration, backwardRun);
    return;
  }
  if (kind == TweenKind::Callback || !TargetAlive()) return;
  ApplyValue(Easing::Evaluate(ease, p, easeParams), run);
}

// Incremental runs add whole steps: from 0 to 10, run 2 at eased 0.5 has u = 2.5 and gives 25. The
// blend is not clamped, so an ease may overshoot the ends.
void TweenCore::ApplyValue(float eased, int run) {
  const float k = loopType == LoopType::Incremental && !IsShakeOrPunch(kind) ? static_cast<float>(run) : 0.0f;
  const float u = k + eased;
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = from[i] + (to[i] - from[i]) * u;
  switch (kind) {
    case TweenKind::Position: transform->SetPosition(V3(v)); break;
    case TweenKind::LocalPosition: transform->SetLocalPosition(V3(v)); break;
    case TweenKind::Scale: transform->SetLocalScale(V3(v)); break;
    case TweenKind::FloatAccess: setFloat(v[0]); break;
    case TweenKind::Vector2Access: setVector2({v[0], v[1]}); break;
    case TweenKind::Vector3Access: setVector3(V3(v)); break;
    case TweenKind::ColorAccess: setColor({v[0], v[1], v[2], v[3]}); break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      Quaternion q;
      // Later incremental runs turn by the captured angle: for 90 degrees, run 1 begins at u = 1,
      // where run 0 ended, and run 2 is at 225 degrees half way.
      if (rotateMode == RotateMode::FastBeyond360 && !rotationIsQuaternion) q = Quaternion::Euler(V3(v));
      else if (k == 0.0f) q = Quaternion::SlerpUnclamped(Q(from), Q(to), eased);
      else q = (Quaternion::AngleAxis(incrementAngle * u, incrementAxis) * Q(from)).Normalized();
      if (kind == TweenKind::Rotation) transform->SetRotation(q);
      else transform->SetLocalRotation(q);
      break;
    }
    case TweenKind::ShakePosition:
    case TweenKind::PunchPosition:
    case TweenKind::ShakeScale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeRotation:
    case TweenKind::PunchRotation: {
      if (points.size() < 2) return;
      const size_t segments = points.size() - 1;
      // With 5 segments, eased 0.5 gives x = 2.5, half way between points 2 and 3. At eased 1 the
      // min keeps i at 4, so i + 1 is still the last point.
      float x = Mathf::Clamp01(eased) * static_cast<float>(segments);
      size_t i = std::min(static_cast<size_t>(x), segments - 1);
      Vector3 offset = Vector3::LerpUnclamped(points[i], points[i + 1], x - static_cast<float>(i));
      if (kind == TweenKind::ShakeRotation || kind == TweenKind::PunchRotation)
        transform->SetLocalRotation(baseRotation * Quaternion::Euler(offset));
      else if (kind == TweenKind::ShakeScale || kind == TweenKind::PunchScale)
        transform->SetLocalScale(baseVector + offset);
      else
        transform->SetLocalPosition(baseVector + offset);
      break;
    }
    case TweenKind::Sequence:
    case TweenKind::Callback: break;
  }
}

void TweenCore::ApplySequence(float local, bool backwardRun) {
  local = Mathf::Clamp(local, 0.0f, duration);
  const bool forward = fresh ? !backwardRun : local >= lastLocal;
  const float prev = fresh ? (backwardRun ? duration : 0.0f) : lastLocal;
  const bool edge = fresh;
  const uint32_t e = epoch;
  // Stored before the items run, so a rewind made by a callback is not overwritten.
  lastLocal = local;
  fresh = false;
  const size_t n = items.size();
  for (size_t step = 0; step < n; ++step) {
    const Item& item = items[forward ? step : n - 1 - step];
    if (!item.tween) {
      // Every run raises the callbacks it passes, those at its own edges included.
      const float a = item.start;
      // The span leaves out its old end, so a step from 1 to 2 fires a callback at 2 but not one
      // at 1, which the step before has fired.
      bool hit = forward ? ((edge ? a >= prev : a > prev) && a <= local) : ((edge ? a <= prev : a < prev) && a >= local);
      if (hit && callbacks[item.callback]) callbacks[item.callback]();
    } else {
      TweenCore* c = item.tween;
      if (!c->Alive()) continue;
      double ct = static_cast<double>(local) - item.start;
      // Stepping an unstarted child early would capture its start value too soon. A started one
      // goes back to its start.
      if (ct < 0) {
        if (!c->started) continue;
        ct = 0;
      }
      ct = std::min(ct, static_cast<double>(item.length));
      // A child resting at its end is not written again and so does not fight a later child over
      // one property. Start 1 and length 2 give ct = 2 at local 5 and at local 6 alike.
      if (c->at == ct) continue;
      c->Goto(ct);
    }
    if (!Continues(*this, e)) return;
  }
}

// A yoyo turns round where it stands, so its children keep their values. Rewinding a child changes
// the child's epoch only, so the Goto that called this carries on.
void TweenCore::BeginRun() {
  fresh = true;
  if (loopType == LoopType::Yoyo) return;
  lastLocal = 0;
  if (kind == TweenKind::Sequence) {
    // A restarted timeline puts its tweens back last to first, so the earliest start wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (it->tween && it->tween->started) it->tween->Rewind();
  }
}

// The values must match the initialisers in the header, so that a reused record starts like a new
// one. `system`, `poolIndex` and `generation` stay with the record. The epoch moves on instead of
// returning to 0, so a step holding the old value cannot take the next user for its own tween.
void TweenCore::Clear() {
  ++epoch;
  state = CoreState::Free;
  parent = nullptr;
  kind = TweenKind::Callback;
  duration = 0;
  delay = 0;
  loops = 1;
  loopType = LoopType::Restart;
  ease = Ease::Linear;
  easeParams = {};
  rotateMode = RotateMode::Fast;
  unscaled = false;
  autoKill = true;
  relative = false;
  rotationIsQuaternion = false;
  targetKey = nullptr;
  targetLife.reset();
  transform = nullptr;
  id.clear();
  getFloat = nullptr;
  setFloat = nullptr;
  getVector2 = nullptr;
  setVector2 = nullptr;
  getVector3 = nullptr;
  setVector3 = nullptr;
  getColor = nullptr;
  setColor = nullptr;
  for (int i = 0; i < 4; ++i) param[i] = from[i] = to[i] = 0;
  captured = false;
  incrementAxis = Vector3::Forward();
  incrementAngle = 0;
  strength = {};
  vibrato = 10;
  randomness = 90;
  elasticity = 1;
  fadeOut = true;
  baseVector = {};
  baseRotation = {};
  points.clear();
  items.clear();
  callbacks.clear();
  lastStart = 0;
  lastLocal = 0;
  elapsed = 0;
  at = -1;
  loop = 0;
  paused = false;
  started = false;
  complete = false;
  fresh = true;
  onStart = nullptr;
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
}

}  // namespace Engine::detail
