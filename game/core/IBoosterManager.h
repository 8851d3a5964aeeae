#pragma once
#include <any>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/TypeName.h"
#include "game/shared/LevelEventArgs.h"
#include "platform/core/Event.h"

namespace Korvo::Blockhaul {

class Booster;
class GameMode;

// The level's booster runner as the level lifecycle drives it: made once with the level
// controller, initialised with the game mode when a level begins, ticked every frame,
// locked while the level completes and told to discard its state when a level is
// prepared.
class IBoosterManager {
 public:
  virtual ~IBoosterManager() = default;

  virtual Engine::Event<BoosterExecutedEventArgs&>& BoosterExecuted() = 0;
  virtual Engine::Event<Booster*>& BoosterCompleted() = 0;

  virtual void Initialize(GameMode* gameMode) = 0;
  // (the player's count of that kind afterwards, whether it ran).
  virtual std::pair<int32_t, bool> ExecuteBooster(Korvo::Type type, const std::vector<std::any>& parameters) = 0;
  virtual void Update() = 0;
  virtual void Destruct() = 0;
  virtual bool Locked() const = 0;
  virtual void SetLocked(bool locked) = 0;
};

}  // namespace Korvo::Blockhaul
