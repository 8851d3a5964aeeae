#pragma once
#include "game/items/effects/ConfettiManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Korvo::Blockhaul {

// Confetti for a moment celebrated on a screen: the paper is part of the 3D scene, so it
// bursts a few units in front of the camera the scene is seen through (at the world
// origin when there is none), and drifts down around the popup that celebrates.
inline Confetti* PlayScreenConfetti(int kind, float scale = 1.0f) {
  constexpr float kDistance = 6.0f;
  constexpr float kAbove = 1.5f;
  ConfettiManager* confetti = ConfettiManager::Instance();
  if (!confetti) return nullptr;
  Engine::Vector3 at{0, 0, 0};
  if (Engine::Camera* camera = Engine::Camera::Main()) {
    Engine::Transform* t = camera->GetTransform();
    at = t->Position() + t->Forward() * kDistance + t->Up() * kAbove;
  }
  Confetti* burst = confetti->Play(kind, at);
  if (burst && scale != 1.0f) burst->GetTransform()->SetLocalScale({scale, scale, scale});
  return burst;
}

}  // namespace Korvo::Blockhaul
