#pragma once

namespace Korvo::Blockhaul {

// The two scenes of the game, as builder functions registered in build order.
class GameScene {
 public:
  GameScene() = delete;

  static constexpr const char* kBootSceneName = "Boot";
  static constexpr const char* kGameSceneName = "Game";

  // The first scene: the start-up manager alone.
  static void BuildBootScene();
  // Every gameplay component: the inventories, the HUD with its screens, the pool, the
  // service locator, the cameras and input, the vehicle factory, the road and scenery
  // builders and the level controller.
  // Built as one construction, so the components start in ascending rank once all exist.
  static void BuildGameScene();
};

}  // namespace Korvo::Blockhaul
