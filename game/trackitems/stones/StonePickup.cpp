#include "game/trackitems/stones/StonePickup.h"

#include "framework/timers/CountdownBehaviour.h"
#include "game/items/InventorySystem.h"
#include "game/items/PickupCollected.h"
#include "game/level/RandomGenerator.h"
#include "game/trackitems/stones/StonePickupManager.h"
#include "game/truck/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

void StonePickup::Awake() {
  Pickup::Awake();
  _collider = GetComponent<Engine::Collider>();
  _rigidbody = GetComponent<Engine::Rigidbody>();
  _renderer = GetComponent<Engine::MeshRenderer>();
  _countdown = GetComponent<CountdownBehaviour>();
  _suicide = GetComponent<SuicideObject>();
  if (InventorySystem* system = InventorySystem::Instance()) _inventory = system->Get<StoneInventory>();
}

void StonePickup::OnExecute(Vehicle& vehicle) {
  Engine::Rigidbody* body = _rigidbody.Get();
  if (body) body->SetIsKinematic(false);
  // The knock's direction comes from the shared seed, so a replayed attempt throws the
  // stones the same way.
  const float pitch = RandomGenerator::Next(-10.0f, -20.0f, RandomGenerator::GetSeed() + 1);
  const float yaw = RandomGenerator::Next(-10.0f, 10.0f, RandomGenerator::GetSeed() + 2);
  const float roll = RandomGenerator::Next(-10.0f, 10.0f, RandomGenerator::GetSeed() + 3);
  const Engine::Vector3 v =
      (Engine::Quaternion::Euler(pitch, yaw, roll) * vehicle.GetTransform()->Forward()) * kKnockForce;
  if (body) {
    body->AddForce(v, Engine::ForceMode::Impulse);
    body->AddTorque(v, Engine::ForceMode::Impulse);
  }
  StopCoroutine(_coroutine);
  _target = &vehicle;
  vehicle.ExpectItem(this);
  _coroutine = StartCoroutine(AddToCargo(Engine::Ref<Vehicle>(&vehicle)));
  // The counters rise at once, before the stone lands on the bed; the play screen's
  // counter waits for the stone's icon, announced first.
  RaisePickupCollected(PickupCollectedEventArgs::Kind::Stone, GetTransform()->Position(), 1);
  if (StoneInventory* stones = _inventory.Get()) stones->Enqueue(StoneData{});
}

Engine::Routine StonePickup::AddToCargo(Engine::Ref<Vehicle> vehicle) {
  if (Vehicle* v = vehicle.Get()) v->Shake();
  co_await Engine::Wait::Seconds(ADD_DURATION);
  _target.Reset();
  // A truck removed meanwhile took this stone's record with it.
  if (Vehicle* v = vehicle.Get()) v->AddItem(static_cast<IVehicleContainerItem*>(this), 0.5f);
}

void StonePickup::StartSuicide() {
  if (SuicideObject* suicide = _suicide.Get()) suicide->Play();
}

void StonePickup::EndSuicide() {
  // A stone taken back and handed out again may still be listed where it was thrown;
  // only the count-down of its present life says it is still a thrown stone.
  CountdownBehaviour* countdown = _countdown.Get();
  if (countdown && !countdown->IsPlaying()) return;
  if (SuicideObject* suicide = _suicide.Get()) suicide->Finish();
}

void StonePickup::Destruct() {
  if (StonePickupManager* factory = _factory.Get(); factory && factory->Release(this)) return;
  Pickup::Destruct();
}

void StonePickup::LeavePlay() {
  StopCoroutine(_coroutine);
  _coroutine = {};
  // Gone before it landed: it is no longer on its way to the truck.
  if (Vehicle* v = _target.Get()) v->CancelItem(this);
  _target.Reset();
  if (CountdownBehaviour* countdown = _countdown.Get()) countdown->Stop();
  LeaveInstancing();
}

void StonePickup::ResetAsNew(bool inPhysics) {
  if (Engine::Rigidbody* body = _rigidbody.Get()) {
    // Kinematic again first: that also drops any force still waiting for the next step.
    body->SetIsKinematic(true);
    body->SetVelocity(Engine::Vector3::Zero());
    body->SetAngularVelocity(Engine::Vector3::Zero());
    body->WakeUp();
    body->SetEnabled(inPhysics);
  }
  if (Engine::Collider* collider = _collider.Get()) collider->SetEnabled(inPhysics);
  // Drawn by the instancing, as the template has it; Initialize switches it on otherwise.
  if (Engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetEnabled(false);
  Pickup::SetEnabled(true);
  Executed.Clear();
  Destructed.Clear();
  Ready.Clear();
  Activated.Clear();
  _placed = false;
}

void StonePickup::OnDestroy() {
  StopCoroutine(_coroutine);
  // Gone before it landed: it is no longer on its way to the truck.
  if (Vehicle* v = _target.Get()) v->CancelItem(this);
  _target.Reset();
  Pickup::OnDestroy();
}

void StoneSuicide::Destruct() {
  if (auto* stone = GetComponent<StonePickup>()) stone->Destruct();
  else SuicideObject::Destruct();
}

}  // namespace Korvo::Blockhaul
