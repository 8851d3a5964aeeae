#pragma once
#include "game/world/obstacles/Obstacle.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Collider;
}

namespace Korvo::Tweener {
class PositionTweener;
}

namespace Korvo::Blockhaul {

class Trigger;

// A ramp that springs up in front of the truck: a trigger 15 units before the obstacle,
// on the road's centre line, raises the ramp at a random side offset and slides it in;
// the ramp's own trigger then switches off once the truck has met it. No level layout
// places one; it stays available to templates.
class RampObstacle : public Obstacle {
 public:
  static constexpr float kTriggerLead = 15.0f;
  static constexpr float kRampOffsetRange = 1.8f;

  Trigger* Ramp() const { return _ramp.Get(); }
  Trigger* Approach() const { return _trigger.Get(); }
  Tweener::PositionTweener* RampTweener() const { return _tweener.Get(); }
  void SetParts(Trigger* ramp, Trigger* approach, Tweener::PositionTweener* tweener);

  void OnInitialized(Track* track) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnApproachEntered(Trigger* trigger, Engine::Collider* other);
  void OnRampEntered(Trigger* trigger, Engine::Collider* other);

  Engine::Ref<Trigger> _ramp;
  Engine::Ref<Trigger> _trigger;
  Engine::Ref<Tweener::PositionTweener> _tweener;
  Engine::Vector3 _rampInitialPosition;
};

}  // namespace Korvo::Blockhaul
