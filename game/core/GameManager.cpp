#include "game/core/GameManager.h"

#include "framework/audio/AudioService.h"
#include "framework/timers/TimerManager.h"
#include "game/core/GameMode.h"
#include "game/shared/IVehicle.h"
#include "game/core/ITreasureCreator.h"
#include "game/shared/StartupLog.h"
#include "game/core/TutorialGameMode.h"
#include "game/data/PlayerData.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/level/DataSource.h"
#include "game/truck/VirtualCameraManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

namespace {
// The effect number of the applause played on a won level.
constexpr int kApplauseSound = 5;

StoneInventory* Stones() {
  InventorySystem* system = InventorySystem::Instance();
  return system ? system->Get<StoneInventory>() : nullptr;
}
}  // namespace

void GameManager::Awake() {
  StartupLog::Report(*this, "GameManager");
  Manager::Awake();
  if (InventorySystem* system = InventorySystem::Instance())
    if (CoinInventory* coins = system->Get<CoinInventory>()) {
      _coinInventory = coins;
      coins->Attach(this);
    }
}

void GameManager::OnDestroy() {
  if (CoinInventory* coins = _coinInventory.Get()) coins->Detach(this);
  _coinInventory.Reset();
  Manager::OnDestroy();
}

// --- attempts ---

void GameManager::OnCreatedGameMode() {
  Manager::OnCreatedGameMode();
  Blockhaul::DataSource* source = GetComponent<Blockhaul::DataSource>();
  if (!source) source = GetGameObject()->AddComponent<Blockhaul::DataSource>();
  const LevelData* data = PlayerData::Level().Data();
  if (data) source->Initialize(*data);
  _datasource = source;

  if (ITrackBuilder* track = _scene.trackManager.Get()) {
    // The callback may come after this attempt was replaced; it then belongs to no one.
    Engine::Ref<GameManager> self = this;
    Engine::Ref<GameMode> requestedFor = _gameMode;
    track->Create(source->ID(), source->RoadDatas(),
                  [self, requestedFor](Blockhaul::Track* laid) {
                    if (!self || !requestedFor || !(self->_gameMode == requestedFor)) return;
                    self->TrackCreated(laid);
                  },
                  data ? data->Seed() : LevelData::kNoSeed);
  } else {
    // Without a road builder the level has no road, but it still has to come up.
    TrackCreated(nullptr);
  }
  if (VirtualCameraManager* cameras = VirtualCameraManager::Instance()) cameras->Menu();
}

void GameManager::TrackCreated(Blockhaul::Track* track) {
  GameMode* gameMode = _gameMode.Get();
  if (!gameMode) return;
  bool tutorial = dynamic_cast<TutorialGameMode*>(gameMode) != nullptr;
  gameMode->SetTargetMask(tutorial ? _scene.tutorialTargetMask : _scene.targetMask);
  gameMode->SetInitialStones(PlayerData::GameData().GetNumberOfStones());
  gameMode->SetStonePickupManager(_scene.stonePickupManager.Get());
  gameMode->SetObstacleManager(_scene.obstacleManager.Get());
  gameMode->SetGateManager(_scene.gateManager.Get());
  gameMode->SetSlowMotionManager(_scene.slowMotionManager.Get());
  gameMode->SetCoinPickupManager(_scene.coinPickupManager.Get());
  gameMode->SetGoldPickupManager(_scene.goldPickupManager.Get());
  gameMode->SetKeyPickupManager(_scene.keyPickupManager.Get());
  gameMode->SetEnvironmentManager(_scene.environmentManager.Get());
  gameMode->SetBuildingsManager(_scene.buildingsManager.Get());
  gameMode->SetTrack(track);
  gameMode->Initialize(_datasource.Get());
}

void GameManager::OnLevelInitialized() {
  if (Engine::Transform* container = _scene.customizationContainerTransform.Get())
    if (Engine::Transform* controller = _scene.controller.Get()) container->SetPosition(controller->Position());
  Manager::OnLevelInitialized();
}

void GameManager::OnLevelCompleting(LevelCompletingEventArgs& args) {
  if (args.IsSucceed) Media::AudioService::PlayOneShot(kApplauseSound, 1.0f);
  Manager::OnLevelCompleting(args);
}

