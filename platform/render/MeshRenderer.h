#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Engine {

// Draws a mesh with a material at its object's transform. Equal (mesh, material) pairs
// across the scene are drawn together as one instanced draw.
class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() : Behaviour(false) {}
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : Behaviour(false), mesh_(std::move(mesh)), material_(std::move(material)) {}

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool v) { castShadows_ = v; }

  // The mesh's bounds in world space (empty at the object's position without a mesh).
  Bounds WorldBounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool castShadows_ = true;
};

}  // namespace Engine
