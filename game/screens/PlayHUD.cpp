/*
 * Keeps the play screen's controls and turns an Escape press into PauseRequested. The screen does
 * not pause anything itself: listeners of the event decide what follows. Update polls the key each
 * frame and raises the event only while the screen is visible.
 */
#include "game/screens/PlayHUD.h"

#include "framework/services/PopupService.h"
#include "framework/ui/PopupManager.h"
#include "framework/ui/PopupView.h"
#include "framework/ui/accessory/CounterText.h"
#include "game/screens/collect/PickupFlights.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void PlayHUD::SetControls(Engine::UI::Text* level, UI::Accessory::CounterText* coins, UI::Accessory::CounterText* stones, UIButton* pause) {
  _levelText = level;
  _coinCollector = coins;
  _stoneCollector = stones;
  _pauseButton = pause;
}

PickupFlights* PlayHUD::Flights() const { return _flights.Get(); }
void PlayHUD::SetFlights(PickupFlights* flights) { _flights = flights; }

void PlayHUD::Update() {
  if (!Visibility() || !Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
  // A popup that closed on this press had the press; an open popup keeps it too.
  auto* popups = dynamic_cast<UI::PopupManager*>(&PopupService::Current());
  // When the current service is not a PopupManager the cast gives null, and the press goes
  // straight on to the pause request.
  if (popups && (popups->TookEscapeThisFrame() || !popups->GetPopups().empty())) return;
  PauseRequested.Invoke();
}

}  // namespace Korvo::Blockhaul