void GameManager::OnLevelCompleted(LevelCompletedEventArgs& args) {
  // The level's stones are the ones the truck brought to the finish, which the assembly
  // has taken out of the inventory since. The stones a full building left on the truck
  // stay counted while they are on show; they go with the truck when the level is torn down.
  GameMode* mode = _gameMode.Get();
  StoneInventory* stones = Stones();
  if (mode && mode->StonesAtFinish() >= 0) args.Data.stone = mode->StonesAtFinish();
  else if (stones) args.Data.stone = stones->Count();
  // Whoever asks the controller for the completed level later (the chests, the result
  // popups) reads the same figure as the event's listeners.
  _levelCompletedData.stone = args.Data.stone;
  Manager::OnLevelCompleted(args);
}

// --- pause ---

void GameManager::OnRestarting() { InteractionPause(false); }

void GameManager::OnPaused(bool value) {
  InteractionPause(value);
  Manager::OnPaused(value);
}

void GameManager::InteractionPause(bool value) {
  TimerManager::SetPaused(value);
  if (value) {
    Engine::Time::SetTimeScale(0.0f);
  } else {
    // The physics step goes back with the time scale: one left at a slow motion's short
    // step would make steering several times more sensitive until the next crash.
    ISlowMotionManager* slow = _scene.slowMotionManager.Get();
    const float scale = slow ? slow->TimeScale() : 1.0f;
    Engine::Time::SetTimeScale(scale);
    Engine::Time::SetFixedDeltaTime(ISlowMotionManager::kPhysicsStep * Engine::Time::TimeScale());
  }
}

// --- messages and coins ---

void GameManager::OnReceiveMessage(const GameDataMessage& message) {
  (void)message;
  GameMode* gameMode = _gameMode.Get();
  StoneInventory* stones = Stones();
  if (!gameMode || !stones) return;
  int wanted = PlayerData::GameData().GetNumberOfStones();
  int carried = stones->Count();
  if (carried < wanted) gameMode->AddStones(wanted - carried, 0.5f);
}

void GameManager::OnReceiveMessage(const CustomizationMessage& message) {
  GameMode* gameMode = _gameMode.Get();
  auto* factory = Engine::FindObjectOfType<IVehicleFactory>();
  if (!gameMode || !factory || message.VehicleID == factory->VehicleID()) return;
  gameMode->RemoveVehicle();
  gameMode->CreateVehicle();
}

void GameManager::OnUpdatedInventory(int count, const std::vector<CoinData>& datas) {
  (void)count;
  for (const CoinData& coin : datas) OnCollectedCurrency(coin.amount);
}

void GameManager::OnAttachedInventory(int count, const std::vector<CoinData>& datas) {
  (void)count;
  (void)datas;
}

void GameManager::OnDetachedInventory() {}

void GameManager::OnCollectedCurrency(int amount) {
  CollectedPrefsData& collected = PlayerData::Collected();
  collected.AddCoin(amount);
  _levelCompletedData.coin += amount;
}

// --- reward objects ---

void GameManager::SetModelViewerCamera(bool enabled) {
  if (Engine::Camera* camera = _scene.modelViewerCamera.Get()) camera->SetEnabled(enabled);
}

void GameManager::OnDeserveTreasureActivate(ITreasureCreator* creator) {
  SetModelViewerCamera(true);
  if (creator) creator->CreateObject(_scene.deserveContainerTransform.Get());
  Manager::OnDeserveTreasureActivate(creator);
}

void GameManager::OnClearDeserveTreasure() {
  SetModelViewerCamera(false);
  Manager::OnClearDeserveTreasure();
}

void GameManager::OnCustomizationChanged(ITreasureCreator* creator) {
  if (creator) creator->CreateObject(_scene.deserveContainerTransform.Get());
  Manager::OnCustomizationChanged(creator);
}

void GameManager::OnCustomizationActivated(bool activate) {
  SetModelViewerCamera(activate);
  Manager::OnCustomizationActivated(activate);
}

}  // namespace Korvo::Blockhaul
