#pragma once
#include <string>

#include "support/TestWorld.h"

namespace Engine::UI {
class Button;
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
// The control of that name as a player sees it: on the screen and not shrunk to nothing
// (one waiting to pop in). Null when there is none.
Engine::UI::Selectable* ShownControl(const std::string& name);
// ShownControl, when it is a button.
Engine::UI::Button* ShownButton(const std::string& name);
// TapButton on the shown control of that name; a test failure naming it when there is none.
void TapShown(TestWorld& world, const std::string& name);

}  // namespace Testing
