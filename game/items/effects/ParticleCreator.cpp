/*
 * Copies a named template and returns its particle system, placed under a parent or freely in the
 * world. The coloured overload relies on the plain one for copying, placing and failure, and only
 * tints a copy that was made.
 */
#include "game/items/effects/ParticleCreator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace Korvo::Blockhaul {

Engine::ParticleSystem* ParticleCreator::Create(std::string_view name, const Engine::Vector3& position,
                                                Engine::Transform* parent) {
  Engine::GameObject* go = Engine::Resources::Instantiate(name);
  if (!go) return nullptr;
  auto* ps = go->GetComponent<Engine::ParticleSystem>();
  if (!ps) {
    Engine::Object::Destroy(go);
    return nullptr;
  }
  Engine::Transform* t = go->GetTransform();
  if (parent) {
    // Keeping the world pose preserves the template's rotation and scale under a turned or scaled
    // parent; the next line then replaces just the position.
    t->SetParent(parent, true);
    t->SetLocalPosition(position);
  } else {
    t->SetPosition(position);
  }
  return ps;
}

Engine::ParticleSystem* ParticleCreator::Create(std::string_view name, const Engine::Vector3& position,
                                                const Engine::Color& color, Engine::Transform* parent) {
  Engine::ParticleSystem* ps = Create(name, position, parent);
  if (ps) ps->SetStartColor(color);
  return ps;
}

}  // namespace Korvo::Blockhaul
