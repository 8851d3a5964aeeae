#pragma once
#include "framework/tweener/TweenerBehaviour.h"
#include "platform/math/Vector3.h"

namespace Korvo::Tweener {

// Scales its object (local scale) to Scale on Play and back to its scale at creation on Back.
class ScaleTweener : public TweenerBehaviour {
 public:
  Engine::Vector3 Scale() const { return _scale; }
  void SetScale(Engine::Vector3 scale) { _scale = scale; }

 protected:
  void Awake() override;
  void OnPlay() override;
  void OnBack() override;

  Engine::Vector3 _scale{1, 1, 1};
  Engine::Vector3 _initializeScale{};
};

}  // namespace Korvo::Tweener
