#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"

namespace Engine {
class ParticleSystem;
}

namespace Korvo {

// Keeps an effect moving while the game is slowed or paused: below a time scale of 1 it
// also advances its particle system by the unscaled frame time.
class UnscaledTimeParticle : public BaseBehaviour {
 protected:
  void Awake() override;
  void Update() override;

 private:
  Engine::Ref<Engine::ParticleSystem> _ps;
};

}  // namespace Korvo
