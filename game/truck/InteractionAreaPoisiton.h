#pragma once
#include <vector>

#include "framework/BaseBehaviour.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// A marker standing the configured interaction distance ahead of the start, which
// interactive props turn toward (or away from).
class InteractionAreaPoisiton : public BaseBehaviour {
 public:
  // Turns every transform of `forwards` to look at the marker, and every one of `backs`
  // to look at the marker's mirror image through itself, so that it faces away.
  void LookAtMe(const std::vector<Engine::Transform*>& forwards, const std::vector<Engine::Transform*>& backs) const;

 protected:
  void Update() override;
};

}  // namespace Korvo::Blockhaul
