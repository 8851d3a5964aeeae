#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/level/ILevelItemManagers.h"
#include "game/items/effects/Confetti.h"
#include "game/level/IBuildingColors.h"
#include "game/shared/PoseEasings.h"
#include "game/world/BuildingsData.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Korvo::Blockhaul {

class StoneInventory;
class Track;

// One cell of a building site: where a stone settles. It has no behaviour of its own.
class BuildingEmptyItem : public BaseBehaviour {
 public:
  static constexpr const char* kTemplateName = "BuildingEmptyItem";
  // A faint tile the size of a cell, which the settled stone hides, so the player sees the
  // outline of the building before it is assembled.
  static void RegisterTemplate();
};

// The building site at the end of every level: the outline of the current pixel-art
// building, which the stones the truck brings to the finish assemble cell by cell from the
// bottom up. It also frames the finish's camera around the building and gives the road's
// stones the building's colours.
class BuildingsManager : public BaseBehaviour, public IBuildingsManager, public IBuildingColors {
 public:
  // The width of a building over the camera distance that shows it whole, for a screen of
  // aspect 1; divided by the real aspect it gives the distance a narrower screen needs.
  static constexpr float ASPECT = 0.46182266f;
  static constexpr float kMinCameraDistance = 30.0f;
  // How far past the start of the finish stretch the building stands.
  static constexpr float kSiteDistance = 20.0f;
  // A stone crosses this many units a second on its way to its cell.
  static constexpr float kFlightSpeed = 60.0f;
  static constexpr float kStoneScale = 5.0f;
  static constexpr float kScaleDuration = 0.3f;
  // The pause after the first stone of each new row is launched.
  static constexpr float kRowInterval = 0.1f;
  static constexpr float kConfettiDelay = 0.9f;
  static constexpr float kPitchStep = 0.05f;

  struct EmptyItemData {
    Engine::Ref<Engine::GameObject> item;
    std::string hex;
    int32_t row = 0;
  };
  struct ConfettiData {
    ConfettiType type = ConfettiType::Star;
    Engine::Ref<Engine::Transform> transform;
  };

  // Scene values: the cell template, the stone factory and where confetti plays (when left
  // empty, three bursts around the building are laid out with the markers).
  void SetPrefab(Engine::Template prefab) { _prefab = std::move(prefab); }
  void SetPickupManager(IStonePickupManager* manager) { _pickupManager = manager; }
  void SetConfettiDatas(std::vector<ConfettiData> datas) { _confettiDatas = std::move(datas); }

  // Stands the site 20 units past the start of the finish, frames the finish's camera
  // around it and lays out the current building's cells.
  void Initialize(Track* track) override;
  Engine::Routine Build(std::shared_ptr<IStoneStack> items, std::function<void()> callback) override;
  // Removes the cells and the delivered stones and puts the site back at the origin.
  void Clear() override;
  // The current building's colours.
  std::vector<std::string> GetBuildingColors() override;

  // --- what the site shows ---
  // The building laid out, if any.
  const BuildingData* Building() const { return _building ? &*_building : nullptr; }
  // Bottom-right cell first, top-left last: the order the stones fill them.
  const std::vector<EmptyItemData>& Items() const { return _items; }
  int Cells() const { return static_cast<int>(_items.size()); }
  // Cells that have received a stone in this attempt.
  int CellsFilled() const { return _filled; }
  // Every cell received a stone in this attempt.
  bool IsCompleted() const { return _completed; }
  int RunningFlights() const { return _flights.Count(); }
  // The stones delivered to the building, in the order they left the truck.
  std::vector<Engine::Component*> Stones() const {
    std::vector<Engine::Component*> out;
    for (const auto& stone : _stones)
      if (Engine::Component* c = stone.Get()) out.push_back(c);
    return out;
  }
  Engine::Transform* Target1() const { return _target1.Get(); }
  Engine::Transform* Target2() const { return _target2.Get(); }
  Engine::Transform* Target3() const { return _target3.Get(); }

  // How far back the finish's camera stands from a building `columns` cells wide on a
  // screen of `aspect` (width over height).
  static float CameraDistance(int32_t columns, float aspect);
  // Lays out the cells of `building` under `parent` from `prefab`, bottom-right first.
  static std::vector<EmptyItemData> CreateItems(const BuildingData& building, Engine::Transform* parent,
                                                const Engine::Template& prefab);

  // The site the game scene uses, making its stones through `stones`.
  static BuildingsManager* CreateDefault(IStonePickupManager* stones);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FrameCamera(int32_t columns, int32_t rows);
  void Launch(Engine::Transform* stone, const Engine::Transform* cell);
  void PlayConfetti();
  void StopFlights();
  void RemoveItems();
  Engine::Transform* Target(Engine::Ref<Engine::Transform>& slot, const char* name);

  // The stones flying from the truck to their cells, all in one pass a frame.
  PoseEasings _flights;
  int _filled = 0;
  // Counts layouts and clears, so an assembly knows when its site has changed under it.
  uint64_t _layout = 0;
  Engine::RoutineHandle _confetti;
  Engine::Template _prefab{BuildingEmptyItem::kTemplateName};
  Engine::Ref<Engine::Transform> _target1;
  Engine::Ref<Engine::Transform> _target2;
  Engine::Ref<Engine::Transform> _target3;
  std::vector<ConfettiData> _confettiDatas;
  // The bursts this site laid out itself, when the scene gave none.
  std::vector<Engine::Ref<Engine::GameObject>> _ownConfetti;
  Engine::Ref<IStonePickupManager> _pickupManager;
  std::vector<EmptyItemData> _items;
  std::vector<Engine::Ref<Engine::Component>> _stones;
  Engine::Ref<StoneInventory> _inventory;
  std::optional<BuildingData> _building;
  bool _completed = false;
};

// A preview of any building of the catalogue, for looking at the art: shows building `id`
// (building 1 when there is no such building) and follows changes of `id`.
class BuildingsManagerGenerator : public BaseBehaviour {
 public:
  int32_t id = 1;

  void SetPrefab(Engine::Template prefab) { _prefab = std::move(prefab); }
  int32_t ShownID() const { return _id; }
  const std::vector<Engine::Ref<Engine::Transform>>& Items() const { return _items; }

 protected:
  void Update() override;

 private:
  std::vector<Engine::Ref<Engine::Transform>> _items;
  Engine::Template _prefab{BuildingEmptyItem::kTemplateName};
  int32_t _id = 0;
};

}  // namespace Korvo::Blockhaul
