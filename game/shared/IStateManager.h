#pragma once
#include <memory>

#include "game/shared/IState.h"

namespace Korvo::Blockhaul {

// Holds the current state. Setting a state ends the old one (if any), stores the new one
// and begins it; setting the same object again ends and begins it again.
class IStateManager {
 public:
  virtual ~IStateManager() = default;
  virtual IState<>* State() const = 0;
  virtual void SetState(std::shared_ptr<IState<>> state) = 0;
};

}  // namespace Korvo::Blockhaul
