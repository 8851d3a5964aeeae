#pragma once
#include "framework/tweener/TweenerBehaviour.h"
#include "platform/math/Vector3.h"

namespace Korvo::Tweener {

// Turns its object (local with IsLocal, else world) to the Euler angles Euler on Play and
// back to its rotation at creation on Back, always the shortest way (never beyond one turn).
class RotationTweener : public TweenerBehaviour {
 public:
  Engine::Vector3 Euler() const { return _euler; }
  void SetEuler(Engine::Vector3 euler) { _euler = euler; }

 protected:
  // Records the start as Euler angles in [0, 360): world, or local when IsLocal is set.
  void Awake() override;
  void OnPlay() override;
  void OnBack() override;

  Engine::Vector3 _euler{0, 0, 0};
  Engine::Vector3 _initializeEuler{};

 private:
  void TurnTo(Engine::Vector3 euler);
};

}  // namespace Korvo::Tweener
