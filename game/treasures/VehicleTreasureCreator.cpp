/*
 * Shows the current vehicle as a display model and hands it to the player when claimed.
 * CreateObject looks up the item for the current id, so Initialize has to come first; it hangs the
 * model on a rotating stand that later calls reuse. Destruct removes both, and a later
 * CreateObject builds them again under the same parent.
 */
#include "game/treasures/VehicleTreasureCreator.h"

#include <optional>
#include <string>

#include "framework/extensions/EnumExtension.h"
#include "game/data/PlayerData.h"
#include "game/rewards/VehiclesDataManager.h"
#include "game/shared/VehicleType.h"
#include "game/trackitems/pickups/Rotator.h"
#include "game/truck/VehicleModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

void VehicleTreasureCreator::Awake() {
  TreasureCreator::Awake();
  // A catalogue set before Awake is kept.
  if (!Data()) SetData(VehiclesDataManager::Instance().Data());
}

Engine::GameObject* VehicleTreasureCreator::CreateModel(const std::string& id) {
  // The id leads to the mesh in steps: enum value, the type attached to it, the mesh under that
  // type's name. The object is created only after all of them succeed, so a failure leaves nothing
  // to clean up.
  const std::optional<VehicleType> type = Extensions::EnumExtension::TryParse<VehicleType>(id);
  if (!type) return nullptr;
  const auto* attribute = Extensions::EnumExtension::GetCustomAttribute<Attributes::CustomTypeAttribute>(*type);
  if (!attribute) return nullptr;
  std::shared_ptr<Engine::Mesh> mesh = VehicleModels::MeshOf(attribute->Type.Name());
  if (!mesh) return nullptr;
  Engine::GameObject* go = Engine::GameObject::Create(id);
  go->AddComponent<Engine::MeshRenderer>(mesh, VehicleModels::SharedMaterial());
  return go;
}

Engine::Transform* VehicleTreasureCreator::CreateObject(Engine::Transform* parent) {
  // Only the first call's parent counts; later calls ignore their argument, even after Destruct,
  // which leaves this flag set.
  if (!_hasParent) {
    _hasParent = true;
    _parent = parent;
  }
  ItemData* item = GetCurrentItemData();
  // Leaving here keeps a model that is already shown.
  if (!item) return nullptr;
  Engine::Transform* display = _parent.Get();
  if (display) display->SetLocalRotation(Engine::Quaternion::Identity());
  if (!_rotator) {
    Engine::GameObject* stand = Engine::GameObject::Create("TreasureStand");
    stand->GetTransform()->SetParent(display, false);
    stand->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    stand->AddComponent<Rotator>()->SetSpeed(kStandSpeed);
    _rotator = stand;
  }
  // The old model goes before the new one is made, so the stand never carries two.
  if (Engine::GameObject* shown = _vehicle.Get()) Engine::Object::Destroy(shown);
  _vehicle.Reset();
  Engine::GameObject* vehicle = CreateModel(item->ID());
  Engine::Transform* stand = _rotator->GetTransform();
  stand->SetLocalPosition({kStandX, kStandY, kStandZ});
  // Without a model the stand remains, empty and in place.
  if (!vehicle) return nullptr;
  vehicle->GetTransform()->SetParent(stand, false);
  vehicle->GetTransform()->SetLocalPosition({0, 0, 0});
  vehicle->GetTransform()->SetLocalScale({1, 1, 1});
  _vehicle = vehicle;
  return vehicle->GetTransform();
}

void VehicleTreasureCreator::Claim() {
  if (!CurrentID().empty()) PlayerData::Customization().ClaimVehicle(CurrentID());
}

void VehicleTreasureCreator::Destruct() {
  if (Engine::Transform* display = _parent.Get()) display->SetLocalRotation(Engine::Quaternion::Identity());
  // The vehicle hangs under the stand, so only the stand is destroyed and both references are
  // cleared.
  if (Engine::GameObject* stand = _rotator.Get()) Engine::Object::Destroy(stand);
  _rotator.Reset();
  _vehicle.Reset();
}

void VehicleTreasureCreator::OnDestroy() {
  Destruct();
  TreasureCreator::OnDestroy();
}

}  // namespace Korvo::Blockhaul
