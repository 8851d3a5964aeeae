#include "game/assembly/GameScene.h"

#include <iterator>
#include <vector>

#include "framework/audio/AudioManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/shared/AudioType.h"
#include "game/core/GameManager.h"
#include "game/core/MainManager.h"
#include "game/shared/StartupLog.h"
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
#include "game/truck/InputManager.h"
#include "game/truck/SlowMotionManager.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/TrackManager.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsPrefsData.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/TargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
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
    StartupLog::Report(*this, "PoolManager");
    PoolManager::Awake();
  }
};

Engine::GameObject* Stretched(const char* name, Engine::Transform* parent) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
  auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  return go;
}

// A full-screen view under the HUD, with the canvas that shows and hides it.
Engine::GameObject* Screen(const char* name, Engine::Transform* parent) {
  Engine::GameObject* go = Stretched(name, parent);
  go->AddComponent<Engine::UI::Canvas>();
  go->AddComponent<Engine::UI::GraphicRaycaster>();
  return go;
}

// A widget rectangle anchored at one point of its parent (anchor = pivot), placed at an
// offset from it, in canvas units of the 1080×1920 reference screen.
Engine::GameObject* Widget(const char* name, Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 offset,
                           Engine::Vector2 size) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
  auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
  return go;
}

Engine::UI::Text* Label(Engine::GameObject* go, const char* text, float size, Engine::UI::TextAnchor align) {
  auto* label = go->AddComponent<Engine::UI::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(align);
  label->SetColor(Engine::Color::White());
  label->SetOutline(Engine::Color(0.08f, 0.12f, 0.25f, 0.85f), 4.0f);
  label->SetRaycastTarget(false);
  return label;
}

Engine::UI::Image* Panel(Engine::GameObject* go, Engine::Color color) {
  auto* image = go->AddComponent<Engine::UI::Image>();
  image->SetSprite(Engine::UI::SpriteId::RoundedPanel);
  image->SetType(Engine::UI::ImageType::Sliced);
  image->SetColor(color);
  return image;
}

// The game's sound and haptics, made once in the first scene and kept for the whole run:
// the music loop, an effect source for the short sounds, one for the truck's engine loop
// and one for interface clicks, with the effect table in AudioType order. The saved mutes
// are applied before the music starts, so a muted player never hears its first notes.
void BuildSound() {
  const Engine::SoundBank& bank = Engine::SoundBank::Shared();
  Engine::GameObject* go = Engine::GameObject::Create("AudioManager");
  auto source = [&](const char* name) {
    return Engine::GameObject::Create(name, go->GetTransform())->AddComponent<Engine::AudioSource>();
  };
  Engine::AudioSource* music = source("Music");
  music->SetVolume(0.45f);
  Engine::AudioSource* effects = source("Effects");
  Engine::AudioSource* running = source("Running");
  running->SetLoop(true);
  Engine::AudioSource* interface = source("Interface");

  constexpr int kEffects = 0, kRunning = 1, kInterface = 2;
  struct Effect {
    AudioType type;
    const char* clip;
    int source;
  };
  const Effect effectTable[] = {
      {AudioType::Coin, Engine::SoundBank::kCoin, kEffects},
      {AudioType::Key, Engine::SoundBank::kKey, kEffects},
      {AudioType::Success, Engine::SoundBank::kSuccess, kEffects},
      {AudioType::Failure, Engine::SoundBank::kFailure, kEffects},
      {AudioType::Treasure, Engine::SoundBank::kTreasure, kEffects},
      {AudioType::Applause, Engine::SoundBank::kApplause, kEffects},
      {AudioType::Fracture, Engine::SoundBank::kFracture, kEffects},
      {AudioType::FailureGate, Engine::SoundBank::kFailureGate, kEffects},
      {AudioType::Running, Engine::SoundBank::kRunning, kRunning},
      {AudioType::Stone, Engine::SoundBank::kStone, kEffects},
      {AudioType::ButtonClick, Engine::SoundBank::kButtonClick, kInterface},
  };
  std::vector<Media::AudioData> datas(std::size(effectTable));
  for (const Effect& e : effectTable) {
    Media::AudioData& entry = datas[static_cast<size_t>(e.type)];
    entry.index = e.source;
    entry.clips = {bank.Get(e.clip)};
  }

  auto* audio = go->AddComponent<Media::AudioManager>();
  audio->SetMaster(music);
  audio->SetSources({effects, running, interface});
  audio->SetDatas(std::move(datas));
  audio->SetMasterAudioClip(bank.Get(Engine::SoundBank::kMusic));
  SettingsPrefsData& settings = PlayerData::SettingsData();
  audio->SetMuteSfx(settings.MuteSfx());
  audio->SetMuteMaster(settings.MuteMaster());

  auto* vibration = Engine::GameObject::Create("VibrationManager")->AddComponent<Vibration::VibrationManager>();
  vibration->SetIsEnabled(settings.Vibration());
}

