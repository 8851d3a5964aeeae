#pragma once
#include <cstdint>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class GameMode;

// Which game mode plays a level; each member names its class.
enum class GameModeType : int32_t {
  Tutorial = -1,
  Default = 0,
};

// Adds the mode's component to a new object (the factory slot of the table below).
using GameModeComponentFactory = Attributes::ComponentFactory<GameMode>;

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::GameModeType> {
  using E = Korvo::Blockhaul::GameModeType;
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::GameModeComponentFactory> Members[] = {
      {E::Tutorial, "Tutorial", CustomTypeAttribute("TutorialGameMode")},
      {E::Default, "Default", CustomTypeAttribute("DefaultGameMode")},
  };
};
}  // namespace Korvo::Attributes
