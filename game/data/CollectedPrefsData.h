#pragma once
#include <cstdint>
#include <string_view>

#include "game/data/ICollected.h"
#include "game/data/JsonMembers.h"
#include "game/data/PrefsData.h"

namespace Korvo::Blockhaul {

// The player's coins, gems and keys. A change of coins or gems is saved and then
// announced (CurrencyMessage with both balances); a change of keys is only saved. After
// the record has been read the balances are announced once.
class CollectedPrefsData : public Serialization::PrefsData, public ICollected {
 public:
  static constexpr std::string_view kFullName = "Korvo.Blockhaul.CollectedPrefsData";

  CollectedPrefsData() = default;

  // Each setter keeps the balance within 0 and its maximum.
  int32_t Coin() const override { return _coin; }
  void SetCoin(int32_t value);
  // Adds (or with a negative amount takes away) coins, saturating at 0 and kMaxCoin.
  void AddCoin(int64_t amount);
  int32_t Gem() const { return _gem; }
  void SetGem(int32_t value);
  int32_t Key() const override { return _key; }
  void SetKey(int32_t value);
  void ResetKey() override { SetKey(0); }

  // A level pays a few hundred coins, so a billion is decades of play, and sums of a few
  // balances still fit an int32. Keys fill a chest every few (the configuration's key
  // count) and are then spent; a million is far beyond any chest.
  static constexpr int32_t kMaxCoin = 1'000'000'000;
  static constexpr int32_t kMaxGem = 1'000'000'000;
  static constexpr int32_t kMaxKey = 1'000'000;

  static void DescribeMembers(Serialization::MemberTable<CollectedPrefsData>& m);

 protected:
  // A new player holds the configuration's starting coins and gems and no key.
  void OnReset() override;
  void OnReaded() override;

 private:
  void PublishBalances() const;

  int32_t _key = 0;
  int32_t _coin = 0;
  int32_t _gem = 0;
};

}  // namespace Korvo::Blockhaul
