/*
 * Runs the ramp through one cycle per enable: hidden and armed, raised by the approach trigger,
 * then spent when its own trigger is entered. Awake subscribes to both triggers and remembers the
 * ramp's rest position, OnEnable rewinds to it, and OnInitialized moves the approach trigger once
 * the obstacle stands on the road.
 */
#include "game/world/obstacles/RampObstacle.h"

#include "framework/tweener/PositionTweener.h"
#include "game/world/obstacles/Trigger.h"
#include "game/level/RandomGenerator.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

// Has to come before Awake, which subscribes only to the parts it finds then.
void RampObstacle::SetParts(Trigger* ramp, Trigger* approach, Tweener::PositionTweener* tweener) {
  _ramp = ramp;
  _trigger = approach;
  _tweener = tweener;
}

void RampObstacle::Awake() {
  Obstacle::Awake();
  if (Trigger* ramp = _ramp.Get()) {
    _rampInitialPosition = ramp->GetTransform()->LocalPosition();
    ramp->Enter.Add(this, &RampObstacle::OnRampEntered);
  }
  if (Trigger* approach = _trigger.Get()) approach->Enter.Add(this, &RampObstacle::OnApproachEntered);
}

void RampObstacle::OnEnable() {
  Obstacle::OnEnable();
  if (Trigger* ramp = _ramp.Get()) {
    // A reused obstacle may still have its ramp slid in and its triggers spent, so all of that is
    // undone here.
    ramp->GetTransform()->SetLocalPosition(_rampInitialPosition);
    ramp->SetEnabled(true);
    ramp->GetGameObject()->SetActive(false);
  }
  if (Trigger* approach = _trigger.Get()) approach->SetEnabled(true);
}

// Unsubscribes so that neither trigger can call into a destroyed obstacle.
void RampObstacle::OnDestroy() {
  if (Trigger* ramp = _ramp.Get()) ramp->Enter.Remove(this, &RampObstacle::OnRampEntered);
  if (Trigger* approach = _trigger.Get()) approach->Enter.Remove(this, &RampObstacle::OnApproachEntered);
  Obstacle::OnDestroy();
}

void RampObstacle::OnInitialized(Track* track) {
  Trigger* approach = _trigger.Get();
  Engine::Spline* spline = track ? track->Spline() : nullptr;
  if (!approach || !spline || !spline->IsBuilt()) return;
  // The obstacle's distance is recovered from its position: one standing at 100 gets its approach
  // trigger at 85. Without a built spline the trigger stays where the template put it.
  const Engine::SplineSample nearest = spline->Project(GetTransform()->Position());
  const double distance = nearest.distance;
  const PositionAndRotation pose =
      SplineTransformUtil::GetPositionAndRotation(*spline, 0.0f, static_cast<float>(distance) - kTriggerLead);
  approach->GetTransform()->SetPositionAndRotation(pose.position, pose.rotation);
}

void RampObstacle::OnApproachEntered(Trigger* trigger, Engine::Collider* other) {
  (void)other;
  // Switched off first, so a second collider cannot raise the ramp again.
  trigger->SetEnabled(false);
  Trigger* ramp = _ramp.Get();
  if (!ramp) return;
  Engine::Transform* rampTransform = ramp->GetTransform();
  if (rampTransform->ChildCount() > 0) {
    // The offset goes on the child, leaving the ramp's own position to OnEnable. A draw of 1.2
    // puts the child 1.2 to the left, and -1.2 puts it to the right.
    const float r = RandomGenerator::Next(-kRampOffsetRange, kRampOffsetRange);
    rampTransform->GetChild(0)->SetLocalPosition(Engine::Vector3::Left() * r);
  }
  ramp->GetGameObject()->SetActive(true);
  if (Tweener::PositionTweener* tweener = _tweener.Get()) tweener->Play();
}

void RampObstacle::OnRampEntered(Trigger* trigger, Engine::Collider* other) {
  (void)other;
  trigger->SetEnabled(false);
}

}  // namespace Korvo::Blockhaul
