/*
 * Keeps the player's progress towards one treasure in a saved record: a kind index, an item ID and
 * a count. The accessors load on first use, so they work even before Awake has run. Loading checks
 * the record against the treasure data and replaces it when it no longer fits or its count has
 * reached the goal. Changes to the count or the treasure are written back at once.
 */
#include "game/treasures/DeserveTreasureManager.h"

#include <algorithm>
#include <string>

#include "game/data/JsonPrefs.h"
#include "game/data/PlayerData.h"
#include "game/shared/GameConfiguration.h"
#include "game/treasures/TreasureCreator.h"
#include "game/treasures/TreasuresData.h"
#include "platform/core/Log.h"

namespace Korvo::Blockhaul {

void DeserveTreasureManager::Awake() {
  SingletonBehaviour<DeserveTreasureManager>::Awake();
  EnsureLoaded();
}

void DeserveTreasureManager::EnsureLoaded() {
  // The record doubles as the loaded flag, so the checks below run once per instance.
  if (_prefs) return;
  // Which vehicles are owned is known once the player's vehicle record has been read.
  PlayerData::Customization();
  TreasuresData::RegisterTemplate();
  _data = TreasuresData::Load(GetTransform());
  _prefs = Serialization::JsonPrefs::Read<TreasurePrefsData>();
  const std::string key = Serialization::JsonPrefs::GetKey<TreasurePrefsData>();
  const int creators = _data ? _data->Count() : 0;
  const int index = _prefs->Index();
  // -1 gets a treasure without a warning. With 3 kinds, 0 to 2 pass, while 3 or -2 is logged and
  // replaced. Without data the range is empty, so the ID check never meets a null `_data`.
  if (index == -1) {
    ResetTreasure();
  } else if (index < 0 || index >= creators) {
    Engine::Log::Warning(key + ": Index " + std::to_string(index) + " names no kind of treasure (there are " +
                         std::to_string(creators) + "); a new treasure is chosen");
    ResetTreasure();
  } else if (!_prefs->ID().empty() && !_data->GetItemData(index, _prefs->ID())) {
    Engine::Log::Warning(key + ": ID \"" + _prefs->ID() + "\" is no item of its kind of treasure; a new treasure is chosen");
    ResetTreasure();
  } else if (_prefs->Count() >= GameConfiguration::Instance().SuccessTreasureProgress()) {
    // Reaching the goal during play changes nothing here; the full record is replaced at the next
    // load or by a direct reset.
    ResetTreasure();
  }
}

void DeserveTreasureManager::Save() { Serialization::JsonPrefs::Save<TreasurePrefsData>(*_prefs); }

const TreasurePrefsData& DeserveTreasureManager::Record() {
  EnsureLoaded();
  return *_prefs;
}

TreasuresData* DeserveTreasureManager::Data() {
  EnsureLoaded();
  return _data.Get();
}

int32_t DeserveTreasureManager::Count() { return Record().Count(); }

void DeserveTreasureManager::SetCount(int32_t value) {
  EnsureLoaded();
  value = std::clamp(value, 0, TreasurePrefsData::kMaxCount);
  // An unchanged count, after clamping, costs no save.
  if (_prefs->Count() == value) return;
  _prefs->SetCount(value);
  Save();
}

int32_t DeserveTreasureManager::AddStones(int32_t stones) {
  // Summed in 64 bits, as 2,000,000,000 twice would overflow int32_t; a negative amount adds
  // nothing.
  const int64_t sum = int64_t{Count()} + std::max(stones, 0);
  SetCount(static_cast<int32_t>(std::min<int64_t>(sum, TreasurePrefsData::kMaxCount)));
  return Count();
}

void DeserveTreasureManager::ResetTreasure() {
  if (!_prefs) _prefs = Serialization::JsonPrefs::Read<TreasurePrefsData>();
  TreasuresData* data = _data.Get();
  if (!data) throw std::logic_error("Creators is not empty.");
  auto [index, creator] = data->GetRandom();
  ItemData* item = creator ? creator->Random(-1) : nullptr;
  _prefs->SetIndex(index);
  // With no item the ID stays empty, which loading accepts and GetTreasureData answers with null.
  _prefs->SetID(item ? item->ID() : std::string());
  _prefs->SetCount(0);
  Save();
}

ItemData* DeserveTreasureManager::GetTreasureData() {
  EnsureLoaded();
  if (_prefs->ID().empty() || !_data) return nullptr;
  return _data->GetItemData(_prefs->Index(), _prefs->ID());
}

TreasureCreator* DeserveTreasureManager::GetTreasureCreator() {
  EnsureLoaded();
  TreasureCreator* creator = _data ? _data->GetCreator(_prefs->Index()) : nullptr;
  if (creator) creator->Initialize(_prefs->ID());
  return creator;
}

}  // namespace Korvo::Blockhaul
