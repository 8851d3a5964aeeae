/*
 * Keeps the carried stones as a stack whose index is also the grid cell, so taking from the back
 * leaves the other stones in their cells. Add seats a stone: out of the incoming list, onto the
 * stack, out of the physics, under this transform and easing into its cell. Drop reverses this for
 * the top stones and hands them to _thrown, which Update watches until they are gone or far
 * behind. Cancel and Drop each take a record out of the stone inventory; Pop and Release leave the
 * records alone.
 */
#include "game/truck/VehicleContainer.h"

#include <algorithm>

#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/level/RandomGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvo::Blockhaul {

namespace {
// A seated stone rides on the bed as part of the truck: nothing on the road reacts to it
// and it pushes nothing, so it leaves the physics while it is carried (hundreds of
// carried stones would otherwise be re-placed in the broad phase and checked for
// overlaps every step) and comes back when it leaves the grid.
void SetInPhysics(IVehicleContainerItem* item, bool value) {
  if (Engine::Rigidbody* body = item->GetRigidbody()) body->SetEnabled(value);
  if (Engine::Collider* collider = item->GetCollider()) collider->SetEnabled(value);
}

// One grid coordinate in single precision: the cell pitch is (ITEM_SCALE + 0.1) / 5.
float Coordinate(int n) {
  const float pitch = VehicleContainer::ITEM_SCALE + 0.1f;  // 0.70000005f
  const float scaled = static_cast<float>(n) * pitch;
  return scaled / 5.0f;
}
}  // namespace

void VehicleContainer::Awake() {
  BaseBehaviour::Awake();
  if (InventorySystem* system = InventorySystem::Instance()) _inventory = system->Get<StoneInventory>();
}

void VehicleContainer::Update() {
  BaseBehaviour::Update();
  if (_thrown.empty()) return;
  Engine::Transform* self = GetTransform();
  const Engine::Vector3 position = self->Position(), forward = self->Forward();
  // The item pointer is raw, so it is used only after the Ref has shown that its object still
  // exists.
  std::erase_if(_thrown, [&](const Thrown& t) {
    Engine::GameObject* go = t.object.Get();
    // Gone, or taken back by its factory (inactive; handed out again, it is no longer
    // the thrown stone, which EndSuicide checks).
    if (!go || go->IsDestroyPending() || !go->ActiveSelf()) return true;
    // The dot product is the distance along the truck's heading, negative behind it. A stone 10
    // units behind gives -10 and stays; at 16 behind it gives -16 and is ended. Distance to the
    // side does not count.
    if (Engine::Vector3::Dot(go->GetTransform()->Position() - position, forward) > -OUT_OF_SIGHT) return false;
    t.item->EndSuicide();
    return true;
  });
}

void VehicleContainer::OnDestroy() {
  RemoveSequences();
  Release();
  BaseBehaviour::OnDestroy();
}

Engine::Vector3 VehicleContainer::CellPosition(int index, int x, int z) {
  // A size below 1 would divide by zero further down.
  x = std::max(x, 1);
  z = std::max(z, 1);
  // For index 21 on a 4 by 4 grid: column 21 - 4 * 5 = 1, row 5 % 4 = 1, layer 21 / 16 = 1. With a
  // pitch of 0.14 that is (0.14, 0.14, -0.14).
  const int column = index - x * (index / x);
  const int row = (index / x) % z;
  const int layer = index / (x * z);
  return {Coordinate(column), Coordinate(layer), -Coordinate(row)};
}

Engine::Vector3 VehicleContainer::GetNextLocalPosition() const {
  return CellPosition(static_cast<int>(_items.size()) - 1, _x, _z);
}

void VehicleContainer::Expect(IVehicleContainerItem* item) {
  if (!item || std::find(_incoming.begin(), _incoming.end(), item) != _incoming.end()) return;
  // A stone already seated must not count as incoming too.
  if (std::find(_items.begin(), _items.end(), item) != _items.end()) return;
  _incoming.push_back(item);
}

