/*
 * Drives a reward's rays with a looping scale tween and a rotation computed each frame.
 */
#include "game/screens/widgets/StarBurst.h"

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Blockhaul {

void StarBurst::Play() {
  if (_isPlaying) return;
  _isPlaying = true;
  Engine::Transform* t = GetTransform();
  t->SetLocalScale({0.6f, 0.6f, 0.6f});
  // Stop leaves the old pulse running, so Play must end it before starting another.
  _pulse.Kill();
  _pulse = Engine::Tweens::Scale(t, 1.0f, kPulseSeconds).SetLoops(-1, Engine::LoopType::Yoyo);
}

void StarBurst::Update() {
  if (!_isPlaying) return;
  // The angle comes from the game clock, not from the moment of Play: at 12 s it is -60 degrees.
  const float angle = kDegreesPerSecond * static_cast<float>(Engine::Time::GameTime());
  GetTransform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, angle));
}

void StarBurst::OnDestroy() {
  _pulse.Kill();
  UIBaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
