/*
 * Switches on pale blue fog between 45 and 130 units and creates one sun pitched 50 degrees; each
 * call creates another sun, so a scene needs just one call.
 */
#include "game/world/Daylight.h"

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace Korvo::Blockhaul {

void Daylight::Build() {
  auto& settings = Engine::RenderSettings::Current();
  settings.fog = true;
  settings.fogColor = Engine::Color::FromBytes(214, 234, 250);
  settings.fogStart = 45;
  settings.fogEnd = 130;
  Engine::GameObject* sun = Engine::GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Engine::Light>();
}

}  // namespace Korvo::Blockhaul
