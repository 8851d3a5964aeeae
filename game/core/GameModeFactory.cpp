/*
 * Turns the current level's game-mode value into a live component on a new object. The value is
 * checked first, then mapped to a class name through the attribute cache, and that name picks the
 * creator from a fixed table.
 */
#include "game/core/GameModeFactory.h"

#include <string>
#include <string_view>

#include "framework/attributes/AttributeCache.h"
#include "framework/extensions/EnumExtension.h"
#include "game/core/DefaultGameMode.h"
#include "game/shared/GameModeType.h"
#include "game/core/TutorialGameMode.h"
#include "game/data/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvo::Blockhaul {

namespace {
// The game-mode classes by the short names the enumeration's table gives them.
struct Creator {
  std::string_view name;
  GameMode* (*add)(Engine::GameObject& host);
};
// Names are compared exactly with the enumeration's table, so a new mode needs a row here as well
// as its entry there; without the row Create returns null.
constexpr Creator kCreators[] = {
    {"DefaultGameMode", [](Engine::GameObject& host) -> GameMode* { return host.AddComponent<DefaultGameMode>(); }},
    {"TutorialGameMode", [](Engine::GameObject& host) -> GameMode* { return host.AddComponent<TutorialGameMode>(); }},
};
}  // namespace

GameMode* GameModeFactory::Create() {
  const LevelData* data = PlayerData::Level().Data();
  GameModeType type = data ? data->GameMode : GameModeType::Default;
  if (!Extensions::EnumExtension::IsDefined(type)) {
    Engine::Log::Error("Level " + std::to_string(data ? data->ID : 0) + ": GameMode " +
                       std::to_string(static_cast<int32_t>(type)) + " names no game mode; the level is played as Default.");
    type = GameModeType::Default;
  }
  Korvo::Type mode = Attributes::AttributeCache::GetType(type);
  // The object has to exist before the search, because a creator adds its component to it.
  Engine::GameObject* host = Engine::GameObject::Create(std::string(mode.Name()));
  for (const Creator& c : kCreators)
    if (c.name == mode.Name()) return c.add(*host);
  // The table names a class that is not a game mode: nothing is left behind.
  Engine::Object::Destroy(host);
  return nullptr;
}

}  // namespace Korvo::Blockhaul
