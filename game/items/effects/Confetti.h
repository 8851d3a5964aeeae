#pragma once
#include <cstdint>

#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"

namespace Engine {
class ParticleSystem;
}  // namespace Engine

namespace Korvo {

// The confetti bursts of the celebrations, by their index in the manager's list.
enum class ConfettiType : int32_t { Star = 0, Ember = 1, Moon = 2, StarUI = 3 };

// One confetti burst.
class Confetti : public BaseBehaviour {
 public:
  void Play();
  Engine::ParticleSystem* Particle() const { return _particle.Get(); }

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::ParticleSystem> _particle;
};

}  // namespace Korvo
