/*
 * Turns a vehicle id into a truck in the scene: the id is parsed to an enum member, the member's
 * attribute gives a class name, and that name selects the template to instantiate. The new
 * vehicle's movement controller then receives the road and follower, which are kept here and
 * shared by successive vehicles. Selection by the player's record goes through SelectedID first,
 * so an id the catalogue lacks is replaced before creation starts.
 */
#include "game/core/VehicleFactory.h"

#include "framework/extensions/EnumExtension.h"
#include "game/data/PlayerData.h"
#include "game/rewards/VehiclesDataManager.h"
#include "game/shared/StartupLog.h"
#include "game/truck/MovementController.h"
#include "game/truck/Vehicle.h"
#include "game/shared/VehicleType.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplineFollower.h"

namespace Korvo::Blockhaul {

void VehicleFactory::Awake() {
  SingletonBehaviour<VehicleFactory>::Awake();
  StartupLog::Report(*this, "VehicleFactory");
}

std::string VehicleFactory::SelectedID() const {
  const std::optional<std::string>& selected = PlayerData::Customization().SelectedVehicleID();
  VehiclesDataManager& catalogue = VehiclesDataManager::Instance();
  if (selected && catalogue.GetItem(std::string_view(*selected))) return *selected;
  // A saved id from another version of the catalogue, or an edited save: the player still
  // gets a truck, the first one they own, and the record keeps what it says.
  const VehicleItemData* first = catalogue.FirstEnabled();
  const std::string fallback = first ? first->ID() : std::string(kDefaultVehicleID);
  Engine::Log::Warning("VehicleFactory: the selected vehicle " + (selected ? "\"" + *selected + "\"" : std::string("(none)")) +
                       " is not in the vehicle catalogue; driving \"" + fallback + "\" instead");
  return fallback;
}

IVehicle* VehicleFactory::CreateBySelectedID(Engine::Transform* parent) { return Create(SelectedID(), parent); }

void VehicleFactory::ResolveRoad() {
  // Looked up only while no road is held, so one given through SetSpline wins over the track
  // manager's.
  if (!_spline)
    if (auto* tracks = Engine::FindObjectOfType<TrackManager>()) _spline = tracks->Spline();
  if (!_controller) {
    auto* go = Engine::GameObject::Create("VehicleFollower");
    go->GetTransform()->SetParent(GetTransform(), false);
    _controller = go->AddComponent<Engine::SplineFollower>();
  }
  // Compared on each call, so a road replaced between two vehicles reaches the existing follower,
  // while an unchanged one is not set again.
  if (Engine::SplineFollower* f = _controller.Get())
    if (f->GetSpline() != _spline.Get()) f->SetSpline(_spline.Get());
}

Vehicle* VehicleFactory::Create(const std::string& id, Engine::Transform* parent) {
  // Recorded before the id is checked, so VehicleID() gives the last id requested even when the
  // result is null.
  _vehicleID = id;
  const std::optional<VehicleType> type = Extensions::EnumExtension::TryParse<VehicleType>(id);
  if (!type) return nullptr;
  const auto* attribute = Extensions::EnumExtension::GetCustomAttribute<Attributes::CustomTypeAttribute>(*type);
  if (!attribute) return nullptr;
  const std::string className(attribute->Type.Name());
  Engine::GameObject* go = Engine::Resources::Instantiate(className);
  if (!go) return nullptr;
  auto* vehicle = go->GetComponent<Vehicle>();
  if (!vehicle) {
    // The template was already instantiated at this point; without this the object would stay in
    // the scene with no caller holding it.
    Engine::Object::Destroy(go);
    return nullptr;
  }
  go->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, -150.0f, 0.0f));
  if (parent) go->GetTransform()->SetParent(parent, true);
  ResolveRoad();
  // A vehicle without a movement controller is still returned, just not attached to the road.
  if (MovementController* movement = vehicle->GetMovementController()) {
    movement->SetSpline(_spline.Get());
    movement->SetController(_controller.Get());
  }
  return vehicle;
}

}  // namespace Korvo::Blockhaul
