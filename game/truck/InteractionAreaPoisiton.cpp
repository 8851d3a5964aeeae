/*
 * Keeps a marker at the configured distance on the z axis and turns props toward or away from it.
 */
#include "game/truck/InteractionAreaPoisiton.h"

#include "game/shared/GameConfiguration.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

void InteractionAreaPoisiton::Update() {
  GetTransform()->SetPosition({0.0f, 0.0f, GameConfiguration::Instance().InteractionAreaLength()});
}

void InteractionAreaPoisiton::LookAtMe(const std::vector<Engine::Transform*>& forwards,
                                      const std::vector<Engine::Transform*>& backs) const {
  const Engine::Vector3 me = GetTransform()->Position();
  for (Engine::Transform* t : forwards)
    if (t) t->LookAt(me);
  // Twice the own position minus the marker's is the mirrored point: at z 10 with the marker at
  // 30, it is -10.
  for (Engine::Transform* t : backs)
    if (t) t->LookAt(t->Position() * 2.0f - me);
}

}  // namespace Korvo::Blockhaul
