#pragma once
#include "game/trackitems/gates/Gate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Korvo::Tweener {
class PositionTweener;
}

namespace Korvo::Blockhaul {

// A gate that slides sideways while the truck approaches; how (duration, easing, loops)
// is its template's position tweener's business.
class AnimGate : public Gate {
 public:
  // How far the gate slides, in world units.
  static constexpr float kSlide = 3.0f;

  Tweener::PositionTweener* GetTweener() const { return _tweener.Get(); }
  const Engine::Vector3& InitialPosition() const { return _initialPosition; }

 protected:
  // +1 slides to the gate's right, −1 to its left.
  explicit AnimGate(float side) : _side(side) {}

  void Awake() override;
  void OnExecute(Vehicle& vehicle, std::function<void()> callback) override;
  void OnInitialized(Track* track) override;

 private:
  float _side;
  Engine::Ref<Tweener::PositionTweener> _tweener;
  Engine::Vector3 _initialPosition;
};

// Slides toward the point 3 units to its left.
class AnimLRGate : public AnimGate {
 public:
  AnimLRGate() : AnimGate(-1.0f) {}
};

// Slides toward the point 3 units to its right.
class AnimRLGate : public AnimGate {
 public:
  AnimRLGate() : AnimGate(1.0f) {}
};

}  // namespace Korvo::Blockhaul
