/*
 * Holds the process-wide list of levels and answers requests for a level by number. Initialize
 * reads the index, then the level files it names, and last lets remote levels replace packaged
 * ones. FindLevelData and RandomLevel::Get call Initialize themselves, whereas Levels and
 * IsInitialized just report the current state. A number the catalogue lacks is answered with a
 * copy of another level, or a default one, under the requested number. A missing or malformed
 * level file is logged and skipped, and loading goes on with the rest.
 */
#include "game/level/LevelManager.h"

#include <algorithm>

#include "game/level/LevelValidation.h"
#include "game/level/RandomGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/services/RemoteConfig.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
struct Catalogue {
  bool initialized = false;
  std::vector<LevelData> levels;
};

Catalogue& TheCatalogue() {
  // Built on first use, so it is ready even for a call made while other static objects are still
  // being set up.
  static Catalogue c;
  return c;
}

const bool kRegistered = [] {
  Engine::Runtime::RegisterStaticReset([] { LevelManager::Reset(); });
  return true;
}();

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\xEF\xBB\xBF";  // also a byte-order mark left at the start
  size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}
}  // namespace

const std::vector<LevelData>& LevelManager::Levels() { return TheCatalogue().levels; }

bool LevelManager::IsInitialized() { return TheCatalogue().initialized; }

void LevelManager::Reset() {
  (void)kRegistered;
  // The next Initialize loads everything again. Pointers that FindLevelData returned earlier are
  // no longer valid after this.
  TheCatalogue() = Catalogue{};
}

void LevelManager::Initialize() {
  Catalogue& c = TheCatalogue();
  if (c.initialized) return;
  // Set before loading, so a load that finds nothing also counts as done: the catalogue stays
  // empty until Reset, and the files are not read again on each lookup.
  c.initialized = true;
  c.levels = LoadLevels();
  ApplyRemoteOverride(c.levels);
}

std::vector<std::string> LevelManager::SplitIndex(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  // Equality is allowed so that the empty piece after a closing bar is visited and dropped: "a|
  // |b|" gives "a" and "b".
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    std::string_view piece = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    piece = Trim(piece);
    if (!piece.empty()) names.emplace_back(piece);
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return names;
}

std::vector<LevelData> LevelManager::LoadLevels() {
  std::vector<LevelData> levels;
  auto index = Engine::Resources::LoadText(kIndexFile);
  if (!index) {
    Engine::Log::Error(std::string(kIndexFile) + ": the level index is missing from the data folder \"" +
                       Engine::Resources::DataDirectory() + "\"; no levels are loaded");
    return levels;
  }
  for (const std::string& name : SplitIndex(*index)) {
    if (name.find(kLevelFileMarker) == std::string::npos) continue;
    auto text = Engine::Resources::LoadText(name);
    if (!text) {
      Engine::Log::Error(name + ": listed in " + std::string(kIndexFile) + " but missing or unreadable; its levels are skipped");
      continue;
    }
    try {
      LevelsData doc = LevelsData::Parse(*text, name);
      // Reached only once the whole file has parsed, so a file with one bad level adds none of its
      // levels.
      levels.insert(levels.end(), std::make_move_iterator(doc.Levels.begin()), std::make_move_iterator(doc.Levels.end()));
    } catch (const Engine::JsonException& ex) {
      Engine::Log::Error(std::string(ex.what()) + "; the levels of this file are skipped");
    }
  }
  return levels;
}

int LevelManager::ApplyRemoteOverride(std::vector<LevelData>& catalogue) {
  auto text = Engine::RemoteConfig::GetString(kRemoteKey);
  if (!text || text->empty()) return 0;
  const std::string source = "remote " + std::string(kRemoteKey);
  LevelValidation::DocumentCheck check = LevelValidation::CheckDocument(*text, source);
  // The remote document is taken whole or not at all: if it fails the check, no packaged level has
  // been touched yet.
  if (!check.Ok()) {
    for (const auto& e : check.errors)
      if (!e.warning) Engine::Log::Warning(e.ToString());
    Engine::Log::Warning(source + ": the remote levels are ignored; the packaged levels stay in play");
    return 0;
  }
  size_t n = std::min(check.levels.size(), catalogue.size());
  // Levels are matched by position, not by ID: 3 remote levels replace the first 3 of 10 packaged
  // ones, and of 12 the last 2 are ignored. The catalogue never grows here.
  for (size_t i = 0; i < n; ++i) catalogue[i] = std::move(check.levels[i]);
  if (check.levels.size() > catalogue.size())
    Engine::Log::Warning(source + ": " + std::to_string(check.levels.size() - catalogue.size()) +
                         " entries beyond the catalogue's " + std::to_string(catalogue.size()) + " levels are ignored");
  return static_cast<int>(n);
}

const LevelData* LevelManager::FindLevelData(int32_t id) {
  Initialize();
  // The first level wins when two share an ID. The pointer leads into the catalogue itself, so
  // copy the record to keep or change it.
  for (const auto& level : TheCatalogue().levels)
    if (level.ID == id) return &level;
  return nullptr;
}

LevelData LevelManager::GetLevelOrRandom(int32_t id) {
  if (const LevelData* level = FindLevelData(id)) return *level;
  return RandomLevel::Get(id);
}

LevelData RandomLevel::Get(int32_t id) {
  LevelManager::Initialize();
  std::vector<int32_t> ids;
  for (const auto& level : LevelManager::Levels()) ids.push_back(level.ID);
  // Level 1 is kept out of the draw and serves only as the fallback when there is no other level.
  if (auto first = std::find(ids.begin(), ids.end(), 1); first != ids.end()) ids.erase(first);
  LevelData copy;
  if (ids.empty()) {
    const LevelData* one = LevelManager::FindLevelData(1);
    Engine::Log::Error("Level " + std::to_string(id) + ": the level catalogue holds no level other than 1 to replay; " +
                       (one ? "level 1 is replayed" : "a generated default level is played"));
    if (one) copy = *one;
  } else {
    // The first value of the number's sequence, whatever seeded draws came before: the
    // shared generator would otherwise continue a running sequence of the same seed (as
    // after this level's road was laid) and pick another level for the same number.
    // Later draws with this seed (the road) continue after it.
    int32_t k = RandomGenerator::Next(RandomGenerator::Reseed(id), 0, static_cast<int32_t>(ids.size()));
    // The ID was taken from the catalogue just above, so the lookup finds a level.
    copy = *LevelManager::FindLevelData(ids[static_cast<size_t>(k)]);
  }
  // Must follow the copying, which overwrites the whole record. A level without a stored seed then
  // takes the new number as its seed, so a generated road differs from the original's; a stored
  // seed is kept.
  copy.ID = id;
  return copy;
}

}  // namespace Korvo::Blockhaul
