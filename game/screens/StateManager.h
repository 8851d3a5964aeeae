#pragma once
#include <memory>

#include "game/shared/IStateManager.h"

namespace Korvo::Blockhaul {

// The one implementation of the state switch. It owns the current state; the old state
// stays alive until the switch has returned, so a state may switch away from inside its
// own handler (as long as it touches nothing of itself afterwards).
class StateManager : public virtual IStateManager {
 public:
  StateManager() = default;
  ~StateManager() override = default;
  StateManager(const StateManager&) = delete;
  StateManager& operator=(const StateManager&) = delete;

  IState<>* State() const override { return _state.get(); }
  // A state whose Begin fails (its screen is not in the scene) does not stay current:
  // the manager is left without a state and the error propagates.
  void SetState(std::shared_ptr<IState<>> state) override;

 private:
  std::shared_ptr<IState<>> _state;
};

}  // namespace Korvo::Blockhaul
