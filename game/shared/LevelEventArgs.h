#pragma once
#include <cstdint>

#include "framework/TypeName.h"
#include "game/shared/LevelStatus.h"

namespace Korvo::Blockhaul {

// Coins and stones gathered in the current attempt.
struct LevelCompletedData {
  int32_t coin = 0;
  int32_t stone = 0;
  bool operator==(const LevelCompletedData&) const = default;
};

// The argument of LevelCompleted.
struct LevelCompletedEventArgs {
  bool IsSucceed = false;
  LevelCompletedData Data;
  // The ID of the level data that was played.
  int32_t LevelID = 0;
  // Whole seconds of game time, truncated toward zero.
  int32_t ElapsedTime = 0;
};

// The argument of LevelCompleting.
struct LevelCompletingEventArgs {
  bool IsSucceed = false;
};

// The argument of LevelRestarted: the level status at the restart. One object is reused
// for every restart.
struct LevelRestartEventArgs {
  LevelStatus Status = LevelStatus::None;
  void Reset() { Status = LevelStatus::None; }
};

// The arguments of a game mode's Completing and Completed.
struct GameCompletingEventArgs {
  bool Succeed = false;
};
struct GameCompletedEventArgs {
  bool Succeed = false;
};

// What a booster execution came to: the booster class, the player's count of that kind
// after the attempt and whether it ran. Listeners may change the values; the caller of
// ExecuteBooster receives them as they are after the listeners ran.
struct BoosterExecutedEventArgs {
  Korvo::Type Type;
  int32_t Count = 0;
  bool IsExecuted = false;
};

}  // namespace Korvo::Blockhaul
