// The self-clean-up and unscaled-time components of the particle effects.
#include "game/items/effects/AutoDestructParticle.h"
#include "game/items/effects/ParticlePooledItem.h"
#include "game/items/effects/UnscaledTimeParticle.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

namespace Korvo {

namespace {
// The reference is tested first because the effect can be destroyed during a wait, and the
// coroutines below come back to it afterwards.
bool Alive(const Engine::Ref<Engine::ParticleSystem>& ps) { return ps && ps->IsAlive(true); }
}  // namespace

void AutoDestructParticle::OnEnable() {
  BaseBehaviour::OnEnable();
  // Stops the watcher of an earlier enable, so that two of them do not end up calling Destruct on
  // the same effect.
  StopCoroutine(_routine);
  _routine = StartCoroutine(DestructWhenDead());
}

Engine::Routine AutoDestructParticle::DestructWhenDead() {
  Engine::Ref<Engine::ParticleSystem> ps = GetComponent<Engine::ParticleSystem>();
  // Without a particle system there is nothing to wait for, and the object stays until something
  // else removes it.
  if (!ps) co_return;
  do {
    co_await Engine::Wait::Seconds(kCheckInterval);
  } while (Alive(ps));
  Destruct();
}

void UnscaledTimeParticle::Awake() {
  BaseBehaviour::Awake();
  _ps = GetComponent<Engine::ParticleSystem>();
}

void UnscaledTimeParticle::Update() {
  BaseBehaviour::Update();
  // At normal speed or faster nothing is added, as the extra step would make the effect run too
  // fast.
  if (Engine::Time::TimeScale() >= 1.0f) return;
  // The unscaled frame time keeps its real length at a time scale of 0, so the effect still moves
  // during a pause.
  if (Engine::ParticleSystem* ps = _ps.Get()) ps->Simulate(Engine::Time::UnscaledDeltaTime(), true, false);
}

}  // namespace Korvo

namespace Korvo::Blockhaul {

void ParticlePooledItem::OnEnable() {
  PooledItem::OnEnable();
  StopCoroutine(_routine);
  _routine = StartCoroutine(ReturnWhenDead());
}

void ParticlePooledItem::OnDisable() {
  // The watcher must not outlive the use it was started for, or it could send back an item that is
  // already in use again.
  StopCoroutine(_routine);
  PooledItem::OnDisable();
}

Engine::Routine ParticlePooledItem::ReturnWhenDead() {
  Engine::Ref<Engine::ParticleSystem> ps = GetComponent<Engine::ParticleSystem>();
  if (!ps) co_return;
  // A particle that lives 0.8 seconds is still found at the 0.5 second check and is gone by the
  // one at 1.0, when the item goes back.
  do {
    co_await Engine::Wait::Seconds(kCheckInterval);
  } while (Alive(ps));
  Destruct();
}

}  // namespace Korvo::Blockhaul
