/*
 * Makes both completion routines wait a single frame and finish, whether the level was won or
 * lost.
 */
#include "game/core/DefaultGameMode.h"

namespace Korvo::Blockhaul {

Engine::Routine DefaultGameMode::OnGameCompleted(bool succeed) {
  (void)succeed;
  co_await Engine::Wait::NextFrame();
}

Engine::Routine DefaultGameMode::OnGameCompleting(bool succeed) {
  (void)succeed;
  co_await Engine::Wait::NextFrame();
}

}  // namespace Korvo::Blockhaul
