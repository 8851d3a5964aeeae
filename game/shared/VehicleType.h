/*
 * Ties each vehicle model's enum value to a class name and to the function that adds its
 * component. The EnumInfo table at the end joins them, so code holding a VehicleType can find its
 * row and call the factory on a template's root. A new model needs an enumerator, an Add function
 * and a table row; the compiler does not report a forgotten row.
 */
#pragma once
#include <cstdint>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Engine {
class GameObject;
}

namespace Korvo::Blockhaul {

class Vehicle;

// The vehicle models; each member names the class (and so the template) of its model.
enum class VehicleType : int32_t {
  // The numbers are written out, so inserting or reordering members does not renumber the others.
  Forklift = 0,
  Van = 1,
  Jeep = 2,
  Limo = 3,
  Swat = 4,
  Tow = 5,
  Station = 6,
  Sedan = 7,
  Old = 8,
  Mail = 9,
  Truck = 10,
  Regular = 11,
};

using VehicleFactoryFn = Attributes::ComponentFactory<Vehicle>;

// Add the model's vehicle component to a template's root.
Vehicle* AddForklift(Engine::GameObject& host);
Vehicle* AddFamilyVan(Engine::GameObject& host);
Vehicle* AddJeep4x4(Engine::GameObject& host);
Vehicle* AddLimo(Engine::GameObject& host);
Vehicle* AddSwat(Engine::GameObject& host);
Vehicle* AddTow(Engine::GameObject& host);
Vehicle* AddStationWagon(Engine::GameObject& host);
Vehicle* AddSedan(Engine::GameObject& host);
Vehicle* AddOldCar(Engine::GameObject& host);
Vehicle* AddMail(Engine::GameObject& host);
Vehicle* AddTruck(Engine::GameObject& host);
Vehicle* AddRegularTruck(Engine::GameObject& host);

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::VehicleType> {
  using E = Korvo::Blockhaul::VehicleType;
  // The second column repeats the enumerator and the third gives the class, and the two can
  // differ: Van goes with FamilyVan, Regular with RegularTruck. The factories must be declared
  // above, because the rows take their addresses.
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::VehicleFactoryFn> Members[] = {
      {E::Forklift, "Forklift", CustomTypeAttribute("Forklift"), &Korvo::Blockhaul::AddForklift},
      {E::Van, "Van", CustomTypeAttribute("FamilyVan"), &Korvo::Blockhaul::AddFamilyVan},
      {E::Jeep, "Jeep", CustomTypeAttribute("Jeep4x4"), &Korvo::Blockhaul::AddJeep4x4},
      {E::Limo, "Limo", CustomTypeAttribute("Limo"), &Korvo::Blockhaul::AddLimo},
      {E::Swat, "Swat", CustomTypeAttribute("Swat"), &Korvo::Blockhaul::AddSwat},
      {E::Tow, "Tow", CustomTypeAttribute("Tow"), &Korvo::Blockhaul::AddTow},
      {E::Station, "Station", CustomTypeAttribute("StationWagon"), &Korvo::Blockhaul::AddStationWagon},
      {E::Sedan, "Sedan", CustomTypeAttribute("Sedan"), &Korvo::Blockhaul::AddSedan},
      {E::Old, "Old", CustomTypeAttribute("OldCar"), &Korvo::Blockhaul::AddOldCar},
      {E::Mail, "Mail", CustomTypeAttribute("Mail"), &Korvo::Blockhaul::AddMail},
      {E::Truck, "Truck", CustomTypeAttribute("Truck"), &Korvo::Blockhaul::AddTruck},
      {E::Regular, "Regular", CustomTypeAttribute("RegularTruck"), &Korvo::Blockhaul::AddRegularTruck},
  };
};
}  // namespace Korvo::Attributes
