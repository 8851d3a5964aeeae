/*
 * Holds mesh data and signals changes to it through serial numbers. Each change to the geometry
 * ends in Changed, which takes a fresh version_ and marks the bounds stale; GetBounds recomputes
 * them only when next asked. id_ stays with the object for life, and the destructor puts it on a
 * process-wide list of released meshes.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/render/ResourceIds.h"

namespace Engine {

namespace {
// Never destroyed, for the same reason as the image list.
RenderResources::ReleaseList& ReleasedMeshes() {
  static auto* list = new RenderResources::ReleaseList;
  return *list;
}
}  // namespace

// A copy is a different mesh to the GPU cache: it gets its own id.
Mesh::Mesh(const Mesh& o)
    : name_(o.name_),
      positions_(o.positions_),
      normals_(o.normals_),
      colors_(o.colors_),
      uvs_(o.uvs_),
      indices_(o.indices_),
      id_(RenderResources::NextSerial()),
      version_(RenderResources::NextSerial()) {}

// Assignment replaces the contents but keeps id_, so to the GPU cache it is the same mesh with a
// new version.
Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name_ = o.name_;
  positions_ = o.positions_;
  normals_ = o.normals_;
  colors_ = o.colors_;
  uvs_ = o.uvs_;
  indices_ = o.indices_;
  Changed();
  return *this;
}

Mesh::~Mesh() {
  ReleasedMeshes().Push(id_);
}

RenderResources::ReleaseList& Mesh::Released() { return ReleasedMeshes(); }

void Mesh::Changed() {
  version_ = RenderResources::NextSerial();
  boundsDirty_ = true;
}

void Mesh::SetPositions(std::vector<Vector3> v) {
  positions_ = std::move(v);
  Changed();
}
void Mesh::SetNormals(std::vector<Vector3> v) {
  normals_ = std::move(v);
  Changed();
}
void Mesh::SetColors(std::vector<Color> v) {
  colors_ = std::move(v);
  Changed();
}
void Mesh::SetUvs(std::vector<Vector2> v) {
  uvs_ = std::move(v);
  Changed();
}
void Mesh::SetIndices(std::vector<uint32_t> v) {
  indices_ = std::move(v);
  Changed();
}
// Colours the vertices present now, so positions have to be set first; on a mesh without any it
// leaves no colours.
void Mesh::SetColor(const Color& c) {
  colors_.assign(positions_.size(), c);
  Changed();
}
void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  colors_.clear();
  uvs_.clear();
  indices_.clear();
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(positions_.size(), Vector3{});
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // A triangle that names a missing vertex is passed over, as is an incomplete one at the end of
    // the list.
    if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
    // Unnormalised: its length is twice the triangle's area, which weights the mean.
    Vector3 f = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  for (auto& v : n) {
    v = v.Normalized();
    // A vertex in no triangle, or whose face normals cancel out, has no direction of its own.
    if (v == Vector3::Zero()) v = Vector3::Up();
  }
  normals_ = std::move(n);
  Changed();
}

const Bounds& Mesh::GetBounds() const {
  if (boundsDirty_) {
    if (positions_.empty()) {
      bounds_ = {};
      radius_ = 0;
    } else {
      Vector3 lo = positions_[0], hi = positions_[0];
      for (const auto& p : positions_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
      }
      bounds_ = Bounds::FromMinMax(lo, hi);
      float r2 = 0;
      // The radius is measured to the vertices, not to the corners of the box, so it can be less
      // than half the diagonal. The root is taken once, after the largest square is known.
      for (const auto& p : positions_) r2 = std::max(r2, (p - bounds_.center).SqrMagnitude());
      radius_ = std::sqrt(r2);
    }
    boundsDirty_ = false;
  }
  return bounds_;
}

float Mesh::BoundingRadius() const {
  // Called for its side effect: it refreshes radius_ along with the bounds.
  GetBounds();
  return radius_;
}

std::string Mesh::Validate() const {
  size_t n = positions_.size();
  if (!normals_.empty() && normals_.size() != n)
    return "has " + std::to_string(normals_.size()) + " normals for " + std::to_string(n) + " vertices";
  if (!colors_.empty() && colors_.size() != n)
    return "has " + std::to_string(colors_.size()) + " colours for " + std::to_string(n) + " vertices";
  if (!uvs_.empty() && uvs_.size() != n)
    return "has " + std::to_string(uvs_.size()) + " uvs for " + std::to_string(n) + " vertices";
  if (indices_.size() % 3 != 0) return "has " + std::to_string(indices_.size()) + " indices (not whole triangles)";
  for (size_t i = 0; i < indices_.size(); ++i)
    if (indices_[i] >= n)
      return "index " + std::to_string(i) + " is " + std::to_string(indices_[i]) + " but there are only " +
             std::to_string(n) + " vertices";
  return {};
}

}  // namespace Engine
