#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// Transforms easing to a pose: position, rotation and scale at once, each part over its
// own length, the whole run eased in and out and every part eased again as a tween of
// its own is (the curve of a sequence of three joined tweens, worked out with the same
// arithmetic, so a stone lands exactly where and as it always did). One engine tween
// per owner drives all of them from the tween pass: a few dozen stones cost one loop of
// plain arithmetic a frame instead of a sequence and three tweens each.
class PoseEasings {
 public:
  struct Goal {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Vector3 scale;
    float moveSeconds = 0;
    float rotateSeconds = 0;
    float scaleSeconds = 0;
    // Position and rotation relative to the parent (else in world space).
    bool local = true;
  };

  PoseEasings();
  ~PoseEasings();
  PoseEasings(const PoseEasings&) = delete;
  PoseEasings& operator=(const PoseEasings&) = delete;

  // Eases `t` from its pose at the next tween pass to `goal`; an easing of `t` already
  // running here is replaced.
  void Start(Engine::Transform* t, const Goal& goal);
  // Stops the easing of `t` where it is; false when there is none.
  bool Stop(const Engine::Transform* t);
  void StopAll();
  int Count() const;
  bool IsEasing(const Engine::Transform* t) const;

  // Stops every easing of `t`, whoever runs it: what killing the tweens on a transform
  // did for the tweens that moved it.
  static int StopEverywhere(const Engine::Transform* t);

 private:
  struct Part {
    float length = 0;
    double at = -1;  // time of the last step; a step to the same time writes nothing
    bool started = false;
  };
  struct Entry {
    Engine::Transform* transform = nullptr;
    std::shared_ptr<Engine::LifeToken> life;
    Goal goal;
    Engine::Ease partEase = Engine::Ease::OutQuad;
    float duration = 0;  // the longest part
    bool uniform = false;  // all parts as long as each other
    double elapsed = 0;
    bool started = false;
    Part parts[3];
    Engine::Vector3 fromPosition, fromScale;
    Engine::Quaternion fromRotation;
  };
  struct State {
    std::vector<Entry> entries;
    Engine::Tween driver;
    bool advancing = false;  // a stop meanwhile marks its entry, the pass drops it
  };
  // One tween pass: advances every easing by the frame's scaled time.
  static void Advance(State& state);
  // False when the easing is over (or its transform gone): it leaves the list.
  static bool Step(Entry& e, float dt);

  std::shared_ptr<State> _state;
};

}  // namespace Korvo::Blockhaul
