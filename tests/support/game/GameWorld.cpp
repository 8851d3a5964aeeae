/*
 * Boots the real game on a test world and taps its controls by screen position, as a player would.
 * The boot helpers build on each other: registration and scene 0, then frames until the menu
 * state, then one frame more. The tap helpers look a control up among the live objects and end in
 * TapButton; a failed lookup is recorded as a test failure and nothing is tapped.
 */
#include "support/game/GameWorld.h"

#include <gtest/gtest.h>

#include "game/assembly/GameRegistration.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace Testing {

void StartGame(TestWorld& world) {
  EXPECT_EQ(Korvo::Blockhaul::RegisterGame(world.Runtime()), 0) << "the packaged data passes its check";
  world.Runtime().LoadSceneNow(0);
  world.StepFrames(1);
}

Korvo::Blockhaul::Wrapper* BootToMenu(TestWorld& world) {
  using Korvo::Blockhaul::HUDMenuState;
  StartGame(world);
  auto* wrapper = Engine::FindObjectOfType<Korvo::Blockhaul::Wrapper>();
  // Ends at the menu state, without a wrapper, or after 600 frames; the wrapper is returned in
  // each case.
  for (int i = 0; i < 600 && wrapper && !dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()); ++i) world.StepFrames(1);
  return wrapper;
}

Korvo::Blockhaul::Wrapper* BootToMenuAtLevel(TestWorld& world, int level) {
  // Set before the scene loads, so the game boots with this level in place.
  Korvo::Blockhaul::PlayerData::LoadLevel(level);
  Korvo::Blockhaul::Wrapper* wrapper = BootToMenu(world);
  world.StepFrames(1);
  return wrapper;
}

void TapButton(TestWorld& world, const Engine::UI::Selectable* button) {
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_NE(button, nullptr);
  world.Tap(Engine::UI::ScreenCenterOf(static_cast<Engine::UI::RectTransform*>(button->GetTransform())), 2);
}

}  // namespace Testing

namespace Testing {

void TapPlay(TestWorld& world) {
  auto* menu = Engine::FindObjectOfType<Korvo::Blockhaul::MenuHUD>();
  ASSERT_NE(menu, nullptr);
  TapButton(world, menu->PlayButton());
}

Engine::UI::Selectable* ShownControl(const std::string& name) {
  // Several controls may share a name, so hidden or shrunken ones are passed over.
  for (Engine::UI::Selectable* control : Engine::FindObjectsOfType<Engine::UI::Selectable>())
    if (control->GetGameObject()->Name() == name && Engine::UI::IsShownOnScreen(control->GetGameObject()) &&
        control->GetTransform()->LossyScale().x > 0.01f)
      return control;
  return nullptr;
}

Engine::UI::Button* ShownButton(const std::string& name) { return dynamic_cast<Engine::UI::Button*>(ShownControl(name)); }

void TapShown(TestWorld& world, const std::string& name) {
  const Engine::UI::Selectable* control = ShownControl(name);
  if (!control) {
    ADD_FAILURE() << name << " is not on the screen";
    return;
  }
  TapButton(world, control);
}

}  // namespace Testing