// The menu: the level number at the top, the coin balance in a pill at the top right and a
// big play button near the bottom, over the view of the road's start.
void BuildMenuScreen(Engine::Transform* hud) {
  using Engine::UI::TextAnchor;
  Engine::GameObject* screen = Screen("MenuHUD", hud);
  auto* view = screen->AddComponent<MenuHUD>();
  Engine::Transform* root = screen->GetTransform();

  Engine::UI::Text* level = Label(Widget("Level", root, {0.5f, 1.0f}, {0, -170}, {900, 160}), "LEVEL", 110,
                                  TextAnchor::MiddleCenter);
  level->SetBold(true);

  Engine::GameObject* pill = Widget("Coins", root, {1.0f, 1.0f}, {-40, -50}, {330, 110});
  Panel(pill, Engine::Color(0.05f, 0.10f, 0.22f, 0.55f))->SetRaycastTarget(false);
  auto* coinIcon = Widget("Icon", pill->GetTransform(), {0.0f, 0.5f}, {18, 0}, {84, 84})->AddComponent<Engine::UI::Image>();
  coinIcon->SetSprite(Engine::UI::SpriteId::Coin);
  coinIcon->SetRaycastTarget(false);
  Engine::UI::Text* coins = Label(Widget("Amount", pill->GetTransform(), {1.0f, 0.5f}, {-24, 0}, {210, 100}), "0", 64,
                                  TextAnchor::MiddleRight);

  Engine::GameObject* playGo = Widget("PlayButton", root, {0.5f, 0.0f}, {0, 260}, {620, 190});
  Engine::UI::Image* playImage = Panel(playGo, Engine::Color::FromBytes(0x3C, 0xC8, 0x5A));
  auto* play = playGo->AddComponent<Engine::UI::Button>();
  play->SetTargetGraphic(playImage);
  Label(Widget("Label", playGo->GetTransform(), {0.5f, 0.5f}, {0, 6}, {600, 170}), "PLAY", 104, TextAnchor::MiddleCenter)
      ->SetBold(true);
  Label(Widget("Hint", root, {0.5f, 0.0f}, {0, 500}, {1000, 90}), "Drag left and right to steer", 52,
        TextAnchor::MiddleCenter);

  view->SetControls(level, coins, play);
}

// Soft daylight: one sun, sky from deep blue to haze, and fog that melts the far road into it.
void BuildLighting() {
  auto& settings = Engine::RenderSettings::Current();
  settings.fog = true;
  settings.fogColor = Engine::Color::FromBytes(214, 234, 250);
  settings.fogStart = 45;
  settings.fogEnd = 130;
  Engine::GameObject* sun = Engine::GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Engine::Light>();
}

void BuildLoadingScreen(Engine::Transform* hud) {
  using Engine::UI::TextAnchor;
  Engine::GameObject* screen = Screen("LoadingHUD", hud);
  auto* view = screen->AddComponent<LoadingHUD>();

  Engine::GameObject* container = Screen("Container", screen->GetTransform());
  auto* background = container->AddComponent<Engine::UI::Image>();
  background->SetColor(Engine::Color::FromBytes(0x2B, 0x6C, 0xB0));
  container->AddComponent<Engine::UI::CanvasGroup>();
  Engine::Transform* root = container->GetTransform();

  // The name in chunky letters, a stone block turning below it, and a quiet word under that.
  Engine::UI::Text* title =
      Label(Widget("Title", root, {0.5f, 0.5f}, {0, 330}, {1040, 220}), "BLOCKHAUL", 150, TextAnchor::MiddleCenter);
  title->SetBold(true);
  title->SetWordWrap(false);
  title->SetBestFit(true);
  title->SetBestFitRange(60, 150);
  title->SetColor(Engine::Color::FromBytes(0xFF, 0xD7, 0x24));
  title->SetOutline(Engine::Color(0.05f, 0.10f, 0.25f, 0.9f), 6.0f);

  Engine::GameObject* spinner = Widget("Spinner", root, {0.5f, 0.5f}, {0, 0}, {170, 170});
  auto* block = spinner->AddComponent<Engine::UI::Image>();
  block->SetSprite(Engine::UI::SpriteId::Stone);
  block->SetColor(Engine::Color::FromBytes(0xFF, 0xD7, 0x24));

  Label(Widget("Loading", root, {0.5f, 0.5f}, {0, -220}, {800, 100}), "LOADING", 60, TextAnchor::MiddleCenter);

  view->SetContainer(background);
  view->SetSpinner(spinner->GetTransform());
}

