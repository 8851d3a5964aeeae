#pragma once
#include <cstdint>

#include "framework/BaseBehaviour.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

// Spins its object: `Speed` degrees per second about its up axis, plus fixed degrees per
// frame about x and z.
class Rotator : public BaseBehaviour {
 public:
  float Speed() const { return _speed; }
  void SetSpeed(float degreesPerSecond) { _speed = degreesPerSecond; }
  void SetPerFrame(float x, float z) {
    _x = x;
    _z = z;
  }
  void SetSpace(Engine::Space space) { _space = space; }

 protected:
  void Update() override;

 private:
  float _speed = 90.0f;
  float _x = 0.0f;
  float _z = 0.0f;
  Engine::Space _space = Engine::Space::Self;
  // The last turn about up, and the angle it was made for.
  Engine::Quaternion _turn;
  uint32_t _turnBits = 0;
  bool _hasTurn = false;
};

}  // namespace Korvo::Blockhaul
