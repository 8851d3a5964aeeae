#pragma once
#include <string_view>

#include "framework/TypeName.h"
#include "framework/attributes/CustomTypeAttribute.h"
#include "framework/extensions/EnumExtension.h"

namespace Korvo::Attributes {

// The class named by an enumeration member's CustomTypeAttribute; an empty Type when the
// member names none. A value outside the members throws "<enumeration> not found.".
// The tables are constant, so nothing needs caching beyond them.
class AttributeCache {
 public:
  template <NamedEnum E>
  static Korvo::Type GetType(E value) {
    const CustomTypeAttribute* a = Extensions::EnumExtension::GetCustomAttribute<CustomTypeAttribute>(value);
    return a ? a->Type : Korvo::Type{};
  }

  // The framework knows the game's enumerations only by name, so these take exactly the
  // enumeration of that name.
  template <NamedEnum E>
    requires(SimpleTypeName<E>() == std::string_view("VehicleType"))
  static Korvo::Type GetVehicleType(E type) {
    return GetType(type);
  }
  template <NamedEnum E>
    requires(SimpleTypeName<E>() == std::string_view("ObstacleType"))
  static Korvo::Type GetObstacleType(E type) {
    return GetType(type);
  }
  template <NamedEnum E>
    requires(SimpleTypeName<E>() == std::string_view("RoadType"))
  static Korvo::Type GetRoadType(E type) {
    return GetType(type);
  }
};

}  // namespace Korvo::Attributes
