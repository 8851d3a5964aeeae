/*
 * Applies one operation to each direct child of a transform in two passes: gather the children's
 * objects, then act on that copy. A null transform is ignored.
 */
#include "framework/extensions/TransformExtension.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvo::Extensions {

void TransformExtension::Clear(Engine::Transform* transform) {
  if (!transform) return;
  std::vector<Engine::GameObject*> children;
  for (Engine::Transform* child : transform->Children()) children.push_back(child->GetGameObject());
  // A destroyed object stays in memory until its frame ends, so the gathered pointers remain valid
  // through this loop.
  for (Engine::GameObject* child : children) Engine::Object::Destroy(child);
}

void TransformExtension::SetChildrenActivate(Engine::Transform* transform, bool activated) {
  if (!transform) return;
  // Activation callbacks may re-parent children; work on a snapshot.
  std::vector<Engine::GameObject*> children;
  for (Engine::Transform* child : transform->Children()) children.push_back(child->GetGameObject());
  for (Engine::GameObject* child : children) child->SetActive(activated);
}

}  // namespace Korvo::Extensions
