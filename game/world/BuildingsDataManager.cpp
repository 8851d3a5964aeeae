/*
 * Holds the usable buildings of the packed file together with the player's saved record, and picks
 * which building comes next. Both live in one State shared by the whole runtime. Each public
 * method calls Initialize first, which loads them once and brings the record in line with the
 * catalogue. Next then moves the record on and saves it.
 */
#include "game/world/BuildingsDataManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "game/data/BuildingsPrefsData.h"
#include "game/data/JsonPrefs.h"
#include "game/data/PlayerData.h"
#include "game/level/RandomGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"

namespace Korvo::Blockhaul {

namespace {

struct State {
  bool initialized = false;
  std::vector<BuildingData> buildings;
  std::unique_ptr<BuildingsPrefsData> data;
};

// The reset hook is registered once, on first use. A reset replaces the whole State, so building
// pointers and references handed out earlier must not be kept across it.
State& Current() {
  static State state;
  static const bool registered = [] {
    // Each runtime (each test) has its own store and data folder: read both again.
    Engine::Runtime::RegisterStaticReset([] { state = State{}; });
    return true;
  }();
  (void)registered;
  return state;
}

int32_t LevelSeed() {
  const LevelData* level = PlayerData::Level().Data();
  return level ? level->Seed() : LevelData::kNoSeed;
}

// The buildings of the packed file that pass the packaging checks; the others are
// reported by name and left out, so one broken building never breaks a level.
std::vector<BuildingData> ReadCatalogue() {
  const std::string file(BuildingsData::kFileName);
  const std::optional<std::string> text = Engine::Resources::LoadText(file);
  if (!text) {
    Engine::Log::Error("Buildings: " + file + " is missing; levels end without a building");
    return {};
  }
  BuildingsDocumentCheck check = BuildingsData::CheckDocument(*text, file);
  // Errors without a building ID, such as a syntax error, are only logged; they match no building
  // below.
  for (const PackagingError& e : check.errors) Engine::Log::Error("Buildings: " + e.ToString());
  std::vector<BuildingData> out;
  for (BuildingData& b : check.data.Buildings) {
    // The match is by ID, so when two records share ID 7 the "used twice" error carries 7 and both
    // of them are left out.
    const bool broken = std::any_of(check.errors.begin(), check.errors.end(),
                                    [&](const PackagingError& e) { return e.buildingID && *e.buildingID == b.ID; });
    const bool repeated = std::any_of(out.begin(), out.end(), [&](const BuildingData& o) { return o.ID == b.ID; });
    if (!broken && !repeated) out.push_back(std::move(b));
  }
  return out;
}

bool Known(const std::vector<BuildingData>& buildings, int32_t id) {
  return std::any_of(buildings.begin(), buildings.end(), [id](const BuildingData& b) { return b.ID == id; });
}

void Save(const BuildingsPrefsData& data) { Serialization::JsonPrefs::Save<BuildingsPrefsData>(data); }

}  // namespace

void BuildingsDataManager::Initialize() {
  State& s = Current();
  if (s.initialized) return;
  // Set before the reading, so a missing file is reported once and not tried again on every call.
  s.initialized = true;
  s.buildings = ReadCatalogue();
  s.data = Serialization::JsonPrefs::Read<BuildingsPrefsData>();
  BuildingsPrefsData& data = *s.data;
  // The record is already loaded, so Data() works, but with no catalogue to compare against it
  // must stay as it is; otherwise every completed building would be dropped as unknown.
  if (s.buildings.empty()) return;

  // A record written against another catalogue (an update removed a building) keeps only
  // what still exists; a building that is gone is chosen afresh.
  bool changed = false;
  const size_t before = data.IDs.size();
  std::vector<int32_t> kept;
  // Keeps the first occurrence of each known ID in its order. With buildings 1, 2 and 3 in the
  // catalogue, a saved list of 2, 9, 2 becomes just 2 and the warning counts two dropped.
  for (int32_t id : data.IDs)
    if (Known(s.buildings, id) && std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
  if (kept.size() != before) {
    Engine::Log::Warning("Buildings: the saved record lists " + std::to_string(before - kept.size()) +
                         " building(s) that are not in the catalogue or listed twice; they are dropped");
    data.IDs = std::move(kept);
    changed = true;
  }
  if (data.CurrentID != BuildingsPrefsData::kNone && !Known(s.buildings, data.CurrentID)) {
    Engine::Log::Warning("Buildings: the saved CurrentID " + std::to_string(data.CurrentID) +
                         " is not in the catalogue; another building is chosen");
    // Clearing the ID leads into the draw below, which also marks the record as changed.
    data.CurrentID = BuildingsPrefsData::kNone;
  }
  if (data.CurrentID == BuildingsPrefsData::kNone) {
    const int32_t n = static_cast<int32_t>(s.buildings.size());
    // Draws from the whole catalogue, including buildings already listed as completed.
    data.CurrentID = s.buildings[static_cast<size_t>(RandomGenerator::Next(0, n, LevelSeed()))].ID;
    changed = true;
  }
  if (changed) Save(data);
}

const BuildingData* BuildingsDataManager::GetBuildingData() {
  Initialize();
  return GetBuildingData(Current().data->CurrentID);
}

const BuildingData* BuildingsDataManager::GetBuildingData(int32_t id) {
  Initialize();
  for (const BuildingData& b : Current().buildings)
    if (b.ID == id) return &b;
  return nullptr;
}

// With buildings 1, 2 and 3, completed list 1 and current 3, the list becomes 1, 3 and only 2 can
// be drawn. The following call adds 2, finds nothing left and starts a new cycle with all three.
// The current building changes at once, so a caller still showing the completed one needs its own
// copy.
void BuildingsDataManager::Next() {
  Initialize();
  State& s = Current();
  if (s.buildings.empty()) return;
  BuildingsPrefsData& data = *s.data;
  // The current building may already be listed, since the draw in Initialize doesn't exclude
  // completed ones; the search keeps it from being listed twice.
  if (std::find(data.IDs.begin(), data.IDs.end(), data.CurrentID) == data.IDs.end()) data.IDs.push_back(data.CurrentID);
  std::vector<int32_t> candidates;
  for (const BuildingData& b : s.buildings)
    if (std::find(data.IDs.begin(), data.IDs.end(), b.ID) == data.IDs.end()) candidates.push_back(b.ID);
  if (candidates.empty()) {
    // Every building has been completed once: a new cycle, in which the building just
    // completed may come again.
    data.Reset();
    for (const BuildingData& b : s.buildings) candidates.push_back(b.ID);
  }
  const int32_t count = static_cast<int32_t>(candidates.size());
  data.CurrentID = candidates[static_cast<size_t>(RandomGenerator::Next(0, count, LevelSeed()))];
  Save(data);
}

const std::vector<BuildingData>& BuildingsDataManager::Buildings() {
  Initialize();
  return Current().buildings;
}

const BuildingsPrefsData& BuildingsDataManager::Data() {
  Initialize();
  return *Current().data;
}

}  // namespace Korvo::Blockhaul
