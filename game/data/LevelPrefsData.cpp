/*
 * Keeps the level number, the attempt's status and the level data in step. LevelFor turns a number
 * into data, from the catalogue first and generated otherwise. Initialize does this for the number
 * already held, as after a read, while Load changes the number. After OnReset there is no data
 * until one of them runs.
 */
#include "game/data/LevelPrefsData.h"

#include "framework/extensions/EnumExtension.h"
#include "game/shared/GameConfiguration.h"
#include "game/data/StoredNumber.h"
#include "game/level/LevelManager.h"
#include "game/shared/BoosterType.h"

namespace Korvo::Blockhaul {

LevelData LevelPrefsData::LevelFor(int32_t id) {
  if (const LevelData* found = LevelManager::FindLevelData(id)) return *found;
  return RandomLevel::Get(id);
}

void LevelPrefsData::Initialize() {
  _status = LevelStatus::None;
  _data = LevelFor(_currentID);
}

void LevelPrefsData::Load(int32_t id) {
  id = ClampStored(id, 1, kMaxLevelNumber);
  // The data is tested too, because a fresh record already holds number 1 with nothing in play,
  // and Load(1) must still fill it.
  if (id == _currentID && _data) return;
  _currentID = id;
  _status = LevelStatus::None;
  _data = LevelFor(id);
}

std::vector<Korvo::Type> LevelPrefsData::GetBoosters() const {
  // A level that lists no booster field at all takes the defaults; an empty list offers none.
  if (!_data || !_data->Boosters) return GameConfiguration::Instance().GetDefaultBoosters();
  std::vector<Korvo::Type> boosters;
  boosters.reserve(_data->Boosters->size());
  for (BoosterType kind : *_data->Boosters)
    if (const auto* mark = Extensions::EnumExtension::GetCustomAttribute<BoosterTypeAttribute>(kind)) boosters.push_back(mark->Type);
  return boosters;
}

void LevelPrefsData::OnReset() {
  _currentID = 1;
  _status = LevelStatus::None;
  _data.reset();
}

}  // namespace Korvo::Blockhaul
