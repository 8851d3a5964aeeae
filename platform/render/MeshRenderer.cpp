/*
 * Keeps enabled renderers in a shared list and derives world bounds from the current transform.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/RenderLists.h"

namespace Engine {

Bounds MeshRenderer::WorldBounds() const {
  const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
  if (!mesh_) return {m.MultiplyPoint3x4(Vector3::Zero()), Vector3::Zero()};
  return mesh_->GetBounds().Transformed(m);
}

void MeshRenderer::OnEnable() {
  RenderLists::EnsureRenderSystem();
  RenderLists::MeshRenderers().push_back(this);
}
// The list holds plain pointers, so a renderer left in it would dangle.
void MeshRenderer::OnDisable() { std::erase(RenderLists::MeshRenderers(), this); }

}  // namespace Engine
