/*
 * Joins the truck's trigger, movement and cargo. Trigger hits are sorted by layer and handled
 * through whatever interface the other object carries, with short intervals between damages and
 * between gates. Damage taken costs a quarter of the landed stones, which the container throws
 * off. Driving calls pass straight to the movement controller. Parts are held as Refs and looked
 * up at each use, so a call whose part is unset or gone skips that part's work.
 */
#include "game/truck/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "game/level/RandomGenerator.h"
#include "game/truck/MovementController.h"
#include "game/truck/VehicleContainer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Blockhaul {

void Vehicle::Awake() {
  DamageableBehaviour::Awake();
  // OnTriggerEnter tests the layer of each collider against these three masks.
  _obstacleMask = Engine::LayerMask::GetMask({"Obstacle"});
  _pickupMask = Engine::LayerMask::GetMask({"Pickup"});
  _gateMask = Engine::LayerMask::GetMask({"Gate"});
}

void Vehicle::SetTrails(std::vector<Engine::ParticleSystem*> trails) {
  _trails.clear();
  for (Engine::ParticleSystem* p : trails) _trails.emplace_back(p);
}

Engine::Vector3 Vehicle::Up() const { return GetTransform()->Up(); }

void Vehicle::Update() {
  DamageableBehaviour::Update();
  const float dt = Engine::Time::DeltaTime();
  // The clamp must end at exactly 0, because OnTriggerEnter compares with == 0. With 0.01 s left
  // and a frame of 0.016 s the interval becomes 0, not -0.006.
  if (_healthInterval >= 0.0f) _healthInterval = std::max(_healthInterval - dt, 0.0f);
  if (_gateInterval >= 0.0f) _gateInterval = std::max(_gateInterval - dt, 0.0f);
  // The follow camera sits behind the follow target in its heading: the target keeps the
  // road's heading rather than the body's, which a steady drag turns by up to 40 degrees
  // and which would swing the road out of the frame.
  Engine::Transform* target = _followTarget.Get();
  // Without a follower, as after Destruct, the target's rotation is left alone.
  MovementController* movement = _movementController.Get();
  Engine::SplineFollower* follower = movement ? movement->Controller() : nullptr;
  if (target && follower) target->SetRotation(follower->GetTransform()->Rotation());
}

void Vehicle::OnTriggerEnter(Engine::Collider& other) {
  Engine::GameObject* go = other.GetGameObject();
  if (!go) return;
  const int layer = go->Layer();
  if (_obstacleMask.Contains(layer)) {
    // The interval guards only the truck's own health: during it the obstacle still takes its hit
    // below.
    if (auto* damaging = go->GetComponent<IDamaging>(); damaging && _healthInterval == 0.0f) {
      TakeDamage(*damaging);
      _healthInterval = HEALTH_INTERVAL;
    }
    if (auto* damageable = go->GetComponent<IDamageable>()) {
      VehicleDamaging hit;
      damageable->TakeDamage(hit);
    }
  }
  // Pickups have no interval, so stones met in quick succession are all executed.
  if (_pickupMask.Contains(layer)) {
    if (auto* pickup = go->GetComponent<IPickup>()) pickup->Execute(*this);
  }
  // The interval starts only once a gate has been executed; another gate touched within the next
  // 0.2 s is ignored.
  if (_gateMask.Contains(layer) && _gateInterval == 0.0f) {
    if (auto* gate = go->GetComponent<IGate>()) {
      gate->Execute(*this);
      _gateInterval = GATE_INTERVAL;
    }
  }
}

void Vehicle::OnDamageTaken(IDamageable* sender, IDamaging* damaging) {
  DamageableBehaviour::OnDamageTaken(sender, damaging);
  VehicleContainer* container = _container.Get();
  if (!container) return;
  // Only landed stones count here, not those still flying in. The share is rounded down: 10
  // carried give 2.5 and drop 2, while 3 give 0.75 and drop none.
  const int carried = static_cast<int>(container->Items().size());
  DropStones(static_cast<int>(std::floor(static_cast<float>(carried) * 0.25f)));
}

void Vehicle::SetAbsolutePosition(float value) {
  MovementController* m = _movementController.Get();
  if (Engine::SplineFollower* follower = m ? m->Controller() : nullptr) follower->SetDistance(value);
}

Engine::Vector3 Vehicle::GetNextItemPosition() const {
  VehicleContainer* container = _container.Get();
  if (!container) return GetTransform()->Position();
  return container->GetTransform()->TransformPoint(container->GetNextLocalPosition());
}

void Vehicle::AddItem(IStonePickup* item, float duration) {
  // The cast gives null for a stone that is not a container item, and the container's Add ignores
  // null.
  AddItem(dynamic_cast<IVehicleContainerItem*>(item), duration);
}

