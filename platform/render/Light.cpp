/*
 * Each light joins the end of the shared RenderLists list when enabled and leaves it when
 * disabled; Main returns the first one listed that is not awaiting destruction.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/RenderLists.h"

namespace Engine {

Light* Light::Main() {
  for (Light* l : RenderLists::Lights())
    if (!l->IsDestroyPending()) return l;
  return nullptr;
}

Vector3 Light::Direction() const { return GetTransform()->Forward().Normalized(); }

void Light::OnEnable() {
  RenderLists::EnsureRenderSystem();
  RenderLists::Lights().push_back(this);
}
void Light::OnDisable() { std::erase(RenderLists::Lights(), this); }

}  // namespace Engine
