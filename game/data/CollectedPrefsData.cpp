#include "game/data/CollectedPrefsData.h"

#include "game/core/GameConfiguration.h"
#include "game/data/JsonPrefs.h"
#include "game/messaging/MessageAggregator.h"
#include "game/messaging/Messages.h"

namespace Korvo::Blockhaul {

void CollectedPrefsData::PublishBalances() const {
  CurrencyMessage message;
  message.Coin = _coin;
  message.Gem = _gem;
  MessageAggregator::Instance().Publish(message);
}

void CollectedPrefsData::SetCoin(int32_t value) {
  if (_coin == value) return;
  _coin = value;
  Serialization::JsonPrefs::Save<CollectedPrefsData>(*this);
  PublishBalances();
}

void CollectedPrefsData::SetGem(int32_t value) {
  if (_gem == value) return;
  _gem = value;
  Serialization::JsonPrefs::Save<CollectedPrefsData>(*this);
  PublishBalances();
}

void CollectedPrefsData::SetKey(int32_t value) {
  if (_key == value) return;
  _key = value;
  Serialization::JsonPrefs::Save<CollectedPrefsData>(*this);
}

void CollectedPrefsData::OnReset() {
  const GameConfigurationData& config = GameConfiguration::Instance();
  SetCoin(config.InitialCoin());
  SetGem(config.InitialGem());
  SetKey(0);
}

void CollectedPrefsData::OnReaded() { PublishBalances(); }

}  // namespace Korvo::Blockhaul
