/*
 * Controls the level lifecycle around one game mode at a time. Prepare drops the old attempt and
 * makes a new one, LevelStart begins it, and the game mode's events come back through the
 * OnGameMode handlers, which update the saved status and raise the controller's own level events.
 * Pausing, restarting and moving to another level go through the same state: the stored level
 * status, the elapsed timer, the booster runner and the current game mode. Settings, the debug
 * console and the shown reward object are handled here too.
 */
#include "game/core/Manager.h"

#include <cmath>
#include <string>

#include "framework/Logger.h"
#include "framework/advertisement/AdvertService.h"
#include "framework/audio/AudioService.h"
#include "framework/services/AlertService.h"
#include "framework/timers/CoroutineManager.h"
#include "framework/timers/TimerManager.h"
#include "framework/vibration/VibrationService.h"
#include "game/shared/GameConfiguration.h"
#include "game/core/GameMode.h"
#include "game/core/GameModeFactory.h"
#include "game/core/IDebugConsole.h"
#include "game/core/ITreasureCreator.h"
#include "game/data/PlayerData.h"
#include "game/shared/MessageAggregator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace Korvo::Blockhaul {

Manager::~Manager() = default;

LevelStatus Manager::Status() { return PlayerData::Level().Status(); }

// Each change is saved at once, so the stored record does not lag behind the status in memory.
void Manager::SetStatus(LevelStatus status) {
  PlayerData::Level().SetStatus(status);
  PlayerData::SaveLevel();
}

void Manager::Awake() {
  BaseBehaviour::Awake();
  const GameConfigurationData& config = GameConfiguration::Instance();
  Engine::Input::System().SetMultiTouchEnabled(config.isMultiTouch());
  AdvertService::Current().Init();
  // The screen dims by the device's own rules: the engine keeps a desktop window awake
  // and offers no switch for it.
  CoroutineManager::Initialize(this);

  _settings = &PlayerData::SettingsData();
  _settings->PropertyChanged.Add(this, &Manager::OnSettingsPropertyChanged);
  // Applies the stored settings once at start, since the handler above runs only on later changes.
  OnGameDataPropertyChanged();

  // Created before Prepare, which tells the runner to discard its state. It may be null, so every
  // use tests it.
  _boosterManager = CreateBoosterManager();
  if (_boosterManager) {
    _boosterManager->BoosterCompleted().Add(this, &Manager::OnBoosterCompleted);
    _boosterManager->BoosterExecuted().Add(this, &Manager::OnBoosterExecuted);
  }

  if (_settings->AdminMode() && config.hasDebugger()) InitializeDebugConsole();
  MessageAggregator::Instance().Subscribe(this);
  Prepare();
}

void Manager::OnDestroy() {
  // The settings belong to PlayerData, so the handler must come off before this object goes.
  if (_settings) _settings->PropertyChanged.Remove(this, &Manager::OnSettingsPropertyChanged);
  _settings = nullptr;
  BaseBehaviour::OnDestroy();
}

void Manager::Update() {
  BaseBehaviour::Update();
  TimerManager::Update();
  if (_elapsedTimer) _elapsedTimer->Update();
  if (_boosterManager) _boosterManager->Update();
}

void Manager::OnSettingsPropertyChanged(SettingsPrefsData& sender, const PropertyChangedEventArgs& args) {
  (void)sender;
  (void)args;
  // Whichever property changed, all three sound and vibration switches are applied again.
  OnGameDataPropertyChanged();
}

void Manager::OnGameDataPropertyChanged() {
  SettingsPrefsData& settings = PlayerData::SettingsData();
  Media::AudioService::SetMuteSfx(settings.MuteSfx());
  Media::AudioService::SetMuteMaster(settings.MuteMaster());
  Vibration::VibrationService::SetIsEnabled(settings.Vibration());
}

void Manager::OnBoosterCompleted(Booster* booster) {
  (void)booster;
  // Back to None, the one status in which Pause can be accepted.
  SetStatus(LevelStatus::None);
}

void Manager::OnBoosterExecuted(BoosterExecutedEventArgs& args) { BoosterExecuted.Invoke(args); }

void Manager::InitializeDebugConsole() {
  if (auto* console = Engine::FindObjectOfType<IDebugConsole>(true)) console->Initialize();
}

void Manager::OnReceiveMessage(const AdminModeMessage& message) {
  if (!GameConfiguration::Instance().hasDebugger()) return;
  auto* console = Engine::FindObjectOfType<IDebugConsole>(true);
  if (!console) return;
  // The console is initialised before its root is shown; switching admin mode off just hides the
  // root.
  if (message.Activated) console->Initialize();
  if (Engine::GameObject* root = console->Root()) root->SetActive(message.Activated);
}

// --- attempts ---

GameMode* Manager::CreateGameMode() { return GameModeFactory::Create(); }

