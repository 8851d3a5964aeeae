#pragma once
#include "support/TestWorld.h"

namespace Engine::UI {
class Selectable;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {
class Wrapper;
}  // namespace Korvo::Blockhaul

// The real game on a test world, started the way the game binary starts it.
namespace Testing {

// Registers the game (its packaged-data check, templates and scenes) and loads the boot
// scene, which hands over to the game scene at the end of the first frame it steps.
void StartGame(TestWorld& world);
// StartGame, then frames until the HUD shows the menu (at most ten seconds). The
// scene's service locator, or null when there is none.
Korvo::Blockhaul::Wrapper* BootToMenu(TestWorld& world);
// The player's level record set to `level`, then BootToMenu and one more frame, so the
// menu has laid out its buttons.
Korvo::Blockhaul::Wrapper* BootToMenuAtLevel(TestWorld& world, int level);
// A finger press in the middle of the button as it shows on the screen, held for two
// frames, then released for two.
void TapButton(TestWorld& world, const Engine::UI::Selectable* button);
// TapButton on the menu's play button.
void TapPlay(TestWorld& world);

}  // namespace Testing
