#pragma once
#include "game/world/obstacles/Obstacle.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// A column of blocks that, when the pool makes it, moves one part half its width to the
// left, not at all, or to the right, and keeps that shift for its whole life.
class Cube1x2Obstacle : public Obstacle {
 public:
  Engine::Transform* Part() const { return _transform.Get(); }
  void SetPart(Engine::Transform* part) { _transform = part; }
  float Width() const { return _width; }
  void SetWidth(float width) { _width = width; }

  void OnInitialized(Track*) override {}

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::Transform> _transform;
  float _width = 0.75f;
};

}  // namespace Korvo::Blockhaul
