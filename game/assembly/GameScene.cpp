#include "game/assembly/GameScene.h"

#include <memory>

#include "framework/pool/PoolManager.h"
#include "game/assembly/SoundTable.h"
#include "game/core/GameManager.h"
#include "game/core/MainManager.h"
#include "game/core/VehicleFactory.h"
#include "game/core/Wrapper.h"
#include "game/items/CoinInventory.h"
#include "game/items/HealthInventory.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/items/effects/ConfettiManager.h"
#include "game/items/effects/ParticleManager.h"
#include "game/level/DataSource.h"
#include "game/screens/HUDLoadingState.h"
#include "game/screens/HUDManager.h"
#include "game/screens/HUDStateManager.h"
#include "game/screens/LoadingHUD.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/PlayHUD.h"
#include "game/screens/ScreenBuilders.h"
#include "game/shared/StartupLog.h"
#include "game/trackitems/gates/GateManager.h"
#include "game/treasures/DeserveTreasureManager.h"
#include "game/trackitems/gates/GateMaterialManager.h"
#include "game/trackitems/pickups/PickupManagers.h"
#include "game/trackitems/stones/StonePickupManager.h"
#include "game/truck/InputManager.h"
#include "game/truck/SlowMotionManager.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/BuildingsManager.h"
#include "game/world/Daylight.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/obstacles/ObstacleManager.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Korvo::Blockhaul {

namespace {

// The scene's pool, which reports its start like the other start-up components.
class ScenePoolManager : public PoolManager {
 protected:
  void Awake() override {
    StartupLog::Report(*this, "PoolManager");
    PoolManager::Awake();
  }
};

// The HUD's screens, in drawing order: a new screen adds its builder here.
using ScreenBuilder = void (*)(Engine::Transform* hud);
constexpr ScreenBuilder kScreens[] = {
    [](Engine::Transform* hud) { LoadingHUD::Build(hud); },
    [](Engine::Transform* hud) { MenuHUD::Build(hud); },
    [](Engine::Transform* hud) { PlayHUD::Build(hud); },
};

void BuildInventories() {
  Engine::GameObject* go = Engine::GameObject::Create("InventorySystem");
  auto* system = go->AddComponent<InventorySystem>();
  system->SetItems({go->AddComponent<StoneInventory>(), go->AddComponent<CoinInventory>(),
                    go->AddComponent<HealthInventory>()});
}

void BuildHUD() {
  Engine::GameObject* hud = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("HUD");
  hud->AddComponent<Engine::UI::Canvas>();
  hud->AddComponent<Engine::UI::GraphicRaycaster>();
  hud->AddComponent<HUDManager>();
  for (ScreenBuilder build : kScreens) build(hud->GetTransform());
}

// The looks of the gates, and the pooled bursts, labels and confetti of pickups and
// celebrations.
void BuildEffects() {
  Engine::GameObject::Create("GateMaterialManager")->AddComponent<GateMaterialManager>();
  ParticleManager::CreateDefault();
  ConfettiManager::CreateDefault();
}

// The level controller with its data source and the scene objects it drives. The road
// and scenery builders are made before it: equal ranks start in creation order, and the
// controller's first Prepare asks for a road.
GameManager* BuildLevelController() {
  TrackManager* trackManager = TrackManager::CreateDefault();
  EnvironmentManager* environment = EnvironmentManager::CreateDefault();

  Engine::GameObject* controller = Engine::GameObject::Create("GameManager");
  controller->AddComponent<DataSource>();
  auto* gameManager = controller->AddComponent<GameManager>();
  GameManager::SceneReferences references;
  references.trackManager = trackManager;
  references.environmentManager = environment;
  references.obstacleManager = ObstacleManager::CreateDefault();
  StonePickupManager* stonePickups = StonePickupManager::CreateDefault();
  BuildingsManager* buildings = BuildingsManager::CreateDefault(stonePickups);
  // The road's stones come in the colours of the building they will assemble.
  stonePickups->SetBuildingColors(buildings);
  references.stonePickupManager = stonePickups;
  references.buildingsManager = buildings;
  references.gateManager = GateManager::CreateDefault();
  references.coinPickupManager = CoinPickupManager::CreateDefault();
  references.goldPickupManager = GoldPickupManager::CreateDefault();
  references.keyPickupManager = KeyPickupManager::CreateDefault();
  references.slowMotionManager = Engine::GameObject::Create("SlowMotionManager")->AddComponent<SlowMotionManager>();
  references.customizationContainerTransform = Engine::GameObject::Create("CustomizationContainer")->GetTransform();
  references.deserveContainerTransform = Engine::GameObject::Create("DeserveContainer")->GetTransform();
  gameManager->SetSceneReferences(std::move(references));
  // Claimed and lost treasures are replaced by new ones.
  gameManager->SetDeserveTreasures(DeserveTreasureManager::Instance());
  return gameManager;
}

// The service locator, which starts the HUD's state machine in the loading state.
void BuildWrapper(GameManager* gameManager) {
  auto* wrapper = Engine::GameObject::Create("Wrapper")->AddComponent<Wrapper>();
  wrapper->SetGameManager(gameManager);
  wrapper->SetHUD(std::make_unique<HUDStateManager>(),
                  [](IWrapper* services) { return std::make_shared<HUDLoadingState>(services); });
}

}  // namespace

void GameScene::BuildBootScene() {
  SoundTable::Build();
  // The first frame shows the loading screen while the game scene is built behind it;
  // that scene brings its own, and this one goes with the boot scene.
  Engine::GameObject* hud = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("BootHUD");
  hud->AddComponent<Engine::UI::Canvas>();
  LoadingHUD::Build(hud->GetTransform());
  Engine::GameObject::Create("MainManager")->AddComponent<MainManager>();
}

void GameScene::BuildGameScene() {
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();

  BuildInventories();
  BuildHUD();
  BuildPopupLayer();
  Engine::GameObject::Create("PoolManager")->AddComponent<ScenePoolManager>();
  BuildEffects();
  VirtualCameraManager::CreateDefault();
  Daylight::Build();
  Engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
  GameManager* gameManager = BuildLevelController();
  BuildWrapper(gameManager);
  Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();

  runtime.EndConstruction();
}

}  // namespace Korvo::Blockhaul
