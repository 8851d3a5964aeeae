#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/TypeName.h"
#include "game/shared/PackagingError.h"
#include "game/shared/BoosterType.h"
#include "game/shared/LevelPopupRuleType.h"

namespace Korvo::Blockhaul {

// How many boosters of one kind (owned at the start, granted by a video, or the price of one).
struct BoosterAmount {
  Korvo::Blockhaul::BoosterType BoosterType = Korvo::Blockhaul::BoosterType::Hint;
  int32_t Amount = 0;
  bool operator==(const BoosterAmount&) const = default;
};

// Which level-end popup rule runs after which level ids.
struct EndOfLevelPopup {
  LevelPopupRuleType Type = LevelPopupRuleType::None;
  std::vector<int32_t> IDs;
  bool operator==(const EndOfLevelPopup&) const = default;
};

// Every tuning value of the game, in one record packed as "GameConfigurationData.json".
// The JSON keys are the field names below, leading underscore included; a key the file
// leaves out (or sets to null) keeps the code default. Enumerations may be written as
// their number or their member name.
class GameConfigurationData {
 public:
  static constexpr std::string_view kFileName = "GameConfigurationData.json";
  // A developer's values in the save folder, merged over the packaged ones (the admin code
  // lives only there: the packaged record carries none).
  static constexpr std::string_view kLocalFileName = "GameConfigurationData.local.json";

  // --- read-only values ---
  float RewardedButtonInterval() const { return _rewardedButtonInterval; }
  bool IsFirstSubmitBuild() const { return _isFirstSubmitBuild; }
  bool HasDebugger() const { return _hasDebugger; }
  bool IsMultiTouch() const { return _isMultiTouch; }
  bool IsLocalizationEnabled() const { return _isLocalizationEnabled; }
  bool HasRewardedAd() const { return _hasRewardedAd; }
  const std::string& AdminModePassword() const { return _adminModePassword; }
  int32_t KeyTotalCount() const { return _keyTotalCount; }
  float SlowMotionFactor() const { return _slowMotionFactor; }
  float InteractionAreaLength() const { return _interactionAreaLength; }
  int32_t BarGoldAmount() const { return _barGoldAmount; }
  int32_t InitialStoneCount() const { return _initialStoneCount; }
  int32_t StoneMultiplier() const { return _stoneMultiplier; }
  int32_t IncomeMultiplier() const { return _incomeMultiplier; }
  int32_t InitialCoin() const { return _initialCoin; }
  int32_t InitialGem() const { return _initialGem; }
  int32_t TabContentColumns() const { return _tabContentColumns; }
  const std::vector<Korvo::Blockhaul::BoosterType>& DefaultBoosters() const { return _defaultBoosters; }
  const std::vector<BoosterAmount>& InitialBoosterAmounts() const { return _initialBoosterAmounts; }
  const std::vector<BoosterAmount>& BoosterAmountAfterRewardedAd() const { return _boosterAmountAfterRewardedAd; }
  const std::vector<BoosterAmount>& ExtraBoosterCost() const { return _extraBoosterCost; }
  const std::vector<EndOfLevelPopup>& EndOfLevelPopups() const { return _endOfLevelPopups; }
  int32_t CustomizationVehicleRandomCost() const { return _customizationVehicleRandomCost; }
  int32_t SuccessTreasureProgress() const { return _successTreasureProgress; }
  int32_t InitialStoneCost() const { return _initialStoneCost; }
  int32_t InitialIncomeCost() const { return _initialIncomeCost; }
  int32_t ExtraCoin() const { return _extraCoin; }

  // The three switches also under the names the start-up code reads them by.
  bool isLocalizationEnabled() const { return _isLocalizationEnabled; }
  bool isMultiTouch() const { return _isMultiTouch; }
  bool hasDebugger() const { return _hasDebugger; }

  // The truck's forward speed; the admin panel changes it in memory only, within
  // kMinSpeed to kMaxSpeed (beyond that the truck passes through items between two
  // physics steps, or crawls).
  static constexpr float kMinSpeed = 1.0f;
  static constexpr float kMaxSpeed = 40.0f;
  float Speed() const { return _speed; }
  void SetSpeed(float speed);

