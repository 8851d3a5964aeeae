/*
 * Passes prototype and copy calls on to the InstancingRegistry of the current Runtime, and keeps
 * in owned_ the handles registered here so that OnDestroy can release just those.
 */
#include "platform/render/InstancedRenderer.h"

#include <algorithm>

#include "platform/render/RenderLists.h"

namespace Engine {

InstancingRegistry& InstancedRenderer::Registry() {
  RenderLists::EnsureRenderSystem();
  return Runtime::Current().System<InstancingRegistry>();
}

InstancePrototypeHandle InstancedRenderer::RegisterPrototype(std::shared_ptr<Mesh> mesh,
                                                             std::shared_ptr<Material> material,
                                                             InstancePrototypeOptions options) {
  auto h = Registry().RegisterPrototype(std::move(mesh), std::move(material), options);
  // A refused registration gives an empty handle, which is not recorded.
  if (h) owned_.push_back(h);
  return h;
}

InstancePrototypeHandle InstancedRenderer::RegisterPrototype(const GameObject* prefab, InstancePrototypeOptions options) {
  auto h = Registry().RegisterPrototype(prefab, options);
  if (h) owned_.push_back(h);
  return h;
}

bool InstancedRenderer::UnregisterPrototype(InstancePrototypeHandle prototype) {
  std::erase(owned_, prototype);
  return Registry().UnregisterPrototype(prototype);
}

void InstancedRenderer::OnDestroy() {
  // Unlike Registry(), this accepts that the runtime or the registry may be absent at teardown;
  // then only the handle list is cleared.
  if (Runtime* rt = Runtime::TryCurrent())
    if (auto* reg = rt->FindSystem<InstancingRegistry>())
      for (auto h : owned_) reg->UnregisterPrototype(h);
  owned_.clear();
}

}  // namespace Engine
