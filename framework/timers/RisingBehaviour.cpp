/*
 * After the base count-down update, a still playing object moves along its own up axis by speed
 * times the chosen frame time.
 */
#include "framework/timers/RisingBehaviour.h"

#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void RisingBehaviour::Update() {
  CountdownBehaviour::Update();
  if (!_isPlaying) return;
  float dt = _ignoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
  GetTransform()->Translate(Engine::Vector3::Up() * (_speed * dt), Engine::Space::Self);
}

}  // namespace Korvo::Blockhaul
