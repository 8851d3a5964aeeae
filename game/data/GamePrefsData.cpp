#include "game/data/GamePrefsData.h"

#include "game/core/GameConfiguration.h"
#include "game/data/JsonPrefs.h"
#include "game/messaging/MessageAggregator.h"
#include "game/messaging/Messages.h"

namespace Korvo::Blockhaul {

void GamePrefsData::Change(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  Serialization::JsonPrefs::Save<GamePrefsData>(*this);
  Publish();
}

void GamePrefsData::SetStoneMultiplier(int32_t value) { Change(_stoneMultiplier, value); }
void GamePrefsData::SetCoinMultiplier(int32_t value) { Change(_coinMultiplier, value); }

int32_t GamePrefsData::GetNumberOfStones() const {
  return GameConfiguration::Instance().InitialStoneCount() + 4 * _stoneMultiplier - 4;
}

void GamePrefsData::Publish() const {
  GameDataMessage message;
  message.StoneMultiplier = _stoneMultiplier;
  message.CoinMultiplier = _coinMultiplier;
  MessageAggregator::Instance().Publish(message);
}

void GamePrefsData::OnReset() {
  const GameConfigurationData& config = GameConfiguration::Instance();
  SetStoneMultiplier(config.StoneMultiplier());
  SetCoinMultiplier(config.IncomeMultiplier());
}

}  // namespace Korvo::Blockhaul
