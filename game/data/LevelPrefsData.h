#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/TypeName.h"
#include "game/shared/LevelStatus.h"
#include "game/data/ILevel.h"
#include "game/data/JsonMembers.h"
#include "game/data/PrefsData.h"
#include "game/level/LevelData.h"

namespace Korvo::Blockhaul {

// Which level the player is on and how the current attempt stands. Only the number
// ("CurrentID") and the status are stored; the level data in play is chosen again at
// every start. Nothing here saves by itself: the owner saves after a change.
class LevelPrefsData : public Serialization::PrefsData, public ILevel {
 public:
  static constexpr std::string_view kFullName = "Korvo.Blockhaul.LevelPrefsData";

  LevelPrefsData() = default;

  int32_t NumberOf() const override { return _currentID; }
  LevelStatus Status() const { return _status; }
  void SetStatus(LevelStatus status) { _status = status; }
  // The level data in play; null until Initialize or Load.
  const LevelData* Data() const { return _data ? &*_data : nullptr; }

  // Status back to None and the data of the current number in play.
  void Initialize();
  // Moves to level `id` (status None, its data in play), unless that level is already
  // in play. A number outside 1 … kMaxLevelNumber means the nearest one.
  void Load(int32_t id);
  // The booster classes offered in the level in play: the level's own kinds, or the
  // configuration's defaults when the level names none (or no level is in play).
  std::vector<Korvo::Type> GetBoosters() const;

  // The highest level number: a level every ten seconds, day and night, for three years.
  // Advancing from it stays on it, so the number never overflows.
  static constexpr int32_t kMaxLevelNumber = 10'000'000;

  static void DescribeMembers(Serialization::MemberTable<LevelPrefsData>& m) {
    m.Member("CurrentID", &LevelPrefsData::_currentID)
        .Range(1, kMaxLevelNumber)
        .Default([] { return 1; })
        .Property("Status", &LevelPrefsData::Status, &LevelPrefsData::SetStatus)
        .Range(static_cast<int32_t>(LevelStatus::None), static_cast<int32_t>(LevelStatus::Failed))
        .Default([] { return LevelStatus::None; });
    // Data and NumberOf are not persisted.
  }

 protected:
  void OnReset() override;

 private:
  // The catalogue level of that number, else the generated one.
  static LevelData LevelFor(int32_t id);

  int32_t _currentID = 1;
  LevelStatus _status = LevelStatus::None;
  std::optional<LevelData> _data;
};

}  // namespace Korvo::Blockhaul
