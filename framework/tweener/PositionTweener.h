#pragma once
#include "framework/tweener/TweenerBehaviour.h"
#include "platform/math/Vector3.h"

namespace Korvo::Tweener {

// Moves its object's position (local with IsLocal, else world) to Position on Play and
// back to where the object was made on Back.
class PositionTweener : public TweenerBehaviour {
 public:
  Engine::Vector3 Position() const { return _position; }
  void SetPosition(Engine::Vector3 position) { _position = position; }

 protected:
  // Records the start: the world position, or the local one when IsLocal is set (the
  // space Back then moves in).
  void Awake() override;
  void OnPlay() override;
  void OnBack() override;

  Engine::Vector3 _position{1, 1, 1};
  Engine::Vector3 _initializePoisiton{};

 private:
  void MoveTo(Engine::Vector3 target);
};

}  // namespace Korvo::Tweener
