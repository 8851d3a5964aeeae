/*
 * Registers a single scene, Boot, whose builder creates one object, and returns 0.
 */
#include "game/GameRegistration.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

int RegisterGame(Engine::Runtime& runtime) {
  runtime.AddSceneToBuild("Boot", [] { Engine::GameObject::Create("Boot"); });
  return 0;
}

}  // namespace Korvo::Blockhaul