void Manager::Prepare() {
  // The old attempt goes first, while its handlers can still be removed, and before the status it
  // may have left is reset to None.
  DestroyGameMode();
  SetStatus(LevelStatus::None);
  _levelCompletedData = LevelCompletedData{};
  if (_boosterManager) _boosterManager->Destruct();
  Engine::Log::Info("Prepare level " + std::to_string(PlayerData::Level().NumberOf()));
  OnCreatedGameMode();
  OnPrepare();
}

void Manager::OnCreatedGameMode() {
  GameMode* gameMode = CreateGameMode();
  // Without a game mode _gameMode stays empty, and a later OnPlay returns false.
  if (!gameMode) return;
  Engine::Transform* t = gameMode->GetTransform();
  t->SetParent(GetTransform(), false);
  t->SetLocalPosition(Engine::Vector3(0, 0, 0));
  _gameMode = gameMode;
  // These five handlers are removed again in OnDestructGameMode; keep the two lists the same.
  gameMode->Completed.Add(this, &Manager::OnGameModeCompleted);
  gameMode->Completing.Add(this, &Manager::OnGameModeCompleting);
  gameMode->Began.Add(this, &Manager::OnGameModeBegan);
  gameMode->Initialized.Add(this, &Manager::OnGameModeInitialized);
  gameMode->Initializing.Add(this, &Manager::OnGameModeInitializing);
}

void Manager::DestroyGameMode() {
  if (GameMode* gameMode = _gameMode.Get()) OnDestructGameMode(gameMode);
  // Also clears a reference whose object is already gone.
  _gameMode.Reset();
}

void Manager::OnDestructGameMode(GameMode* gameMode) {
  gameMode->Completed.Remove(this, &Manager::OnGameModeCompleted);
  gameMode->Completing.Remove(this, &Manager::OnGameModeCompleting);
  gameMode->Began.Remove(this, &Manager::OnGameModeBegan);
  gameMode->Initialized.Remove(this, &Manager::OnGameModeInitialized);
  gameMode->Initializing.Remove(this, &Manager::OnGameModeInitializing);
  // Called after the handlers are off, so the teardown cannot report back to this controller.
  gameMode->Destruct();
  _gameMode.Reset();
}

void Manager::OnGameModeInitializing() { OnLevelInitializing(); }
void Manager::OnGameModeInitialized() { OnLevelInitialized(); }
void Manager::OnLevelInitializing() { LevelInitializing.Invoke(); }
void Manager::OnLevelInitialized() {
  Engine::Log::Info("Level " + std::to_string(PlayerData::Level().NumberOf()) + " is ready");
  LevelInitialized.Invoke();
}

void Manager::OnGameModeBegan() { PlayerData::SaveLevel(); }

void Manager::OnGameModeCompleting(GameCompletingEventArgs& args) {
  // Boosters are locked before listeners hear of the completion and unlocked at the end of
  // OnGameModeCompleted.
  if (_boosterManager) _boosterManager->SetLocked(true);
  LevelCompletingEventArgs completing;
  completing.IsSucceed = args.Succeed;
  OnLevelCompleting(completing);
}

void Manager::OnLevelCompleting(LevelCompletingEventArgs& args) { LevelCompleting.Invoke(args); }

void Manager::OnGameModeCompleted(GameCompletedEventArgs& args) {
  // Status is stored before LevelCompleted is raised, so listeners that read it see the result.
  SetStatus(args.Succeed ? LevelStatus::Succeed : LevelStatus::Failed);
  if (_elapsedTimer) _elapsedTimer->Pause();
  LevelCompletedEventArgs completed;
  completed.IsSucceed = args.Succeed;
  completed.Data = _levelCompletedData;
  const LevelData* data = PlayerData::Level().Data();
  // Without level data the level's number stands in for its ID.
  completed.LevelID = data ? data->ID : PlayerData::Level().NumberOf();
  // Whole seconds, with the fraction cut off: 42.9 becomes 42. The timer was paused above, so the
  // value no longer moves.
  completed.ElapsedTime = _elapsedTimer ? static_cast<int32_t>(std::trunc(_elapsedTimer->Value())) : 0;
  OnLevelCompleted(completed);
  if (_boosterManager) _boosterManager->SetLocked(false);
}

void Manager::OnLevelCompleted(LevelCompletedEventArgs& args) { LevelCompleted.Invoke(args); }

bool Manager::OnPlay() {
  _restartArgs.Status = LevelStatus::None;
  TimerManager::SetPaused(false);
  GameMode* gameMode = _gameMode.Get();
  // The runner is bound to the new game mode before Begin, so it is ready when the run starts.
  if (_boosterManager) _boosterManager->Initialize(gameMode);
  return gameMode ? gameMode->Begin() : false;
}

bool Manager::LevelStart() {
  if (!OnPlay()) return false;
  LevelStarted.Invoke();
  // A new timer for each start, so time from an earlier attempt is not carried over. If OnPlay
  // fails, neither the event nor the timer is touched.
  _elapsedTimer = std::make_unique<ElapsedTimer>(0.0f);
  _elapsedTimer->Start();
  return true;
}

