#pragma once
#include <cstdint>

#include "game/data/CollectedPrefsData.h"
#include "game/data/CustomizationPrefsData.h"
#include "game/data/GamePrefsData.h"
#include "game/data/LevelPrefsData.h"
#include "game/data/SettingsPrefsData.h"

namespace Korvo::Blockhaul {

// The process-wide access to the player's core records. Each record is read on its first
// access and the same object is handed out from then on (a new engine runtime, as in each
// test, starts over).
class PlayerData {
 public:
  // The level progress. On first access a stored win (the player won and quit before
  // moving on) advances to the next level and saves; otherwise the status is cleared
  // to None in memory and the level of the stored number is put in play.
  static LevelPrefsData& Level();
  static SettingsPrefsData& SettingsData();
  static GamePrefsData& GameData();
  static CollectedPrefsData& Collected();
  static CustomizationPrefsData& Customization();

  // Whether the level in play is the tutorial.
  static bool IsTutorial();
  static void NextLevel();
  static void LoadLevel(int32_t id);
  static void ResetLevel();
  static void SaveLevel();
};

}  // namespace Korvo::Blockhaul
