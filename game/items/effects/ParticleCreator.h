#pragma once
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Engine {
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Korvo::Blockhaul {

// One-off effects made from named templates (the track's "Snow" and "Smoke").
class ParticleCreator {
 public:
  ParticleCreator() = delete;
  // The particle system of a new copy of template `name`: under `parent` (keeping its
  // world pose, then at local `position`), or at world `position`. Null for an unknown
  // template or one without a particle system.
  static Engine::ParticleSystem* Create(std::string_view name, const Engine::Vector3& position,
                                        Engine::Transform* parent = nullptr);
  // The same, with `color` as the start colour.
  static Engine::ParticleSystem* Create(std::string_view name, const Engine::Vector3& position, const Engine::Color& color,
                                        Engine::Transform* parent = nullptr);
};

}  // namespace Korvo::Blockhaul
