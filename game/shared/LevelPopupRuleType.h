#pragma once
#include <cstdint>
#include <memory>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class ILevelEndedPopupRule;

// The rules that may open a popup at the end of a level; `None` names no rule.
enum class LevelPopupRuleType : int32_t {
  None = 0,
  Rate = 1,
};

// Makes the rule (the factory slot of the table below).
using LevelPopupRuleFactory = std::unique_ptr<ILevelEndedPopupRule> (*)();

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::LevelPopupRuleType> {
  using E = Korvo::Blockhaul::LevelPopupRuleType;
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::LevelPopupRuleFactory> Members[] = {
      {E::None, "None", std::nullopt},
      {E::Rate, "Rate", CustomTypeAttribute("RatePopupRule")},
  };
};
}  // namespace Korvo::Attributes
