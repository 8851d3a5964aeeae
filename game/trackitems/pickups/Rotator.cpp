#include "game/trackitems/pickups/Rotator.h"

#include <cstdint>
#include <cstring>

#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void Rotator::Update() {
  BaseBehaviour::Update();
  const float yaw = Engine::Time::DeltaTime() * _speed;
  // Most spinners only turn about up: one turn to make instead of three.
  if (_x == 0.0f && _z == 0.0f) {
    // The turn is the same frame after frame at a steady frame time: made once, not per
    // frame (kept by the bits of the angle, so that a turn by -0 stays one).
    uint32_t bits;
    std::memcpy(&bits, &yaw, sizeof bits);
    if (!_hasTurn || bits != _turnBits) {
      _turn = Engine::Quaternion::AngleAxis(yaw, Engine::Vector3::Up());
      _turnBits = bits;
      _hasTurn = true;
    }
    GetTransform()->Rotate(_turn, _space);
  } else GetTransform()->Rotate(Engine::Vector3(_x, yaw, _z), _space);
}

}  // namespace Korvo::Blockhaul
