#pragma once
#include <cstdint>

#include "framework/BaseBehaviour.h"
#include "game/level/ILevelItemManagers.h"
#include "game/shared/IVehicle.h"
#include "game/shared/LevelEventArgs.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/routine/Routine.h"

namespace Korvo::Blockhaul {

class DataSource;
class Track;

// One attempt at one level: populates the road from the level's layout source, builds the
// truck with its starting cargo, feeds the player's drag into the truck, slows the game
// briefly on crashes and, once the truck has reached the finish and the building is
// assembled, reports the attempt as completed. Made fresh for every attempt by the level
// controller and destroyed (with every routine running on it) when the attempt is
// replaced.
//
// The managers and the track are handed over by the level controller before Initialize;
// any of them may be missing from the scene, and every step skips what is not there.
class GameMode : public BaseBehaviour {
 public:
  static constexpr float COMPLETED_INTERVAL = 2.0f;
  static constexpr float kInitializedDelay = 2.0f;
  static constexpr float kStartPosition = 10.0f;

  Engine::Event<bool> InteractableChanged;
  Engine::Event<> Began;
  Engine::Event<GameCompletedEventArgs&> Completed;
  Engine::Event<GameCompletingEventArgs&> Completing;
  Engine::Event<> Ended;
  Engine::Event<> Initializing;
  Engine::Event<> Initialized;
  // The truck's health after a hit.
  Engine::Event<float> DamageTaken;

  bool Interactable() const { return _interactable; }
  // A different value is stored and reported through OnIntractableChanged.
  void SetInteractable(bool value);
  // True from the moment the attempt starts completing.
  bool IsCompleted() const { return _isGameCompleted; }
  bool IsStarted() const { return _isStarted; }
  Blockhaul::DataSource* GetDataSource() const { return _dataSource.Get(); }
  IVehicle* GetVehicle() const { return _vehicle.Get(); }

  // --- handed over by the level controller before Initialize ---
  ISlowMotionManager* SlowMotionManager() const { return _slowMotionManager.Get(); }
  void SetSlowMotionManager(ISlowMotionManager* m) { _slowMotionManager = m; }
  IObstacleManager* ObstacleManager() const { return _obstacleManager.Get(); }
  void SetObstacleManager(IObstacleManager* m) { _obstacleManager = m; }
  IGateManager* GateManager() const { return _gateManager.Get(); }
  void SetGateManager(IGateManager* m) { _gateManager = m; }
  IStonePickupManager* StonePickupManager() const { return _stonePickupManager.Get(); }
  void SetStonePickupManager(IStonePickupManager* m) { _stonePickupManager = m; }
  IPickupManager* CoinPickupManager() const { return _coinPickupManager.Get(); }
  void SetCoinPickupManager(IPickupManager* m) { _coinPickupManager = m; }
  IPickupManager* GoldPickupManager() const { return _goldPickupManager.Get(); }
  void SetGoldPickupManager(IPickupManager* m) { _goldPickupManager = m; }
  IPickupManager* KeyPickupManager() const { return _keyPickupManager.Get(); }
  void SetKeyPickupManager(IPickupManager* m) { _keyPickupManager = m; }
  IEnvironmentManager* EnvironmentManager() const { return _environmentManager.Get(); }
  void SetEnvironmentManager(IEnvironmentManager* m) { _environmentManager = m; }
  IBuildingsManager* BuildingsManager() const { return _buildingsManager.Get(); }
  void SetBuildingsManager(IBuildingsManager* m) { _buildingsManager = m; }
  Blockhaul::Track* GetTrack() const { return _track.Get(); }
  void SetTrack(Blockhaul::Track* track);
  // Stored for the boosters; the game mode itself does not consult it.
  Engine::LayerMask TargetMask() const { return _targetMask; }
  void SetTargetMask(Engine::LayerMask mask) { _targetMask = mask; }
  int32_t InitialStones() const { return _initialStones; }
  void SetInitialStones(int32_t count) { _initialStones = count; }
  // The stones the truck brought to the finish (those it carried and those still flying
  // onto it when it stopped), counted as the assembly begins; -1 before that.
  int32_t StonesAtFinish() const { return _stonesAtFinish; }

  // Places the level's items and the truck with its starting stones, raises Initializing,
  // and Initialized 2.0 s of game time later.
  virtual void Initialize(Blockhaul::DataSource* source);
  virtual void CreateProps();
  virtual void OnInitialized();
  virtual void OnInitializing();
  virtual void Pause(bool value);
  // Starts the run; never refuses.
  virtual bool Begin();
  // Removes the truck and everything the managers placed, then raises Ended. Harmless
  // twice or on a half-initialised game mode.
  virtual void End();
  virtual void Continue();
  virtual void OnIntractableChanged(bool value);
  // End(), then the game mode's object (and every routine on it) is destroyed.
  void Destruct() override;

  // Gives the truck `count` stones that fly into its cargo in `duration` seconds, and
  // puts as many records into the stone inventory in one batch (an empty batch for 0).
  void AddStones(int count, float duration = 0.5f);
  void RemoveVehicle();
  void CreateVehicle();

 protected:
  GameMode() = default;

  void Update() override;

  // Each waits one frame in both game modes.
  virtual Engine::Routine OnGameCompleted(bool succeed) = 0;
  virtual Engine::Routine OnGameCompleting(bool succeed) = 0;

  // The completion steps; they run on the game mode, so replacing it stops them.
  Engine::Routine GameSucceed(float completingDelay = 1.0f);
  Engine::Routine GameFailed(float completingDelay = 1.0f);
  Engine::Routine GameCompleting(bool succeed, float delay);
  Engine::Routine GameCompleted(bool succeed);
  Engine::Routine PlayerDead();

 private:
  void OnVehicleDead(IVehicle* vehicle);
  void OnVehicleFinished();
  Engine::Routine AssembleWhenLanded();
  void Assemble();
  void OnVehicleDamageTaken(IDamageable* sender, IDamaging* damaging);
  int32_t LevelSeed() const;

  bool _interactable = true;
  bool _isGameCompleted = false;
  bool _isStarted = false;
  Engine::Ref<Blockhaul::DataSource> _dataSource;
  GameCompletedEventArgs _gameCompletedEventArgs;
  GameCompletingEventArgs _gameCompletingEventArgs;
  Engine::Ref<IVehicle> _vehicle;

  Engine::Ref<ISlowMotionManager> _slowMotionManager;
  Engine::Ref<IObstacleManager> _obstacleManager;
  Engine::Ref<IGateManager> _gateManager;
  Engine::Ref<IStonePickupManager> _stonePickupManager;
  Engine::Ref<IPickupManager> _coinPickupManager;
  Engine::Ref<IPickupManager> _goldPickupManager;
  Engine::Ref<IPickupManager> _keyPickupManager;
  Engine::Ref<IEnvironmentManager> _environmentManager;
  Engine::Ref<IBuildingsManager> _buildingsManager;
  // The road the track builder laid; it goes when the road is laid anew.
  Engine::Ref<Blockhaul::Track> _track;
  Engine::LayerMask _targetMask;
  int32_t _initialStones = 0;
  int32_t _stonesAtFinish = -1;
};

}  // namespace Korvo::Blockhaul
