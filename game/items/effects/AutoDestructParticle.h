#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/routine/Routine.h"

namespace Korvo {

// Removes its effect once all its particles (children's included) have died, checked
// every half second of game time.
class AutoDestructParticle : public BaseBehaviour {
 public:
  static constexpr float kCheckInterval = 0.5f;

 protected:
  void OnEnable() override;

 private:
  Engine::Routine DestructWhenDead();
  Engine::RoutineHandle _routine;
};

}  // namespace Korvo
