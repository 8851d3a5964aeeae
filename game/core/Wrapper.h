#pragma once
#include <functional>
#include <memory>

#include "framework/BaseBehaviour.h"
#include "game/core/IWrapper.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

template <class TView>
class IState;

// The scene's service locator. When created it puts the HUD's state machine into its
// first state (the loading state, which waits for the level controller's
// LevelInitialized); the player's records it hands out are the process-wide ones, never
// copies. The state machine and its first state come from the scene assembly, which
// knows the screens.
class Wrapper : public BaseBehaviour, public IWrapper {
 public:
  static constexpr int kExecutionOrder = -1000;
  using FirstState = std::function<std::shared_ptr<IState<void>>(IWrapper*)>;

  Wrapper();
  ~Wrapper() override;

  IHUDManager* HUD() const override;
  GameManager* Game() const override { return _gameManager.Get(); }
  ILevel* Level() const override;
  // None until the customization record exists.
  ICustomization* Customization() const override;
  ICollected* Collected() const override;
  ISettings* Settings() const override;
  ILevelPopupRules* LevelRules() const override { return _levelPopupRules.Get(); }

  // Scene set-up.
  void SetGameManager(GameManager* gameManager);
  void SetLevelPopupRules(ILevelPopupRules* rules);
  void SetHUD(std::unique_ptr<IHUDManager> hud, FirstState firstState);

 protected:
  void Awake() override;
  // Leaves the current state, so that no state stays subscribed to a controller that
  // outlives the HUD.
  void OnDestroy() override;

 private:
  std::unique_ptr<IHUDManager> _hud;
  FirstState _firstState;
  Engine::Ref<GameManager> _gameManager;
  Engine::Ref<ILevelPopupRules> _levelPopupRules;
};

}  // namespace Korvo::Blockhaul
