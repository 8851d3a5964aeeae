#pragma once
#include <string>
#include <vector>

#include "game/shared/GameConfigurationData.h"

namespace Korvo::Blockhaul {

// The access point of the tuning record. On first use it reads the packaged
// "GameConfigurationData.json" from the data folder and, when the save folder holds one,
// merges "GameConfigurationData.local.json" over it. Problems in either file are logged
// naming the file and the field (errors for the packaged file, which the start-up check
// refuses anyway; warnings for the local one); the fields concerned keep their code
// defaults (or the packaged value, for the local file), and a local number out of range
// takes the nearest valid value, so a bad file never stops the game.
class GameConfiguration {
 public:
  static GameConfigurationData& Instance();

  // Reads the record as Instance() does, without caching it; problems are appended to
  // `problems` when given (and logged either way).
  static GameConfigurationData Load(std::vector<PackagingError>* problems = nullptr);

  // Replaces the cached record (tests and tools set values this way).
  static void SetInstance(GameConfigurationData data);
  // Forgets the cached record; the next Instance() reads the files again. Each test
  // runtime does this.
  static void Reset();
};

}  // namespace Korvo::Blockhaul
