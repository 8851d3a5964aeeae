/*
 * Does the untemplated work behind the header's templates: Copy() makes an object from a type's
 * name, and Discard() logs and destroys one in which ComponentOf() found no matching component.
 */
#include "framework/utilities/InstantiateUtil.h"

#include <string>

#include "framework/Logger.h"

namespace Korvo {

Engine::GameObject* InstantiateUtil::Copy(Type type) {
  if (!type) return nullptr;
  Engine::GameObject* copy = Engine::Resources::Instantiate(type.Name());
  if (!copy) Logger::LogWarning("InstantiateUtil: no template named \"" + std::string(type.Name()) + "\".");
  return copy;
}

void InstantiateUtil::Discard(Engine::GameObject* copy) {
  Logger::LogWarning("InstantiateUtil: template \"" + copy->Name() + "\" lacks the requested component.");
  Engine::Object::Destroy(copy);
}

BaseBehaviour* InstantiateUtil::Instatiate(Type type) { return Instatiate<BaseBehaviour>(type); }

}  // namespace Korvo
