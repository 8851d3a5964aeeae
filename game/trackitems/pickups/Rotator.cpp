#include "game/trackitems/pickups/Rotator.h"

#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void Rotator::Update() {
  BaseBehaviour::Update();
  const float yaw = Engine::Time::DeltaTime() * _speed;
  // Most spinners only turn about up: one turn to make instead of three.
  if (_x == 0.0f && _z == 0.0f) GetTransform()->Rotate(Engine::Vector3::Up(), yaw, _space);
  else GetTransform()->Rotate(Engine::Vector3(_x, yaw, _z), _space);
}

}  // namespace Korvo::Blockhaul
