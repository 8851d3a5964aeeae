#pragma once
#include "game/core/GameMode.h"

namespace Korvo::Blockhaul {

// The game mode of every ordinary level.
class DefaultGameMode : public GameMode {
 protected:
  Engine::Routine OnGameCompleted(bool succeed) override;
  Engine::Routine OnGameCompleting(bool succeed) override;
};

}  // namespace Korvo::Blockhaul
