/*
 * Holds one object per core record and reads it through JsonPrefs when it is first asked for. Four
 * records share Cached; the level has its own path, because reading it must also put a level in
 * play. NextLevel and LoadLevel change that same object and then save it whole. A runtime reset
 * destroys the objects, so a reference handed out earlier must not be kept across it.
 */
#include "game/data/PlayerData.h"

#include <memory>

#include "game/data/JsonPrefs.h"
#include "game/data/StoredNumber.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

namespace {

struct Records {
  std::unique_ptr<LevelPrefsData> level;
  std::unique_ptr<SettingsPrefsData> settings;
  std::unique_ptr<GamePrefsData> game;
  std::unique_ptr<CollectedPrefsData> collected;
  std::unique_ptr<CustomizationPrefsData> customization;
};

Records& State() {
  static Records records;
  return records;
}

// The records belong to the runtime's store: a new runtime reads them again.
const bool kResetRegistered = [] {
  Engine::Runtime::RegisterStaticReset([] { State() = Records{}; });
  return true;
}();

template <class T>
T& Cached(std::unique_ptr<T>& slot) {
  (void)kResetRegistered;
  if (!slot) slot = Serialization::JsonPrefs::Read<T>();
  return *slot;
}

}  // namespace

LevelPrefsData& PlayerData::Level() {
  auto& slot = State().level;
  if (!slot) {
    (void)kResetRegistered;
    // The slot is filled before NextLevel runs, since that calls Level again and would recurse
    // without end on an empty slot. A win stored at level 7 becomes level 8 with status None,
    // saved at once.
    slot = Serialization::JsonPrefs::Read<LevelPrefsData>();
    if (slot->Status() == LevelStatus::Succeed) NextLevel();
    else slot->Initialize();
  }
  return *slot;
}

SettingsPrefsData& PlayerData::SettingsData() { return Cached(State().settings); }
GamePrefsData& PlayerData::GameData() { return Cached(State().game); }
CollectedPrefsData& PlayerData::Collected() { return Cached(State().collected); }
CustomizationPrefsData& PlayerData::Customization() { return Cached(State().customization); }

bool PlayerData::IsTutorial() {
  const LevelData* data = Level().Data();
  return data && data->GameMode == GameModeType::Tutorial;
}

void PlayerData::NextLevel() {
  LevelPrefsData& level = Level();
  level.Load(SaturatingAdd(level.NumberOf(), 1));
  SaveLevel();
}

void PlayerData::LoadLevel(int32_t id) {
  Level().Load(id);
  SaveLevel();
}

void PlayerData::ResetLevel() { SaveLevel(); }

void PlayerData::SaveLevel() { Serialization::JsonPrefs::Save<LevelPrefsData>(Level()); }

}  // namespace Korvo::Blockhaul
