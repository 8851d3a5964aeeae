#pragma once
// The state of one tween or sequence. Internal to the tween module: game code holds
// `Tween` handles (Tween.h) and makes tweens through `Tweens` (Tweens.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

namespace Engine {
class Transform;
class TweenSystem;
}  // namespace Engine

namespace Engine::detail {

enum class TweenKind : uint8_t {
  Sequence,
  Callback,  // no value: a timed wait that ends in its callbacks
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  Scale,
  FloatAccess,
  Vector2Access,
  Vector3Access,
  ColorAccess,
  ShakePosition,
  ShakeRotation,
  ShakeScale,
  PunchPosition,
  PunchRotation,
  PunchScale,
};

enum class CoreState : uint8_t { Free, Alive, Killed };

struct TweenCore {
  struct Item {
    TweenCore* tween = nullptr;  // null for a callback
    size_t callback = 0;         // index into callbacks when tween is null
    float start = 0;
    float length = 0;
  };

  // ---- identity
  TweenSystem* system = nullptr;
  uint32_t poolIndex = 0;
  uint32_t generation = 1;
  uint32_t epoch = 0;  // bumped by kill, restart and rewind so a running step notices
  CoreState state = CoreState::Free;
  TweenCore* parent = nullptr;  // the sequence that owns this tween

  // ---- settings
  TweenKind kind = TweenKind::Callback;
  float duration = 0;  // one run (a sequence: its timeline's length)
  float delay = 0;
  int loops = 1;  // runs; -1 endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  Easing::EaseParams easeParams{};
  RotateMode rotateMode = RotateMode::Fast;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  bool rotationIsQuaternion = false;

  // ---- target
  const Object* targetKey = nullptr;
  std::shared_ptr<LifeToken> targetLife;  // set when the target is an engine object
  Transform* transform = nullptr;
  std::string id;

  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Vector2()> getVector2;
  std::function<void(Vector2)> setVector2;
  std::function<Vector3()> getVector3;
  std::function<void(Vector3)> setVector3;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;

  // ---- values (up to four floats; a rotation keeps a quaternion or Euler angles)
  float param[4] = {0, 0, 0, 0};
  float from[4] = {0, 0, 0, 0};
  float to[4] = {0, 0, 0, 0};
  bool captured = false;  // start and end are known (after startup or From)
  Vector3 incrementAxis{0, 0, 1};
  float incrementAngle = 0;

  // shakes and punches: offsets from the base value at evenly spaced points of the run
  Vector3 strength{};
  int vibrato = 10;
  float randomness = 90;
  float elasticity = 1;
  bool fadeOut = true;
  Vector3 baseVector{};
  Quaternion baseRotation{};
  std::vector<Vector3> points;

  // sequences
  std::vector<Item> items;
  std::vector<std::function<void()>> callbacks;
  float lastStart = 0;
  float lastLocal = 0;

  // ---- playback
  double elapsed = 0;  // top level: time since creation or restart, delay included
  double at = -1;      // time of the last step (a sequence skips children that did not move)
  int loop = 0;        // index of the current run
  bool paused = false;
  bool started = false;  // past the delay at least once, start values captured
  bool complete = false;
  bool fresh = true;  // a run has just begun (a sequence fires callbacks at its edge)

  // ---- callbacks
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  bool Alive() const { return state == CoreState::Alive; }
  bool TargetAlive() const { return !targetLife || targetLife->object != nullptr; }
  bool IsPlaying() const;
  // Delay plus every run; infinity when endless.
  double FullDuration() const;

  // Moves to time t (delay included), raising the callbacks on the way.
  void Goto(double t);
  // Back to the start of the first run without callbacks.
  void Rewind();
  // Starts from `param` (or the current value plus `param`) and ends at the current value,
  // which is applied at once. Only before the tween has started.
  void SetFrom(bool relativeFrom);
  // Resets every field for reuse, keeping buffer capacity.
  void Clear();

 private:
  bool Startup();
  void Capture();
  void BuildPoints();
  void ApplyAt(int run, float pos);
  void ApplyValue(float eased, int run);
  void ApplySequence(float local, bool backwardRun);
  void BeginRun();
};

}  // namespace Engine::detail