// The real camera and the three views the game switches between: the menu's view of the
// road's start, the run's follow view and the finish's view. Each view can shake. The
// priorities are explicit: the follow view is live when the scene starts (the level then
// asks for the menu's), and only the live view ever stands at the top priority.
void BuildCameras() {
  Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
  camera->SetTag(Engine::Camera::kMainCameraTag);
  auto* cam = camera->AddComponent<Engine::Camera>();
  cam->SetSkyGradient(Engine::Color::FromBytes(92, 162, 236), Engine::Color::FromBytes(214, 234, 250));
  camera->AddComponent<Engine::CameraBrain>();

  Engine::GameObject* rig = Engine::GameObject::Create("VirtualCameras");
  auto make = [rig](const char* name, Engine::Vector3 position, Engine::Vector3 target, int priority) {
    Engine::GameObject* go = Engine::GameObject::Create(name, rig->GetTransform());
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->LookAt(target);
    go->AddComponent<Engine::CameraNoise>();
    auto* virtualCamera = go->AddComponent<Engine::VirtualCamera>();
    virtualCamera->SetPriority(priority);
    return virtualCamera;
  };
  constexpr int kLive = VirtualCameraManager::VIRTUAL_CAMERA_LIVE_PRIORITY;
  constexpr int kWaiting = VirtualCameraManager::VIRTUAL_CAMERA_MIN_PRIORITY;
  Engine::VirtualCamera* menu = make("MenuCamera", {0, 6, -6}, {0, 0, 14}, kWaiting);
  Engine::VirtualCamera* follow = make("FollowCamera", {0, 5, -4}, {0, 0, 12}, kLive);
  Engine::VirtualCamera* success = make("SuccessCamera", {6, 8, -2}, {0, 0, 10}, kWaiting);

  // Behind and above the truck in the road's heading, aiming above it, so that the truck
  // sits in the lower middle of the portrait frame with the road ahead above it.
  follow->SetBinding(Engine::FollowBinding::LockToTargetWithWorldUp);
  follow->SetFollowOffset({0, 6.5f, -8.0f});
  follow->SetLookAtOffset({0, 3.0f, 0});
  follow->SetPositionDamping(0.25f);
  follow->SetAimDamping(0.1f);
  // Far back from the building site, over the finish, so the building's full height fits.
  success->SetBinding(Engine::FollowBinding::LockToTargetWithWorldUp);
  success->SetFollowOffset({0, 6.0f, -30.0f});
  success->SetLookAtOffset({0, 3.0f, 0});
  success->SetPositionDamping(0.5f);

  auto* cameras = rig->AddComponent<VirtualCameraManager>();
  cameras->SetCameras(success, follow, menu);
  Engine::GameObject* targets = Engine::GameObject::Create("SuccessTargets", rig->GetTransform());
  cameras->SetTargetGroup(targets->AddComponent<Engine::TargetGroup>());
}

}  // namespace

void GameScene::BuildBootScene() {
  BuildSound();
  Engine::GameObject::Create("MainManager")->AddComponent<MainManager>();
}

void GameScene::BuildGameScene() {
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();

  Engine::GameObject* inventories = Engine::GameObject::Create("InventorySystem");
  auto* inventorySystem = inventories->AddComponent<InventorySystem>();
  auto* stones = inventories->AddComponent<StoneInventory>();
  auto* coins = inventories->AddComponent<CoinInventory>();
  auto* health = inventories->AddComponent<HealthInventory>();
  inventorySystem->SetItems({stones, coins, health});

  Engine::GameObject* hud = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("HUD");
  hud->AddComponent<Engine::UI::Canvas>();
  hud->AddComponent<Engine::UI::GraphicRaycaster>();
  hud->AddComponent<HUDManager>();
  BuildLoadingScreen(hud->GetTransform());
  BuildMenuScreen(hud->GetTransform());

  Engine::GameObject::Create("PoolManager")->AddComponent<ScenePoolManager>();

  BuildCameras();
  BuildLighting();
  Engine::GameObject::Create("InputManager")->AddComponent<InputManager>();

  // Made before the controller: equal ranks start in creation order, and the controller's
  // first Prepare asks for a road.
  TrackManager* trackManager = TrackManager::CreateDefault();
  EnvironmentManager* environment = EnvironmentManager::CreateDefault();

  Engine::GameObject* controller = Engine::GameObject::Create("GameManager");
  controller->AddComponent<DataSource>();
  auto* gameManager = controller->AddComponent<GameManager>();
  GameManager::SceneReferences references;
  references.trackManager = trackManager;
  references.environmentManager = environment;
  references.slowMotionManager = Engine::GameObject::Create("SlowMotionManager")->AddComponent<SlowMotionManager>();
  references.customizationContainerTransform = Engine::GameObject::Create("CustomizationContainer")->GetTransform();
  references.deserveContainerTransform = Engine::GameObject::Create("DeserveContainer")->GetTransform();
  gameManager->SetSceneReferences(std::move(references));

  Engine::GameObject::Create("Wrapper")->AddComponent<Wrapper>()->SetGameManager(gameManager);
  Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();

  runtime.EndConstruction();
}

}  // namespace Korvo::Blockhaul
