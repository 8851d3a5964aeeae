#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "game/shared/GateType.h"

namespace Korvo::Blockhaul {

// A kind of gate in a level: its label (also the text shown on it, e.g. "+5") and its
// animation type. Gates with the same label and type share one placement list.
struct GateData {
  std::string text;
  GateType type = GateType::Constant;

  GateData() = default;
  GateData(std::string text_, GateType type_) : text(std::move(text_)), type(type_) {}
  bool operator==(const GateData&) const = default;
};

}  // namespace Korvo::Blockhaul

template <>
struct std::hash<Korvo::Blockhaul::GateData> {
  size_t operator()(const Korvo::Blockhaul::GateData& g) const noexcept {
    return std::hash<std::string>{}(g.text) * 31u + static_cast<size_t>(g.type);
  }
};