void Vehicle::AddItem(IVehicleContainerItem* item, float duration) {
  if (VehicleContainer* container = _container.Get()) container->Add(item, duration);
}

std::vector<IStonePickup*> Vehicle::GetItems() const {
  std::vector<IStonePickup*> items;
  if (VehicleContainer* container = _container.Get())
    // Handed out as the stack pops: the top (the stone added last) first.
    for (auto it = container->Items().rbegin(); it != container->Items().rend(); ++it) items.push_back(*it);
  return items;
}

int Vehicle::ItemCount() const {
  VehicleContainer* container = _container.Get();
  return container ? static_cast<int>(container->Items().size()) : 0;
}

void Vehicle::ExpectItem(IVehicleContainerItem* item) {
  if (VehicleContainer* container = _container.Get()) container->Expect(item);
}

void Vehicle::CancelItem(IVehicleContainerItem* item) {
  if (VehicleContainer* container = _container.Get()) container->Cancel(item);
}

int Vehicle::IncomingItems() const {
  VehicleContainer* container = _container.Get();
  return container ? container->Incoming() : 0;
}

IStonePickup* Vehicle::PopItem() {
  VehicleContainer* container = _container.Get();
  return container ? container->Pop() : nullptr;
}

void Vehicle::DropStones(int count) {
  // Zero is normal here: a hit on a truck with fewer than four stones asks for no drop.
  if (count <= 0) return;
  if (VehicleContainer* container = _container.Get()) container->Drop(count);
}

void Vehicle::Run(float smooth) {
  TrailsEnable(true);
  if (MovementController* m = _movementController.Get()) m->Run(smooth);
}

void Vehicle::Finish(float smooth) {
  if (MovementController* m = _movementController.Get()) m->Finish(smooth);
}

void Vehicle::Wait(float smooth) {
  if (MovementController* m = _movementController.Get()) m->Wait(smooth);
}

void Vehicle::Pause(bool paused) {
  if (MovementController* m = _movementController.Get()) m->Pause(paused);
}

void Vehicle::UnscaledTimeEnabled(bool value) {
  if (MovementController* m = _movementController.Get()) m->UnscaledTimeEnabled(value);
}

void Vehicle::Slide(float delta) {
  if (MovementController* m = _movementController.Get()) m->Slide(delta);
}

// Ending the hang starts the trails again, whether or not they ran before it.
void Vehicle::Hanging(bool value) {
  if (MovementController* m = _movementController.Get()) m->Hanging(value);
  TrailsEnable(!value);
}

// The event is raised even when there is no movement controller, so listeners still learn of the
// finish.
void Vehicle::Victory() {
  if (MovementController* m = _movementController.Get()) m->Victory();
  FinishedEvent.Invoke();
}

void Vehicle::TrailsEnable(bool enable) {
  for (auto& trail : _trails) {
    Engine::ParticleSystem* p = trail.Get();
    if (!p) continue;
    if (enable) p->Play();
    else p->Stop();
  }
}

void Vehicle::Shake() {
  Engine::Transform* body = _parent.Get();
  // One shake at a time: a call during a running shake is dropped, not queued.
  if (!body || _shakeTween.IsActive()) return;
  const float r = RandomGenerator::Next(_shakeRandom, 2.0f, 5.0f);
  // The callback runs later, when body or truck may be gone, so it holds Refs and checks each one.
  Engine::Ref<Engine::Transform> target(body);
  _shakeTween = Engine::Tweens::ShakeRotation(body, 0.07f, body->Forward() * r, 20, 90.0f, true);
  Engine::Ref<Vehicle> self(this);
  _shakeTween.OnComplete([target, self] {
    // Sets the body exactly straight, so no remainder of one shake is carried into the next.
    if (Engine::Transform* t = target.Get()) t->SetLocalRotation(Engine::Quaternion::Identity());
    if (Vehicle* v = self.Get()) v->_shakeTween = Engine::Tween();
  });
}

void Vehicle::Destruct() {
  // The records of the stones still flying in go with the truck's (the game mode takes
  // them all out); the stones must not take theirs out again when they go.
  if (VehicleContainer* container = _container.Get()) container->Release();
  if (MovementController* m = _movementController.Get()) {
    // The movement lives on the vehicle's own object; stopping it is enough, the base
    // destruct removes the object.
    if (Engine::SplineFollower* f = m->Controller()) f->SetSpeed(0.0f);
    m->Wait(0.0f);
  }
  // From here on the driving calls find no controller and do nothing, as does the turning of the
  // follow target in Update.
  _movementController.Reset();
  DamageableBehaviour::Destruct();
}

}  // namespace Korvo::Blockhaul
