/*
 * Keeps the coin, gem and key balances within their limits and saves each real change. Coin and
 * gem changes are also published, after the save, in one message carrying both balances.
 */
#include "game/data/CollectedPrefsData.h"

#include <algorithm>

#include "game/shared/GameConfiguration.h"
#include "game/data/JsonPrefs.h"
#include "game/data/StoredNumber.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"

namespace Korvo::Blockhaul {

void CollectedPrefsData::PublishBalances() const {
  CurrencyMessage message;
  message.Coin = _coin;
  message.Gem = _gem;
  MessageAggregator::Instance().Publish(message);
}

void CollectedPrefsData::DescribeMembers(Serialization::MemberTable<CollectedPrefsData>& m) {
  m.Property("Coin", &CollectedPrefsData::Coin, &CollectedPrefsData::SetCoin)
      .Range(0, kMaxCoin)
      .Default([] { return GameConfiguration::Instance().InitialCoin(); })
      .Property("Gem", &CollectedPrefsData::Gem, &CollectedPrefsData::SetGem)
      .Range(0, kMaxGem)
      .Default([] { return GameConfiguration::Instance().InitialGem(); })
      .Property("Key", &CollectedPrefsData::Key, &CollectedPrefsData::SetKey)
      .Range(0, kMaxKey)
      .Default([] { return 0; });
}

// The amount is clamped before the addition so that an extreme 64-bit value cannot overflow the
// sum. From 999,999,900, adding 500 gives 1,000,000,400, which is stored as 1,000,000,000.
void CollectedPrefsData::AddCoin(int64_t amount) { SetCoin(ClampStored(int64_t{_coin} + std::clamp<int64_t>(amount, -kMaxCoin, kMaxCoin), 0, kMaxCoin)); }

void CollectedPrefsData::SetCoin(int32_t value) {
  value = ClampStored(value, 0, kMaxCoin);
  // Compared after clamping, so adding coins at the maximum neither saves nor publishes.
  if (_coin == value) return;
  _coin = value;
  Serialization::JsonPrefs::Save<CollectedPrefsData>(*this);
  PublishBalances();
}

void CollectedPrefsData::SetGem(int32_t value) {
  value = ClampStored(value, 0, kMaxGem);
  if (_gem == value) return;
  _gem = value;
  Serialization::JsonPrefs::Save<CollectedPrefsData>(*this);
  PublishBalances();
}

void CollectedPrefsData::SetKey(int32_t value) {
  value = ClampStored(value, 0, kMaxKey);
  if (_key == value) return;
  _key = value;
  Serialization::JsonPrefs::Save<CollectedPrefsData>(*this);
}

void CollectedPrefsData::OnReset() {
  const GameConfigurationData& config = GameConfiguration::Instance();
  // Going through the setters saves and announces only what differs. If coins and gems both
  // change, two messages go out, the first still carrying the old gems.
  SetCoin(config.InitialCoin());
  SetGem(config.InitialGem());
  SetKey(0);
}

void CollectedPrefsData::OnReaded() { PublishBalances(); }

}  // namespace Korvo::Blockhaul
