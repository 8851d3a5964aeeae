#pragma once
#include <memory>

#include "framework/BaseBehaviour.h"
#include "game/core/IWrapper.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

class HUDStateManager;

// The scene's service locator. When created it makes the HUD's state machine and puts it
// into the loading state, which waits for the level controller's LevelInitialized; the
// player's records it hands out are the process-wide ones, never copies.
class Wrapper : public BaseBehaviour, public IWrapper {
 public:
  static constexpr int kExecutionOrder = -1000;

  Wrapper();
  ~Wrapper() override;

  IHUDManager* HUD() const override;
  GameManager* Game() const override { return _gameManager.Get(); }
  ILevel* Level() const override;
  // None until the customization record exists.
  ICustomization* Customization() const override { return nullptr; }
  ICollected* Collected() const override;
  ISettings* Settings() const override;
  ILevelPopupRules* LevelRules() const override { return _levelPopupRules.Get(); }

  // Scene set-up.
  void SetGameManager(GameManager* gameManager);
  void SetLevelPopupRules(ILevelPopupRules* rules);

 protected:
  void Awake() override;
  // Leaves the current state, so that no state stays subscribed to a controller that
  // outlives the HUD.
  void OnDestroy() override;

 private:
  std::unique_ptr<HUDStateManager> _hud;
  Engine::Ref<GameManager> _gameManager;
  Engine::Ref<ILevelPopupRules> _levelPopupRules;
};

}  // namespace Korvo::Blockhaul
