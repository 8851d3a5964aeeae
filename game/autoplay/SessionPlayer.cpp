#include "game/autoplay/SessionPlayer.h"

#include <cmath>

#include "framework/services/PopupService.h"
#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/data/ILevel.h"
#include "game/screens/HUDMenuState.h"
#include "game/screens/HUDPlayState.h"
#include "game/shared/IHUDManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Korvo::Blockhaul {

namespace {
// The button of that name as a player sees it: on the screen, not shrunk to nothing (one
// waiting to pop in), and answering touches. Null when there is none.
Engine::UI::Button* ShownButton(const std::string& name) {
  for (Engine::UI::Button* button : Engine::FindObjectsOfType<Engine::UI::Button>()) {
    Engine::GameObject* object = button->GetGameObject();
    if (object->Name() == name && button->IsInteractable() && button->GetTransform()->LossyScale().x > 0.01f &&
        Engine::UI::IsShownOnScreen(object))
      return button;
  }
  return nullptr;
}

void Touch(Engine::PointerPhase phase, Engine::Vector2 at) { Engine::Input::Inject({0, phase, at}); }
}  // namespace

const std::vector<std::string>& SessionPlayer::GoOnButtons() {
  // The chests popup (a won level with a full set of keys) comes before the success popup:
  // its chests are opened one a key, and once the keys are used up it is left with its
  // lose-it button.
  static const std::vector<std::string> names{"NextButton", "LostItButton", "LoseItButton", "Chest"};
  return names;
}

SessionPlayer::SessionPlayer(int32_t lastLevel, float skill, uint32_t seed)
    : _lastLevel(lastLevel), _skill(skill), _seed(seed) {}

bool SessionPlayer::PressWhenSettled(const std::string& name, const char* screen, int32_t level) {
  Engine::UI::Button* button = ShownButton(name);
  if (!button) return false;
  // Read the button for a moment first; one still growing in starts the moment over.
  const float scale = button->GetTransform()->LossyScale().x;
  if (_reading != name || std::abs(scale - _readScale) > 1e-4f) {
    _reading = name;
    _readFor = 0;
  }
  _readScale = scale;
  if (++_readFor < kReadFrames) return true;
  _reading.clear();
  _readFor = 0;
  _tapAt = Engine::UI::ScreenCenterOf(static_cast<Engine::UI::RectTransform*>(button->GetTransform()));
  Press press{level, name, screen};
  _presses.push_back(press);
  if (OnPress) OnPress(press);
  Touch(Engine::PointerPhase::Began, _tapAt);
  _releaseIn = 2;  // a tap: down, held a frame, up
  return true;
}

void SessionPlayer::BeforeFrame() {
  if (_releaseIn > 0) {
    if (--_releaseIn == 0) Touch(Engine::PointerPhase::Ended, _tapAt);
    return;
  }
  if (_arrived) return;
  auto* wrapper = Engine::FindObjectOfType<Wrapper>();
  IHUDManager* hud = wrapper ? wrapper->HUD() : nullptr;
  if (!hud || !wrapper->Level()) return;
  const int32_t level = wrapper->Level()->NumberOf();

  if (dynamic_cast<HUDMenuState*>(hud->State())) {
    _driver.reset();
    if (level > _lastLevel) {
      _arrived = true;
      _waiting.clear();
      return;
    }
    _waiting = "the play button on the menu of level " + std::to_string(level);
    PressWhenSettled("PlayButton", "menu", level);
    return;
  }
  if (!dynamic_cast<HUDPlayState*>(hud->State())) {
    _waiting = "the menu of level " + std::to_string(level) + " after the loading screen";
    return;
  }
  if (!PopupService::GetPopups().empty()) {
    // A result (or any popup over the road): carry on with the first way on it offers.
    _waiting = "a way on from the popup over level " + std::to_string(level) + " (";
    for (const std::string& name : GoOnButtons()) {
      if (PressWhenSettled(name, "result", level)) return;
      _waiting += name + (&name == &GoOnButtons().back() ? ")" : " or ");
    }
    return;
  }
  // On the road: the scripted player of this level has the wheel.
  if (!_driver || _driverLevel != level) {
    _driver.emplace(_skill, _seed + static_cast<uint32_t>(level) * 7919u, /*pressesPlay=*/false);
    _driverLevel = level;
  }
  _waiting = "the end of level " + std::to_string(level);
  _driver->BeforeFrame();
}

}  // namespace Korvo::Blockhaul
