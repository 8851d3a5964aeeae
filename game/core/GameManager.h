#pragma once
#include <vector>

#include "framework/messaging/ISubscriber.h"
#include "game/level/ILevelItemManagers.h"
#include "game/level/ITrackBuilder.h"
#include "game/core/Manager.h"
#include "game/items/CoinInventory.h"
#include "game/items/IInventoryNotify.h"
#include "game/shared/Messages.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Korvo::Blockhaul {

class DataSource;
class Track;

// The level lifecycle of this game: builds the level's layout source, has the road laid,
// hands the game mode the scene's managers, credits the coins collected during the
// attempt and reacts to changes of the selected vehicle and of the upgrades.
class GameManager : public Manager,
                    public Messaging::ISubscriber<GameDataMessage>,
                    public Messaging::ISubscriber<CustomizationMessage>,
                    public IInventoryNotify<CoinData> {
 public:
  // What the scene connects the controller to; any of it may be left out.
  struct SceneReferences {
    // The transform of the spline follower that carries the truck.
    Engine::Ref<Engine::Transform> controller;
    Engine::LayerMask targetMask;
    Engine::LayerMask tutorialTargetMask;
    Engine::Ref<ITrackBuilder> trackManager;
    Engine::Ref<IObstacleManager> obstacleManager;
    Engine::Ref<ISlowMotionManager> slowMotionManager;
    Engine::Ref<IStonePickupManager> stonePickupManager;
    Engine::Ref<IPickupManager> coinPickupManager;
    Engine::Ref<IPickupManager> goldPickupManager;
    Engine::Ref<IPickupManager> keyPickupManager;
    Engine::Ref<IEnvironmentManager> environmentManager;
    Engine::Ref<IBuildingsManager> buildingsManager;
    Engine::Ref<IGateManager> gateManager;
    // Where vehicles are shown on the customization screen.
    Engine::Ref<Engine::Transform> customizationContainerTransform;
    // Where a reward object is shown.
    Engine::Ref<Engine::Transform> deserveContainerTransform;
    // The camera that renders those objects.
    Engine::Ref<Engine::Camera> modelViewerCamera;
  };

  // Set while the scene is built, before the controller starts.
  void SetSceneReferences(SceneReferences references) { _scene = std::move(references); }
  const SceneReferences& References() const { return _scene; }
  Blockhaul::DataSource* GetDataSource() const { return _datasource.Get(); }

  void OnReceiveMessage(const GameDataMessage& message) override;
  void OnReceiveMessage(const CustomizationMessage& message) override;
  using Manager::OnReceiveMessage;

  // Every coin record of an update is credited to the player and to the attempt.
  void OnUpdatedInventory(int count, const std::vector<CoinData>& datas) override;
  void OnAttachedInventory(int count, const std::vector<CoinData>& datas) override;
  void OnDetachedInventory() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

  void OnRestarting() override;
  void OnPaused(bool value) override;
  void OnLevelInitialized() override;
  void OnCreatedGameMode() override;
  void OnLevelCompleting(LevelCompletingEventArgs& args) override;
  void OnLevelCompleted(LevelCompletedEventArgs& args) override;
  void OnDeserveTreasureActivate(ITreasureCreator* creator) override;
  void OnClearDeserveTreasure() override;
  void OnCustomizationChanged(ITreasureCreator* creator) override;
  void OnCustomizationActivated(bool activate) override;

  // Pauses or resumes the game's time: the timers' pause flag, and the time scale 0 or
  // back to what the slow motion asks for (1 without one).
  void InteractionPause(bool value);
  // Hands the laid road and the scene's managers to the game mode and initialises it.
  void TrackCreated(Blockhaul::Track* track);
  void OnCollectedCurrency(int amount);

 private:
  void SetModelViewerCamera(bool enabled);

  SceneReferences _scene;
  Engine::Ref<Blockhaul::DataSource> _datasource;
  Engine::Ref<CoinInventory> _coinInventory;
};

}  // namespace Korvo::Blockhaul
