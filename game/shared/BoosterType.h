#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/TypeName.h"
#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class Booster;
class GameMode;

// The boosters the player can use; persisted by member name.
enum class BoosterType : int32_t {
  Hint = 0,
  Freeze = 1,
};

// Marks a booster member with its booster class. Only classes derived from Booster may be
// named: `Checked<T, Base>()` rejects any other with "<short name> must be Booster Type.".
struct BoosterTypeAttribute {
  Korvo::Type Type;

  constexpr BoosterTypeAttribute() = default;
  constexpr explicit BoosterTypeAttribute(std::string_view className) : Type(Korvo::Type::Named(className)) {}

  template <class T, class Base = Booster>
  static BoosterTypeAttribute Checked() {
    if constexpr (!std::is_base_of_v<Base, T>) throw std::invalid_argument(RejectMessage(SimpleTypeName<T>()));
    return BoosterTypeAttribute(SimpleTypeName<T>());
  }
  static std::string RejectMessage(std::string_view shortName) { return std::string(shortName) + " must be Booster Type."; }
};

// Makes one execution of the booster for the level's game mode.
using BoosterFactory = std::unique_ptr<Booster> (*)(GameMode* gameMode);

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::BoosterType> {
  using E = Korvo::Blockhaul::BoosterType;
  static constexpr EnumMember<E, Korvo::Blockhaul::BoosterTypeAttribute, Korvo::Blockhaul::BoosterFactory> Members[] = {
      {E::Hint, "Hint", Korvo::Blockhaul::BoosterTypeAttribute("HintBooster")},
      {E::Freeze, "Freeze", Korvo::Blockhaul::BoosterTypeAttribute("FreezeBooster")},
  };
};
}  // namespace Korvo::Attributes
