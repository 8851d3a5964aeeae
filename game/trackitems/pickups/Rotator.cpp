#include "game/trackitems/pickups/Rotator.h"

#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void Rotator::Update() {
  BaseBehaviour::Update();
  GetTransform()->Rotate(Engine::Vector3(_x, Engine::Time::DeltaTime() * _speed, _z), _space);
}

}  // namespace Korvo::Blockhaul
