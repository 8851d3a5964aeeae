#include "game/core/Wrapper.h"

#include "game/core/GameManager.h"
#include "game/core/ILevelPopupRules.h"
#include "game/shared/StartupLog.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDLoadingState.h"
#include "game/screens/HUDStateManager.h"

namespace Korvo::Blockhaul {

Wrapper::Wrapper() = default;
Wrapper::~Wrapper() = default;

IHUDManager* Wrapper::HUD() const { return _hud.get(); }
ILevel* Wrapper::Level() const { return &PlayerData::Level(); }
ICollected* Wrapper::Collected() const { return &PlayerData::Collected(); }
ISettings* Wrapper::Settings() const { return &PlayerData::SettingsData(); }

void Wrapper::SetGameManager(GameManager* gameManager) { _gameManager = gameManager; }
void Wrapper::SetLevelPopupRules(ILevelPopupRules* rules) { _levelPopupRules = rules; }

void Wrapper::Awake() {
  BaseBehaviour::Awake();
  StartupLog::Report(*this, "Wrapper");
  _hud = std::make_unique<HUDStateManager>();
  _hud->SetState(std::make_shared<HUDLoadingState>(this));
}

void Wrapper::OnDestroy() {
  if (_hud) _hud->SetState(nullptr);
  BaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
