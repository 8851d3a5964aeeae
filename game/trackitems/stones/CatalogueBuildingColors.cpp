/*
 * Picks one building's colours from the packed catalogue by a seeded draw and keeps the answer
 * until the runtime resets its statics.
 */
#include "game/trackitems/stones/CatalogueBuildingColors.h"

#include <optional>

#include "game/data/PlayerData.h"
#include "game/level/RandomGenerator.h"
#include "game/world/BuildingsData.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
std::optional<std::vector<std::string>>& Chosen() {
  static std::optional<std::vector<std::string>> chosen;
  // A static initialiser runs once, so the reset is registered on the first call only, however
  // often the colours are asked for.
  static const bool registered = [] {
    Engine::Runtime::RegisterStaticReset([] { chosen.reset(); });
    return true;
  }();
  (void)registered;
  return chosen;
}

std::vector<std::string> Choose() {
  const std::optional<std::string> text = Engine::Resources::LoadText(BuildingsData::kFileName);
  if (!text) {
    Engine::Log::Error(std::string("Stones: ") + std::string(BuildingsData::kFileName) + " is missing; no stone colours");
    return {};
  }
  try {
    BuildingsData data = BuildingsData::Parse(*text, BuildingsData::kFileName);
    // An empty catalogue leaves no index to draw, so it ends here with no colours.
    if (data.Buildings.empty()) return {};
    const LevelData* level = PlayerData::Level().Data();
    // Without a level the draw uses seed 0 and still picks a building.
    const int32_t seed = level ? level->Seed() : 0;
    const int32_t index = RandomGenerator::Next(0, static_cast<int32_t>(data.Buildings.size()), seed);
    return data.Buildings[static_cast<size_t>(index)].Colors;
  } catch (const Engine::JsonException& e) {
    Engine::Log::Error(std::string("Stones: ") + e.what());
    return {};
  }
}
}  // namespace

std::vector<std::string> CatalogueBuildingColors::Current() {
  std::optional<std::vector<std::string>>& chosen = Chosen();
  // An empty result counts as chosen too, so a missing or unreadable file is not loaded again, nor
  // its error logged again, before a reset.
  if (!chosen) chosen = Choose();
  return *chosen;
}

}  // namespace Korvo::Blockhaul
