/*
 * Hands the scene's services and the player's records to the screens, and ties the HUD's state
 * machine to this object's lifetime. The record getters go to PlayerData on each call and keep no
 * pointer here.
 */
#include "game/core/Wrapper.h"

#include "game/core/GameManager.h"
#include "game/core/ILevelPopupRules.h"
#include "game/shared/StartupLog.h"
#include "game/data/PlayerData.h"
#include "game/shared/IHUDManager.h"

namespace Korvo::Blockhaul {

Wrapper::Wrapper() = default;
Wrapper::~Wrapper() = default;

IHUDManager* Wrapper::HUD() const { return _hud.get(); }
ILevel* Wrapper::Level() const { return &PlayerData::Level(); }
ICollected* Wrapper::Collected() const { return &PlayerData::Collected(); }
ICustomization* Wrapper::Customization() const { return &PlayerData::Customization(); }
ISettings* Wrapper::Settings() const { return &PlayerData::SettingsData(); }

void Wrapper::SetGameManager(GameManager* gameManager) { _gameManager = gameManager; }
void Wrapper::SetLevelPopupRules(ILevelPopupRules* rules) { _levelPopupRules = rules; }
void Wrapper::SetHUD(std::unique_ptr<IHUDManager> hud, FirstState firstState) {
  _hud = std::move(hud);
  _firstState = std::move(firstState);
}

void Wrapper::Awake() {
  BaseBehaviour::Awake();
  StartupLog::Report(*this, "Wrapper");
  // SetHUD has to run before this, since the first state is entered nowhere else here. Without a
  // HUD or a state maker, no state is entered.
  if (_hud && _firstState) _hud->SetState(_firstState(this));
}

void Wrapper::OnDestroy() {
  if (_hud) _hud->SetState(nullptr);
  BaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
