/*
 * Binds each obstacle kind to the name of its class, as constexpr rows in an EnumInfo
 * specialisation keyed by the enum type.
 */
#pragma once
#include <cstdint>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class Obstacle;

// The kind of an obstacle; each member names its class.
enum class ObstacleType : int32_t {
  // With explicit values, reordering the members leaves every number unchanged.
  Cube2x1 = 0,
  Cube2x1LRAnim = 1,
  Cube2x1RLAnim = 2,
  Cube1x2 = 3,
  Cube1x2LMRAnim = 4,
  CylinderAnim = 5,
};

using ObstacleFactory = Attributes::ComponentFactory<Obstacle>;

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::ObstacleType> {
  using E = Korvo::Blockhaul::ObstacleType;
  // Here a class name is the member name plus "Obstacle": Cube2x1RLAnim, value 2, gives
  // "Cube2x1RLAnimObstacle".
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::ObstacleFactory> Members[] = {
      {E::Cube2x1, "Cube2x1", CustomTypeAttribute("Cube2x1Obstacle")},
      {E::Cube2x1LRAnim, "Cube2x1LRAnim", CustomTypeAttribute("Cube2x1LRAnimObstacle")},
      {E::Cube2x1RLAnim, "Cube2x1RLAnim", CustomTypeAttribute("Cube2x1RLAnimObstacle")},
      {E::Cube1x2, "Cube1x2", CustomTypeAttribute("Cube1x2Obstacle")},
      {E::Cube1x2LMRAnim, "Cube1x2LMRAnim", CustomTypeAttribute("Cube1x2LMRAnimObstacle")},
      {E::CylinderAnim, "CylinderAnim", CustomTypeAttribute("CylinderAnimObstacle")},
  };
};
}  // namespace Korvo::Attributes
