/*
 * Fetches the object's own particle system on waking and replays it on request; without one, Play
 * does nothing.
 */
#include "game/items/effects/Confetti.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Korvo {

void Confetti::Awake() {
  BaseBehaviour::Awake();
  _particle = GetComponent<Engine::ParticleSystem>();
}

void Confetti::Play() {
  if (Engine::ParticleSystem* p = _particle.Get()) p->Play();
}

}  // namespace Korvo
