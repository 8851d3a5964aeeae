#pragma once
#include <string>

#include "framework/SingletonBehaviour.h"
#include "game/shared/IVehicle.h"
#include "platform/core/Ref.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace Korvo::Blockhaul {

class Vehicle;

// The one vehicle factory of the game scene, started just before the ordinary components
// so that it exists when the first level builds its truck. It makes the model named by an
// id from its template and hands it the road and the follower that carries it.
class VehicleFactory : public SingletonBehaviour<VehicleFactory>, public IVehicleFactory {
 public:
  static constexpr int kExecutionOrder = -1;
  // The model made when the catalogue offers none at all.
  static constexpr const char* kDefaultVehicleID = "Truck";

  const std::string& VehicleID() const override { return _vehicleID; }

  // The road and the follower every new vehicle drives on. When unset, the road is taken
  // from the scene's track manager and a follower is made on first use.
  void SetSpline(Engine::Spline* spline) { _spline = spline; }
  void SetController(Engine::SplineFollower* follower) { _controller = follower; }
  Engine::Spline* Spline() const { return _spline.Get(); }
  Engine::SplineFollower* Controller() const { return _controller.Get(); }

  // The model of `id` (a member name, any letter case, or its number), made as a child of
  // `parent`; null, making nothing, when `id` names no model.
  Vehicle* Create(const std::string& id, Engine::Transform* parent = nullptr);
  IVehicle* CreateBySelectedID(Engine::Transform* parent) override;
  // The id the player selected; one that names no vehicle of the catalogue gives, with a
  // warning, the first vehicle the player owns.
  std::string SelectedID() const;

 protected:
  void Awake() override;

 private:
  void ResolveRoad();

  std::string _vehicleID;
  Engine::Ref<Engine::Spline> _spline;
  Engine::Ref<Engine::SplineFollower> _controller;
};

}  // namespace Korvo::Blockhaul
