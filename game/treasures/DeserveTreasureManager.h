#pragma once
#include <cstdint>
#include <memory>

#include "framework/SingletonBehaviour.h"
#include "game/core/ITreasureCreator.h"
#include "game/data/TreasurePrefsData.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

class ItemData;
class TreasureCreator;
class TreasuresData;

// The treasure the player is earning: one not-yet-owned item, chosen at random, whose bar
// the stones of won levels fill. Once the bar is full the player takes or loses it, and
// a new one is chosen. One per game, found or made on first use.
//
// A stored record that makes no sense (an index without a creator, an id its creator does
// not know) is reported and replaced by a new treasure; a full bar found at start-up (the
// game was closed before taking or losing it) is replaced too.
class DeserveTreasureManager : public SingletonBehaviour<DeserveTreasureManager>, public IDeserveTreasures {
 public:
  int32_t Count();
  // Stores `value` (within the record's range) and saves when it differs.
  void SetCount(int32_t value);
  // Count + stones, saved; the new count.
  int32_t AddStones(int32_t stones);

  // Chooses a new treasure with an empty bar and saves it.
  void ResetTreasure() override;
  // The item being earned; null when there is none (every vehicle owned).
  ItemData* GetTreasureData();
  // The creator of the treasure, set to its id; null without one.
  TreasureCreator* GetTreasureCreator();

  const TreasurePrefsData& Record();
  TreasuresData* Data();

 protected:
  void Awake() override;

 private:
  // Reads the record and the kinds of treasure once, and settles a record that cannot be
  // used as it stands.
  void EnsureLoaded();
  void Save();

  Engine::Ref<TreasuresData> _data;
  std::unique_ptr<TreasurePrefsData> _prefs;
};

}  // namespace Korvo::Blockhaul
