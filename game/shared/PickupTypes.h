/*
 * Gives coins, gold and keys an enum each and maps every kind to its pickup class name through its
 * own EnumInfo specialisation; the three tables share one factory type.
 */
#pragma once
#include <cstdint>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class Pickup;

// The road collectables other than stones: one kind each, naming its class.
enum class CoinType : int32_t { Default = 0 };
enum class GoldType : int32_t { Default = 0 };
// All three enums hold just Default = 0, so a bare 0 or "Default" does not tell a coin from a key;
// the enum type does.
enum class KeyType : int32_t { Default = 0 };

using PickupFactory = Attributes::ComponentFactory<Pickup>;

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
// A specialisation must be declared before code uses EnumInfo with that enum; sharing the enum's
// header ensures this.
template <>
struct EnumInfo<Korvo::Blockhaul::CoinType> {
  using E = Korvo::Blockhaul::CoinType;
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::PickupFactory> Members[] = {
      {E::Default, "Default", CustomTypeAttribute("CoinPickup")},
  };
};
template <>
struct EnumInfo<Korvo::Blockhaul::GoldType> {
  using E = Korvo::Blockhaul::GoldType;
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::PickupFactory> Members[] = {
      {E::Default, "Default", CustomTypeAttribute("GoldPickup")},
  };
};
template <>
struct EnumInfo<Korvo::Blockhaul::KeyType> {
  using E = Korvo::Blockhaul::KeyType;
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::PickupFactory> Members[] = {
      {E::Default, "Default", CustomTypeAttribute("KeyPickup")},
  };
};
}  // namespace Korvo::Attributes
