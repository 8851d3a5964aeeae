/*
 * Builds the boot scene and the game scene in code, object by object. The boot scene holds just
 * the MainManager, while the game scene gets inventories, HUD, pool, camera, track builder, level
 * controller, wrapper and vehicle factory. Objects that others refer to are made first and then
 * handed over through setters: the inventories to their system, the track builder and containers
 * to the GameManager, and the GameManager to the Wrapper. The helpers make full-size HUD screens
 * and fill the loading screen.
 */
#include "game/core/GameScene.h"

#include "framework/pool/PoolManager.h"
#include "game/core/EmptyTrackBuilder.h"
#include "game/core/GameManager.h"
#include "game/core/MainManager.h"
#include "game/core/StartupLog.h"
#include "game/core/VehicleFactory.h"
#include "game/core/Wrapper.h"
#include "game/items/CoinInventory.h"
#include "game/items/HealthInventory.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/level/DataSource.h"
#include "game/screens/HUDManager.h"
#include "game/screens/LoadingHUD.h"
#include "game/screens/MenuHUD.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Korvo::Blockhaul {

namespace {

// The scene's pool, which reports its start like the other start-up components.
class ScenePoolManager : public PoolManager {
 protected:
  void Awake() override {
    // Reported before the base class wakes, so the start-up log has the entry before the pool does
    // its own work.
    StartupLog::Report(*this, "PoolManager");
    PoolManager::Awake();
  }
};

// Makes a child that fills its parent: the anchors span 0 to 1 on both axes and the offsets are
// zero, so under a 1080 by 1920 parent it measures 1080 by 1920 and follows later size changes.
Engine::GameObject* Screen(const char* name, Engine::Transform* parent) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
  // The cast holds because the object was created with a RectTransform as its transform.
  auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  return go;
}

void BuildLoadingScreen(Engine::Transform* hud) {
  Engine::GameObject* screen = Screen("LoadingHUD", hud);
  auto* view = screen->AddComponent<LoadingHUD>();

  Engine::GameObject* container = Screen("Container", screen->GetTransform());
  auto* background = container->AddComponent<Engine::UI::Image>();
  background->SetColor(Engine::Color::FromBytes(0x2B, 0x6C, 0xB0));
  container->AddComponent<Engine::UI::CanvasGroup>();

  Engine::GameObject* spinner = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Spinner", container->GetTransform());
  auto* spinnerRect = static_cast<Engine::UI::RectTransform*>(spinner->GetTransform());
  spinnerRect->SetAnchorMin({0.5f, 0.5f});
  spinnerRect->SetAnchorMax({0.5f, 0.5f});
  // With both anchors on the centre point there is no stretch, so the size delta is the whole
  // size, 160 by 160.
  spinnerRect->SetSizeDelta({160, 160});
  spinner->AddComponent<Engine::UI::Image>()->SetColor(Engine::Color::FromBytes(0xFF, 0xD7, 0x24));

  // The view gets the background image and the spinner's transform, so both must exist by this
  // point.
  view->SetContainer(background);
  view->SetSpinner(spinner->GetTransform());
}

}  // namespace

void GameScene::BuildBootScene() {
  Engine::GameObject::Create("MainManager")->AddComponent<MainManager>();
}

void GameScene::BuildGameScene() {
  Engine::Runtime& runtime = Engine::Runtime::Current();
  // Creation and wiring both happen between this call and EndConstruction; new objects and their
  // links belong inside the same pair.
  runtime.BeginConstruction();

  Engine::GameObject* inventories = Engine::GameObject::Create("InventorySystem");
  auto* inventorySystem = inventories->AddComponent<InventorySystem>();
  auto* stones = inventories->AddComponent<StoneInventory>();
  auto* coins = inventories->AddComponent<CoinInventory>();
  auto* health = inventories->AddComponent<HealthInventory>();
  // The system is told its inventories explicitly, so a new inventory component has to be added to
  // this list too.
  inventorySystem->SetItems({stones, coins, health});

  Engine::GameObject* hud = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("HUD");
  hud->AddComponent<Engine::UI::Canvas>();
  hud->AddComponent<Engine::UI::GraphicRaycaster>();
  hud->AddComponent<HUDManager>();
  BuildLoadingScreen(hud->GetTransform());
  Screen("MenuHUD", hud->GetTransform())->AddComponent<MenuHUD>();

  Engine::GameObject::Create("PoolManager")->AddComponent<ScenePoolManager>();

  Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
  camera->SetTag(Engine::Camera::kMainCameraTag);
  camera->AddComponent<Engine::Camera>();

  // Made ahead of the GameManager, whose scene references need it.
  auto* trackBuilder = Engine::GameObject::Create("TrackManager")->AddComponent<EmptyTrackBuilder>();

  Engine::GameObject* controller = Engine::GameObject::Create("GameManager");
  // The layout source sits on the same object as the GameManager and is added before it.
  controller->AddComponent<DataSource>();
  auto* gameManager = controller->AddComponent<GameManager>();
  GameManager::SceneReferences references;
  references.trackManager = trackBuilder;
  references.customizationContainerTransform = Engine::GameObject::Create("CustomizationContainer")->GetTransform();
  references.deserveContainerTransform = Engine::GameObject::Create("DeserveContainer")->GetTransform();
  gameManager->SetSceneReferences(std::move(references));

  // The wrapper needs the finished GameManager pointer, so it comes after the controller.
  Engine::GameObject::Create("Wrapper")->AddComponent<Wrapper>()->SetGameManager(gameManager);
  Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();

  runtime.EndConstruction();
}

}  // namespace Korvo::Blockhaul
