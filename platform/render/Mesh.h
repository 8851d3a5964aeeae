#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Frustum.h"
#include "platform/render/ResourceIds.h"

namespace Engine {

// Triangle geometry on the CPU: positions with optional normals, vertex colours and
// texture coordinates, and a triangle index list. Front faces wind clockwise when seen
// from outside, so that in our left-handed space the outward normal of triangle (a, b, c)
// is Cross(b − a, c − a). The renderer uploads a mesh on first use and again whenever its
// Version() changes; missing normals, colours or uvs are drawn as up, white and zero.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  Mesh(const Mesh& o);
  Mesh& operator=(const Mesh& o);
  ~Mesh();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vector3>& Positions() const { return positions_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<Vector2>& Uvs() const { return uvs_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  void SetPositions(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> v);
  void SetColors(std::vector<Color> v);
  void SetUvs(std::vector<Vector2> v);
  void SetIndices(std::vector<uint32_t> v);
  // Every vertex gets this colour.
  void SetColor(const Color& c);
  void Clear();

  int VertexCount() const { return static_cast<int>(positions_.size()); }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
  bool Empty() const { return indices_.empty() || positions_.empty(); }

  // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals
  // (vertices that are not shared keep their faces flat).
  void RecalculateNormals();
  const Bounds& GetBounds() const;
  // Radius of the sphere around the bounds' centre that holds every vertex.
  float BoundingRadius() const;

  // Empty when the arrays agree (attribute sizes equal the vertex count or are empty,
  // indices in range and a multiple of three); otherwise what is wrong with it.
  std::string Validate() const;

  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }

  // A coarser stand-in for copies that are small on screen: drawn instead of this mesh
  // wherever a copy's bounding radius covers less than `belowScreenRadius` of the
  // picture's height. Far scenery then costs the triangles its size needs. It is not
  // part of the geometry: a copy of the mesh has none.
  void SetFarVersion(std::shared_ptr<const Mesh> coarse, float belowScreenRadius) {
    far_ = std::move(coarse);
    farBelow_ = far_ ? belowScreenRadius : 0;
  }
  const Mesh* FarVersion() const { return far_.get(); }
  float FarBelow() const { return farBelow_; }

 private:
  void Changed();

  std::string name_;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> indices_;
  mutable Bounds bounds_{};
  mutable float radius_ = 0;
  mutable bool boundsDirty_ = true;
  uint64_t id_ = RenderResources::NextSerial();
  uint64_t version_ = RenderResources::NextSerial();
  std::shared_ptr<const Mesh> far_;
  float farBelow_ = 0;

 public:
  // Process-wide list of meshes that have been released, for the GPU cache.
  static RenderResources::ReleaseList& Released();
  static void DrainReleased(std::vector<uint64_t>& out) { Released().Drain(out); }
};

}  // namespace Engine
