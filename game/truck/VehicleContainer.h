#pragma once
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/items/StoneInventory.h"
#include "game/shared/PoseEasings.h"
#include "game/truck/VehicleParts.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Korvo::Blockhaul {

// The cargo grid on the truck bed: stones fill a row across the bed, then rows toward the
// rear, then layers upward. New stones ease into their cell; a hit throws the top ones off.
class VehicleContainer : public BaseBehaviour {
 public:
  static constexpr float ITEM_SCALE = 0.6f;
  // How far behind the truck a thrown-off stone is out of the follow camera's sight (the
  // camera sits 8 units behind): it goes then instead of tumbling on unseen.
  static constexpr float OUT_OF_SIGHT = 15.0f;

  int X() const { return _x; }
  int Z() const { return _z; }
  void SetSize(int x, int z) {
    _x = x;
    _z = z;
  }

  // The carried items, bottom (first added) first; the last is the top of the stack.
  const std::vector<IVehicleContainerItem*>& Items() const { return _items; }

  void Add(IVehicleContainerItem* item, float duration = 0.5f);
  // A stone picked up by the truck and flying toward the grid: it is counted from the
  // pickup on and lands with Add.
  void Expect(IVehicleContainerItem* item);
  // A stone expected that can no longer land (destroyed in flight): its record leaves the
  // stone inventory. Nothing for a stone that is not expected.
  void Cancel(IVehicleContainerItem* item);
  // The stones expected and not landed yet.
  int Incoming() const { return static_cast<int>(_incoming.size()); }
  // The truck goes, and its stones' records with it: forgets the stones still flying in, so
  // nothing is taken out of the inventory for them a second time.
  void Release();
  void Move(IVehicleContainerItem* item, float duration = 0.5f);
  Engine::Vector3 GetNextLocalPosition() const;
  void Drop(int count);
  // Takes the top item off the grid (its placement stops where it is); none when empty.
  // It stays out of the physics, as carried: the one taker (the building) sets it in place
  // without it, and one that puts it back in play switches it on.
  IVehicleContainerItem* Pop();
  void RemoveSequences();
  int RunningSequences() const { return _placements.Count(); }

  // Local position of cell `index` for a grid of x by z cells per layer.
  static Engine::Vector3 CellPosition(int index, int x, int z);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int _x = 4;
  int _z = 4;
  std::vector<IVehicleContainerItem*> _items;
  std::vector<IVehicleContainerItem*> _incoming;
  // Stops the placement of `item` where it is (a thrown stone must not go on easing
  // toward its cell, whose local position would now be read in world space).
  void RemoveSequence(IVehicleContainerItem* item);
  // The stones easing into their cells, all in one pass a frame.
  PoseEasings _placements;
  struct Thrown {
    Engine::Ref<Engine::GameObject> object;
    IVehicleContainerItem* item;
  };
  std::vector<Thrown> _thrown;
  Engine::Ref<StoneInventory> _inventory;
};

}  // namespace Korvo::Blockhaul
