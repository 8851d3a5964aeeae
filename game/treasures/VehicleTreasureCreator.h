#pragma once
#include "game/treasures/TreasureCreator.h"
#include "platform/core/Ref.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Korvo::Blockhaul {

// The vehicle treasure: its model on a slowly turning stand under the display parent,
// and, when claimed, the vehicle selected and owned.
class VehicleTreasureCreator : public TreasureCreator {
 public:
  // Where the stand sits under the display parent.
  static constexpr float kStandX = 0.38391495f, kStandY = -0.12894058f, kStandZ = 1.0547981f;
  // Degrees per second the stand turns.
  static constexpr float kStandSpeed = 45.0f;

  Engine::Transform* CreateObject(Engine::Transform* parent) override;
  // Selects and owns the current vehicle (no announcement: the next level builds it).
  void Claim() override;
  void Lost() override {}
  void Destruct() override;

  Engine::GameObject* ShownVehicle() const { return _vehicle.Get(); }
  Engine::GameObject* Stand() const { return _rotator.Get(); }

  // A display model of the vehicle with that id: its body mesh alone, without the
  // driving behaviours. Null for an unknown id.
  static Engine::GameObject* CreateModel(const std::string& id);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::GameObject> _vehicle;
  Engine::Ref<Engine::GameObject> _rotator;
  Engine::Ref<Engine::Transform> _parent;
  bool _hasParent = false;
};

}  // namespace Korvo::Blockhaul
