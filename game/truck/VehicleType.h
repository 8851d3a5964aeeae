/*
 * Ties each numbered vehicle model to a display name and a class name through a compile-time
 * table, so that code holding only the number can reach the class to create.
 */
#pragma once
#include <cstdint>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class Vehicle;

// The vehicle models; each member names the class (and so the template) of its model.
enum class VehicleType : int32_t {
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

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::VehicleType> {
  using E = Korvo::Blockhaul::VehicleType;
  // In each row the first string repeats the enum member's name and the second is the class name.
  // They differ for Van, Jeep, Station, Old and Regular (Van gives FamilyVan), so one can't stand
  // in for the other.
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::VehicleFactoryFn> Members[] = {
      {E::Forklift, "Forklift", CustomTypeAttribute("Forklift")},
      {E::Van, "Van", CustomTypeAttribute("FamilyVan")},
      {E::Jeep, "Jeep", CustomTypeAttribute("Jeep4x4")},
      {E::Limo, "Limo", CustomTypeAttribute("Limo")},
      {E::Swat, "Swat", CustomTypeAttribute("Swat")},
      {E::Tow, "Tow", CustomTypeAttribute("Tow")},
      {E::Station, "Station", CustomTypeAttribute("StationWagon")},
      {E::Sedan, "Sedan", CustomTypeAttribute("Sedan")},
      {E::Old, "Old", CustomTypeAttribute("OldCar")},
      {E::Mail, "Mail", CustomTypeAttribute("Mail")},
      {E::Truck, "Truck", CustomTypeAttribute("Truck")},
      {E::Regular, "Regular", CustomTypeAttribute("RegularTruck")},
  };
};
}  // namespace Korvo::Attributes