bool Manager::Play() { return LevelStart(); }

bool Manager::Pause() {
  GameMode* gameMode = _gameMode.Get();
  // Refused once the level has a result, while interaction is off, or from the moment completion
  // starts; false tells the caller that nothing was paused.
  if (Status() != LevelStatus::None || !gameMode || !gameMode->Interactable() || gameMode->IsCompleted()) return false;
  OnPaused(true);
  if (_elapsedTimer) _elapsedTimer->Pause();
  return true;
}

void Manager::Resume() { OnPaused(false); }

// Shared by Pause and Resume, so the timers, the elapsed time and the game mode change state
// together.
void Manager::OnPaused(bool value) {
  LevelPaused.Invoke(value);
  TimerManager::SetPaused(value);
  if (_elapsedTimer) {
    if (value) _elapsedTimer->Pause();
    else _elapsedTimer->Resume();
  }
  if (GameMode* gameMode = _gameMode.Get()) gameMode->Pause(value);
}

bool Manager::Restart() {
  OnRestarting();
  // Read before Prepare, which resets the status: after a failed level the listeners get Failed,
  // while the record then returns to None.
  _restartArgs.Status = Status();
  LevelRestarted.Invoke(_restartArgs);
  PlayerData::SaveLevel();
  Prepare();
  return OnRestarted();
}

void Manager::NextLevelLoad() {
  ClearDeserveTreasure();
  // A level without a result does not advance, though its reward object has already been cleared
  // above.
  if (Status() == LevelStatus::None) return;
  _restartArgs.Status = LevelStatus::None;
  PlayerData::NextLevel();
  // Ends the old attempt without making a new one; unlike LoadLevel, this does not call Prepare.
  DestroyGameMode();
}

void Manager::SkipLevel() {
  // Raised first, while the record still points at the level being skipped.
  LevelSkipped.Invoke();
  NextLevelLoad();
}

void Manager::LoadLevel(int level) {
  _restartArgs.Status = LevelStatus::None;
  PlayerData::LoadLevel(level);
  Prepare();
  // The level record keeps the number within its range; say which level is in play.
  AlertService::Show("Level " + std::to_string(PlayerData::Level().NumberOf()) + " is loaded.", AlertType::Success);
}

std::pair<int32_t, bool> Manager::ExecuteBooster(Korvo::Type type, const std::vector<std::any>& parameters) {
  // Without a runner the answer is a count of 0 and false for not run.
  if (!_boosterManager) return {0, false};
  return _boosterManager->ExecuteBooster(type, parameters);
}

// --- admin mode and boosters ---

bool Manager::AdminMode() const { return PlayerData::SettingsData().AdminMode(); }

void Manager::SetAdminMode(bool value) {
  SettingsPrefsData& settings = PlayerData::SettingsData();
  // Setting the same value again shows no alert and leaves the logger as it is.
  if (settings.AdminMode() == value) return;
  Logger::SetEnabled(value);
  settings.SetAdminMode(value);
  if (value) AlertService::Show("Admin mode is activated.", AlertType::Success);
  else AlertService::Show("Admin mode is deactivated.", AlertType::Warning);
}

std::vector<Korvo::Type> Manager::Boosters() const { return PlayerData::Level().GetBoosters(); }

// --- reward objects ---

void Manager::CustomizationActivate(bool activate) {
  if (!activate && _currentTreasureCreator) {
    _currentTreasureCreator->Destruct();
    _currentTreasureCreator.Reset();
  }
  OnCustomizationActivated(activate);
}

void Manager::CustomizationChange(ITreasureCreator* creator) {
  // Choosing the creator already in use keeps its model; a different one has the old model removed
  // first.
  if (_currentTreasureCreator && _currentTreasureCreator != creator) _currentTreasureCreator->Destruct();
  _currentTreasureCreator = creator;
  OnCustomizationChanged(creator);
}

void Manager::DeserveTreasureActivate(ITreasureCreator* creator) {
  _currentTreasureCreator = creator;
  OnDeserveTreasureActivate(creator);
}

void Manager::ClaimDeserveTreasure() {
  // The creator stays current after the claim, so its model remains until ClearDeserveTreasure
  // removes it.
  if (_currentTreasureCreator) _currentTreasureCreator->Claim();
  if (_deserveTreasures) _deserveTreasures->ResetTreasure();
  OnClaimDeserveTreasure();
}

void Manager::LostDeserveTreasure() {
  if (_currentTreasureCreator) _currentTreasureCreator->Lost();
  if (_deserveTreasures) _deserveTreasures->ResetTreasure();
  OnLostDeserveTreasure();
}

void Manager::ClearDeserveTreasure() {
  if (_currentTreasureCreator) {
    // Destruct comes before the reset, since afterwards nothing here could reach the model to
    // remove it.
    _currentTreasureCreator->Destruct();
    _currentTreasureCreator.Reset();
  }
  OnClearDeserveTreasure();
}

}  // namespace Korvo::Blockhaul
