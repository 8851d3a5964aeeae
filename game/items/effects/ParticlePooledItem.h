#pragma once
#include "framework/pool/PooledItem.h"
#include "platform/routine/Routine.h"

namespace Korvo::Blockhaul {

// A pooled effect that goes back to its pool once all its particles (children's
// included) have died, checked every half second of game time.
class ParticlePooledItem : public PooledItem {
 public:
  static constexpr float kCheckInterval = 0.5f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine ReturnWhenDead();
  Engine::RoutineHandle _routine;
};

}  // namespace Korvo::Blockhaul
