#include "game/assembly/GameRegistration.h"

#include <string>
#include <vector>

#include "game/assembly/GameScene.h"
#include "game/assembly/GameTemplates.h"
#include "game/assembly/PackagingValidator.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"

namespace Korvo::Blockhaul {

int RegisterGame(Engine::Runtime& runtime) {
  // Broken packaged data would show up as a broken level mid-game; refuse to start
  // instead, naming every problem.
  std::vector<PackagingError> errors = ValidatePackagedData(Engine::Resources::DataDirectory());
  // Warnings are for the designers' tool; only errors stop the game.
  std::erase_if(errors, [](const PackagingError& e) { return e.warning; });
  if (!errors.empty()) {
    for (const PackagingError& e : errors) Engine::Log::Error("Packaged data: " + e.ToString());
    Engine::Log::Error("The game cannot start: " + std::to_string(errors.size()) + " problem(s) in the packaged data at " +
                       Engine::Resources::DataDirectory() + ".");
    return 1;
  }
  GameTemplates::RegisterAll();
  runtime.AddSceneToBuild(GameScene::kBootSceneName, GameScene::BuildBootScene);
  runtime.AddSceneToBuild(GameScene::kGameSceneName, GameScene::BuildGameScene);
  return 0;
}

}  // namespace Korvo::Blockhaul
