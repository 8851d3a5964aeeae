/*
 * Starts a watcher with each enable and stops it with each disable, so every use of a pooled
 * effect is timed afresh; the item goes back through Destruct once its particles are dead.
 */
#include "game/items/effects/ParticlePooledItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace Korvo::Blockhaul {

void ParticlePooledItem::OnEnable() {
  PooledItem::OnEnable();
  StopCoroutine(_routine);
  _routine = StartCoroutine(ReturnWhenDead());
}

void ParticlePooledItem::OnDisable() {
  StopCoroutine(_routine);
  PooledItem::OnDisable();
}

Engine::Routine ParticlePooledItem::ReturnWhenDead() {
  Engine::Ref<Engine::ParticleSystem> ps = GetComponent<Engine::ParticleSystem>();
  if (!ps) co_return;
  do {
    co_await Engine::Wait::Seconds(kCheckInterval);
  } while (ps && ps->IsAlive(true));
  Destruct();
}

}  // namespace Korvo::Blockhaul