void VehicleContainer::Cancel(IVehicleContainerItem* item) {
  auto it = std::find(_incoming.begin(), _incoming.end(), item);
  if (it == _incoming.end()) return;
  _incoming.erase(it);
  if (StoneInventory* stones = _inventory.Get()) stones->Dequeue();
}

void VehicleContainer::Release() {
  _incoming.clear();
}

void VehicleContainer::Add(IVehicleContainerItem* item, float duration) {
  if (!item) return;
  // Done before the duplicate check, so a stone already seated still leaves the incoming list.
  std::erase(_incoming, item);
  if (std::find(_items.begin(), _items.end(), item) != _items.end()) return;
  _items.push_back(item);
  if (Engine::Rigidbody* body = item->GetRigidbody()) {
    // Motion left from before the pickup must not stay in the body while it is carried.
    body->SetVelocity(Engine::Vector3::Zero());
    body->SetAngularVelocity(Engine::Vector3::Zero());
    body->SetIsKinematic(true);
  }
  SetInPhysics(item, false);
  // Parented before Move, whose goal is in this transform's local space.
  if (Engine::Transform* t = item->GetItemTransform()) t->SetParent(GetTransform(), true);
  Move(item, duration);
}

void VehicleContainer::Move(IVehicleContainerItem* item, float duration) {
  Engine::Transform* t = item ? item->GetItemTransform() : nullptr;
  if (!t) return;
  PoseEasings::Goal goal;
  // The goal is the cell of the item added last, whichever item is passed in, so Move belongs
  // right after the push in Add.
  goal.position = GetNextLocalPosition();
  goal.rotation = Engine::Quaternion::Identity();
  goal.scale = {ITEM_SCALE, ITEM_SCALE, ITEM_SCALE};
  goal.moveSeconds = goal.rotateSeconds = goal.scaleSeconds = duration;
  goal.local = true;
  _placements.Start(t, goal);
}

void VehicleContainer::RemoveSequences() { _placements.StopAll(); }

void VehicleContainer::RemoveSequence(IVehicleContainerItem* item) {
  if (Engine::Transform* t = item ? item->GetItemTransform() : nullptr) _placements.Stop(t);
}

IVehicleContainerItem* VehicleContainer::Pop() {
  if (_items.empty()) return nullptr;
  IVehicleContainerItem* item = _items.back();
  _items.pop_back();
  // The stone's parent and inventory record are left to the caller, unlike in Drop.
  RemoveSequence(item);
  return item;
}

void VehicleContainer::Drop(int count) {
  // A count above the load empties the grid and stops.
  for (int i = 0; i < count && !_items.empty(); ++i) {
    IVehicleContainerItem* item = _items.back();
    _items.pop_back();
    RemoveSequence(item);
    Engine::Transform* t = item->GetItemTransform();
    if (t) t->SetParent(nullptr, true);
    // The body must be enabled and no longer kinematic before the impulses below, or they would
    // not move it.
    SetInPhysics(item, true);
    Engine::Rigidbody* body = item->GetRigidbody();
    if (body) body->SetIsKinematic(false);

    const float pitch = RandomGenerator::Next(-10.0f, -20.0f, RandomGenerator::GetSeed() + 1);
    const float yaw = RandomGenerator::Next(-10.0f, 10.0f, RandomGenerator::GetSeed() + 2);
    const float roll = RandomGenerator::Next(-10.0f, 10.0f, RandomGenerator::GetSeed() + 3);
    const Engine::Vector3 direction = Engine::Quaternion::Euler(pitch, yaw, roll) * GetTransform()->Forward();
    const Engine::Vector3 v = direction * 5.0f;
    if (body) {
      body->AddForce(v, Engine::ForceMode::Impulse);
      body->AddTorque(v, Engine::ForceMode::Impulse);
    }
    item->StartSuicide();
    // Without a transform there is no object for Update to watch.
    if (t) _thrown.push_back({Engine::Ref<Engine::GameObject>(t->GetGameObject()), item});
    if (StoneInventory* stones = _inventory.Get()) stones->Dequeue();
  }
}

}  // namespace Korvo::Blockhaul
