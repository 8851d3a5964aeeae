/*
 * Walks from an object up its parents and refuses at the first enabled group that is not
 * interactable.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace Engine::UI {

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
    bool stop = false;
    for (auto& c : t->GetGameObject()->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->IsActiveAndEnabled()) continue;
      if (!g->interactable_) return false;
      // Stops only after this object's other groups are checked.
      if (g->ignoreParentGroups_) stop = true;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace Engine::UI
