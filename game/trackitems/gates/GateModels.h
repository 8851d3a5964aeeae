#pragma once
#include <vector>

#include "framework/pool/PooledItemData.h"

namespace Korvo::Blockhaul {

// The gate templates ("ConstantGate", "AnimLRGate", "AnimRLGate"): two posts with a
// glowing panel between them and the label in big letters on the side the truck comes
// from. A gate spans one lane, so two gates side by side leave the middle lane free.
class GateModels {
 public:
  GateModels() = delete;

  static constexpr float kWidth = 1.5f;
  static constexpr float kHeight = 1.8f;

  // Registering again does no harm.
  static void RegisterTemplates();
  // The gate manager's pool: one entry per gate type, under the type's name.
  static std::vector<PooledItemData> PoolEntries();
};

}  // namespace Korvo::Blockhaul
