/*
 * Runs one watching coroutine per enabled effect, which calls Destruct when the particles are gone
 * and ends at once on an object without a particle system.
 */
#include "game/items/effects/AutoDestructParticle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace Korvo {

void AutoDestructParticle::OnEnable() {
  BaseBehaviour::OnEnable();
  StopCoroutine(_routine);
  _routine = StartCoroutine(DestructWhenDead());
}

Engine::Routine AutoDestructParticle::DestructWhenDead() {
  Engine::Ref<Engine::ParticleSystem> ps = GetComponent<Engine::ParticleSystem>();
  if (!ps) co_return;
  // Waiting before testing gives the effect at least one interval before it can be removed.
  do {
    co_await Engine::Wait::Seconds(kCheckInterval);
  } while (ps && ps->IsAlive(true));
  Destruct();
}

}  // namespace Korvo
