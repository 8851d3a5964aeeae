/*
 * Shifts one part of the obstacle sideways at creation, by a step drawn with the obstacle's seed.
 */
#include "game/world/obstacles/Cube1x2Obstacle.h"

#include "game/level/RandomGenerator.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

void Cube1x2Obstacle::Awake() {
  Obstacle::Awake();
  static constexpr int kOffsets[] = {-1, 0, 1};
  const int offset = kOffsets[RandomGenerator::Next(0, 3, Seed())];
  Engine::Transform* part = _transform.Get();
  if (!part) return;
  // The part's right vector in its parent's terms.
  const Engine::Vector3 right = part->LocalRotation() * Engine::Vector3::Right();
  // With the default width of 0.75 the part moves by -0.375, 0 or 0.375.
  part->SetLocalPosition(part->LocalPosition() + right * (_width * 0.5f * static_cast<float>(offset)));
}

}  // namespace Korvo::Blockhaul
