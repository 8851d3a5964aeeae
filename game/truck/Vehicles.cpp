/*
 * Adds a concrete vehicle component to a host object and returns it as the base type, with one
 * free function for each model. All share one signature, so a single function pointer type can
 * hold any of them.
 */
#include "game/truck/Vehicles.h"

#include "game/shared/VehicleType.h"
#include "platform/core/GameObject.h"

namespace Korvo::Blockhaul {

// Returning the new component as Vehicle* needs the full class definitions from Vehicles.h, since
// a forward declaration would not show the inheritance.
Vehicle* AddForklift(Engine::GameObject& host) { return host.AddComponent<Forklift>(); }
Vehicle* AddFamilyVan(Engine::GameObject& host) { return host.AddComponent<FamilyVan>(); }
Vehicle* AddJeep4x4(Engine::GameObject& host) { return host.AddComponent<Jeep4x4>(); }
Vehicle* AddLimo(Engine::GameObject& host) { return host.AddComponent<Limo>(); }
Vehicle* AddSwat(Engine::GameObject& host) { return host.AddComponent<Swat>(); }
Vehicle* AddTow(Engine::GameObject& host) { return host.AddComponent<Tow>(); }
Vehicle* AddStationWagon(Engine::GameObject& host) { return host.AddComponent<StationWagon>(); }
Vehicle* AddSedan(Engine::GameObject& host) { return host.AddComponent<Sedan>(); }
Vehicle* AddOldCar(Engine::GameObject& host) { return host.AddComponent<OldCar>(); }
Vehicle* AddMail(Engine::GameObject& host) { return host.AddComponent<Mail>(); }
Vehicle* AddTruck(Engine::GameObject& host) { return host.AddComponent<Truck>(); }
Vehicle* AddRegularTruck(Engine::GameObject& host) { return host.AddComponent<RegularTruck>(); }

}  // namespace Korvo::Blockhaul
