#pragma once
#include "game/truck/Vehicle.h"

namespace Korvo::Blockhaul {

// The twelve models. They drive alike; only their template objects differ.
class Forklift : public Vehicle {};
class FamilyVan : public Vehicle {};
class Jeep4x4 : public Vehicle {};
class Limo : public Vehicle {};
class Swat : public Vehicle {};
class Tow : public Vehicle {};
class StationWagon : public Vehicle {};
class Sedan : public Vehicle {};
class OldCar : public Vehicle {};
class Mail : public Vehicle {};
class Truck : public Vehicle {};
class RegularTruck : public Vehicle {};

}  // namespace Korvo::Blockhaul
