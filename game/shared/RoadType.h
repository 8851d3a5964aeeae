#pragma once
#include <cstdint>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class BaseGenerator;

// The kind of a road section; each member names the mesh generator class that builds it.
enum class RoadType : int32_t {
  Default = 0,
  Straight = 1,
  Finish = 2,
};

using RoadGeneratorFactory = Attributes::ComponentFactory<BaseGenerator>;

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::RoadType> {
  using E = Korvo::Blockhaul::RoadType;
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::RoadGeneratorFactory> Members[] = {
      {E::Default, "Default", CustomTypeAttribute("DefaultGenerator")},
      {E::Straight, "Straight", CustomTypeAttribute("StraightGenerator")},
      {E::Finish, "Finish", CustomTypeAttribute("FinishGenerator")},
  };
};
}  // namespace Korvo::Attributes
