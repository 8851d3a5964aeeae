#pragma once
#include <vector>

#include "framework/pool/PooledItemData.h"
#include "platform/core/Templates.h"

namespace Korvo::Blockhaul {

// The effect templates: the pickup bursts "CollectCoin" and "CollectKey", the "+N" label
// "CollectText", the track's "Snow" and "Smoke", and the confetti kinds
// "Confetti_Star", "Confetti_Ember", "Confetti_Moon", "Confetti_StarUI".
class EffectModels {
 public:
  EffectModels() = delete;
  // Registering again does no harm.
  static void RegisterTemplates();
  // The particle manager's pool.
  static std::vector<PooledItemData> PoolEntries();
  // The confetti templates in kind order.
  static std::vector<Engine::Template> ConfettiTemplates();
};

}  // namespace Korvo::Blockhaul
