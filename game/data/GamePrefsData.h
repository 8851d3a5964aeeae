#pragma once
#include <cstdint>
#include <string_view>

#include "game/data/JsonMembers.h"
#include "game/data/PrefsData.h"

namespace Korvo::Blockhaul {

// The two upgrades bought in the menu. Each stored value grows by the configuration's
// step per purchase, so value ÷ step is the upgrade level shown. A change of value is
// saved at once and then announced on the message bus (GameDataMessage).
class GamePrefsData : public Serialization::PrefsData {
 public:
  static constexpr std::string_view kFullName = "Korvo.Blockhaul.GamePrefsData";

  GamePrefsData() = default;

  int32_t StoneMultiplier() const { return _stoneMultiplier; }
  void SetStoneMultiplier(int32_t value);
  // The coin value of one coin pickup.
  int32_t CoinMultiplier() const { return _coinMultiplier; }
  void SetCoinMultiplier(int32_t value);

  // Stones the truck starts a level with: InitialStoneCount + 4 × StoneMultiplier − 4.
  int32_t GetNumberOfStones() const;
  // Publishes both current multipliers.
  void Publish() const;

  static void DescribeMembers(Serialization::MemberTable<GamePrefsData>& m) {
    m.Property("StoneMultiplier", &GamePrefsData::StoneMultiplier, &GamePrefsData::SetStoneMultiplier)
        .Property("CoinMultiplier", &GamePrefsData::CoinMultiplier, &GamePrefsData::SetCoinMultiplier);
  }

 protected:
  // A new player starts at the configuration's multipliers.
  void OnReset() override;

 private:
  void Change(int32_t& field, int32_t value);

  int32_t _stoneMultiplier = 0;
  int32_t _coinMultiplier = 0;
};

}  // namespace Korvo::Blockhaul
