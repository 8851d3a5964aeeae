/*
 * Holds the two upgrade multipliers and works out the starting stone count from one of them.
 * Setters, and through them stored values being read and resets, all pass through Change, which
 * clamps, compares, saves and then publishes. Both fields start at 0, below the lowest valid
 * value, so the first value set on a fresh record always counts as a change.
 */
#include "game/data/GamePrefsData.h"

#include <string>

#include "game/shared/GameConfiguration.h"
#include "game/data/JsonPrefs.h"
#include "game/data/StoredNumber.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"
#include "platform/core/Log.h"

namespace Korvo::Blockhaul {

void GamePrefsData::DescribeMembers(Serialization::MemberTable<GamePrefsData>& m) {
  m.Property("StoneMultiplier", &GamePrefsData::StoneMultiplier, &GamePrefsData::SetStoneMultiplier)
      .Range(1, kMaxMultiplier)
      .Default([] { return GameConfiguration::Instance().StoneMultiplier(); })
      .Property("CoinMultiplier", &GamePrefsData::CoinMultiplier, &GamePrefsData::SetCoinMultiplier)
      .Range(1, kMaxMultiplier)
      .Default([] { return GameConfiguration::Instance().IncomeMultiplier(); });
}

void GamePrefsData::Change(int32_t& field, int32_t value) {
  // Clamping comes before the comparison, so setting 0 while the field is 1 becomes 1 and neither
  // saves nor publishes.
  value = ClampStored(value, 1, kMaxMultiplier);
  if (field == value) return;
  field = value;
  Serialization::JsonPrefs::Save<GamePrefsData>(*this);
  Publish();
}

void GamePrefsData::SetStoneMultiplier(int32_t value) { Change(_stoneMultiplier, value); }
void GamePrefsData::SetCoinMultiplier(int32_t value) { Change(_coinMultiplier, value); }

int32_t GamePrefsData::GetNumberOfStones() const {
  const int64_t initial = GameConfiguration::Instance().InitialStoneCount();
  // Multiplier 1 gives exactly the configured count, and each further step adds 4: with 10
  // configured, multiplier 3 gives 10 + 12 - 4 = 18. Multiplier 300 would give 1206, which is cut
  // to 1000 and logged. The 64-bit sum keeps a huge configured count from overflowing before the
  // clamp.
  const int64_t wanted = initial + 4 * int64_t{_stoneMultiplier} - 4;
  const int32_t stones = ClampStored(wanted, 0, kMaxStartingStones);
  if (stones != wanted) {
    // Once per distinct count, not at every top-up.
    static int64_t reported = INT64_MIN;
    if (reported != wanted) {
      reported = wanted;
      Engine::Log::Warning("The truck would start with " + std::to_string(wanted) + " stones (configuration _initialStoneCount " +
                           std::to_string(initial) + ", StoneMultiplier " + std::to_string(_stoneMultiplier) + "); it starts with " +
                           std::to_string(stones) + ".");
    }
  }
  return stones;
}

void GamePrefsData::Publish() const {
  GameDataMessage message;
  message.StoneMultiplier = _stoneMultiplier;
  message.CoinMultiplier = _coinMultiplier;
  MessageAggregator::Instance().Publish(message);
}

void GamePrefsData::OnReset() {
  const GameConfigurationData& config = GameConfiguration::Instance();
  // Using the setters clamps the configuration's values too; each one that differs is saved and
  // published separately, so a reset can send two messages.
  SetStoneMultiplier(config.StoneMultiplier());
  SetCoinMultiplier(config.IncomeMultiplier());
}

}  // namespace Korvo::Blockhaul
