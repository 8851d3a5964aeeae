/*
 * Maps each arithmetic gate kind to its class name in a constexpr table, reached by specialising
 * EnumInfo for the enum.
 */
#pragma once
#include <cstdint>

#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Blockhaul {

class Gate;

// The kind of an arithmetic gate; each member names its class.
enum class GateType : int32_t {
  Constant = 0,
  AnimLRGate = 1,
  AnimRLGate = 2,
};

using GateFactory = Attributes::ComponentFactory<Gate>;

}  // namespace Korvo::Blockhaul

namespace Korvo::Attributes {
template <>
struct EnumInfo<Korvo::Blockhaul::GateType> {
  using E = Korvo::Blockhaul::GateType;
  // Class names are plain text, so the compiler does not tie a row to its class; a renamed class
  // or new enumerator needs an edit here.
  static constexpr EnumMember<E, CustomTypeAttribute, Korvo::Blockhaul::GateFactory> Members[] = {
      {E::Constant, "Constant", CustomTypeAttribute("ConstantGate")},
      {E::AnimLRGate, "AnimLRGate", CustomTypeAttribute("AnimLRGate")},
      {E::AnimRLGate, "AnimRLGate", CustomTypeAttribute("AnimRLGate")},
  };
};
}  // namespace Korvo::Attributes
