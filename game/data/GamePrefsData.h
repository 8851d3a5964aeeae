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

  // Both setters keep the value within 1 and kMaxMultiplier.
  int32_t StoneMultiplier() const { return _stoneMultiplier; }
  void SetStoneMultiplier(int32_t value);
  // The coin value of one coin pickup.
  int32_t CoinMultiplier() const { return _coinMultiplier; }
  void SetCoinMultiplier(int32_t value);

  // Stones the truck starts a level with: InitialStoneCount + 4 × StoneMultiplier − 4,
  // within 0 and kMaxStartingStones (the configuration's count may be anything).
  int32_t GetNumberOfStones() const;
  // Publishes both current multipliers.
  void Publish() const;

  // Upgrades cost more coins each time (base price × level) and at best one a rewarded
  // video, so 100,000 upgrade steps is years of nothing else; the stored value is at
  // least 1 (a value of 0 would make the truck start with fewer stones than a new player).
  static constexpr int32_t kMaxMultiplier = 100'000;
  // The most stones a truck starts with. Its 4 × 4 bed already stacks 1,000 stones some
  // sixty layers high, far above what the camera shows, and each stone is a live object:
  // beyond this the count would only cost memory and start-up time.
  static constexpr int32_t kMaxStartingStones = 1'000;

  static void DescribeMembers(Serialization::MemberTable<GamePrefsData>& m);

 protected:
  // A new player starts at the configuration's multipliers.
  void OnReset() override;

 private:
  void Change(int32_t& field, int32_t value);

  int32_t _stoneMultiplier = 0;
  int32_t _coinMultiplier = 0;
};

}  // namespace Korvo::Blockhaul
