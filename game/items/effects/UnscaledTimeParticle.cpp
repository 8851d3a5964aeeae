/*
 * Adds unscaled simulation steps to the object's particle system in frames where the time scale is
 * below 1; without a particle system it does nothing.
 */
#include "game/items/effects/UnscaledTimeParticle.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

namespace Korvo {

void UnscaledTimeParticle::Awake() {
  BaseBehaviour::Awake();
  _ps = GetComponent<Engine::ParticleSystem>();
}

void UnscaledTimeParticle::Update() {
  BaseBehaviour::Update();
  if (Engine::Time::TimeScale() >= 1.0f) return;
  if (Engine::ParticleSystem* ps = _ps.Get()) ps->Simulate(Engine::Time::UnscaledDeltaTime(), true, false);
}

}  // namespace Korvo
