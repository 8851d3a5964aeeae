#include "game/screens/StateManager.h"

namespace Korvo::Blockhaul {

void StateManager::SetState(std::shared_ptr<IState<>> state) {
  std::shared_ptr<IState<>> old = _state;  // kept alive through the whole switch
  if (old) old->End();
  _state = state;
  if (!state) return;
  try {
    state->Begin();
  } catch (...) {
    if (_state == state) _state.reset();
    throw;
  }
}

}  // namespace Korvo::Blockhaul