  // Whether `entered` is the admin code, exactly (case-sensitive). An empty code, which is
  // what the packaged record carries, never matches.
  bool MatchesAdminModePassword(std::string_view entered) const;

  // --- booster lookups ---
  // The booster classes offered in levels that name none, in order.
  std::vector<Korvo::Type> GetDefaultBoosters() const;
  // Amount of the single entry of that kind; 1 without one. Two entries of one kind are
  // a configuration error and throw std::logic_error naming the field and the kind.
  int32_t GetInitialBoosterCount(Korvo::Blockhaul::BoosterType type) const;
  int32_t GetExtraBoosterCount(Korvo::Blockhaul::BoosterType type) const;
  // The same for a booster class; any other class throws std::invalid_argument
  // "<class> must be Booster Type.".
  int32_t GetExtraBoosterCount(Korvo::Type boosterClass) const;
  template <class T>
  int32_t GetExtraBoosterCount() const {
    return GetExtraBoosterCount(BoosterTypeOf(BoosterTypeAttribute::Checked<T>().Type));
  }
  // The price of one extra booster: the first entry of that kind. No entry is a
  // configuration error and throws std::logic_error naming the field and the kind.
  int32_t GetExtraBoosterCost(Korvo::Blockhaul::BoosterType type) const;
  int32_t GetExtraBoosterCost(Korvo::Type boosterClass) const;
  template <class T>
  int32_t GetExtraBoosterCost() const {
    return GetExtraBoosterCost(BoosterTypeOf(BoosterTypeAttribute::Checked<T>().Type));
  }
  // The booster kind whose mark names `boosterClass`; std::invalid_argument
  // "<class> must be Booster Type." when none does.
  static Korvo::Blockhaul::BoosterType BoosterTypeOf(Korvo::Type boosterClass);

  // --- reading and writing ---
  // How Apply meets a number outside its field's range.
  enum class OutOfRange {
    Refuse,  // an error; the field keeps its value (the packaged record must be right)
    Clamp,   // a warning; the nearest valid value is used (a developer's local override)
  };
  // Sets the fields named in `values` (a JSON object) and leaves the others as they are.
  // A value of the wrong kind, or an unknown key, is returned as an error naming `file`
  // and the field, and that field keeps its value; a number out of range as `outOfRange`
  // says.
  std::vector<PackagingError> Apply(const nlohmann::json& values, std::string_view file, OutOfRange outOfRange = OutOfRange::Refuse);
  // Every field under its key.
  nlohmann::ordered_json ToJson() const;

  // The configuration checks of the packaged record: no booster kind twice in the amount
  // lists, a price for every booster kind, and no admin code.
  std::vector<PackagingError> CheckPackaged(std::string_view file) const;

  bool operator==(const GameConfigurationData&) const = default;

 private:
  friend struct GameConfigurationFields;

  float _rewardedButtonInterval = 5.0f;
  bool _isFirstSubmitBuild = false;
  bool _hasDebugger = true;
  bool _isMultiTouch = false;
  bool _isLocalizationEnabled = false;
  bool _hasRewardedAd = true;
  std::string _adminModePassword;
  int32_t _keyTotalCount = 3;
  float _slowMotionFactor = 0.05f;
  float _interactionAreaLength = 15.0f;
  int32_t _barGoldAmount = 250;
  int32_t _initialStoneCount = 0;
  int32_t _stoneMultiplier = 1;
  int32_t _incomeMultiplier = 1;
  int32_t _initialCoin = 0;
  int32_t _initialGem = 0;
  int32_t _tabContentColumns = 4;
  float _speed = 10.0f;
  std::vector<Korvo::Blockhaul::BoosterType> _defaultBoosters;
  std::vector<BoosterAmount> _initialBoosterAmounts;
  std::vector<BoosterAmount> _boosterAmountAfterRewardedAd;
  std::vector<BoosterAmount> _extraBoosterCost;
  std::vector<EndOfLevelPopup> _endOfLevelPopups;
  int32_t _customizationVehicleRandomCost = 500;
  int32_t _successTreasureProgress = 100;
  int32_t _initialStoneCost = 150;
  int32_t _initialIncomeCost = 150;
  int32_t _extraCoin = 250;
};

}  // namespace Korvo::Blockhaul
