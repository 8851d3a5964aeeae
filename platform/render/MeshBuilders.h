#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace Engine {

// Procedural shapes, centred on the origin, with outward normals, uvs and white vertex
// colours. Segment counts below the useful minimum are raised to it.
namespace MeshBuilders {
// A box of the given edge lengths: 24 vertices, 12 triangles, flat faces.
std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::One());
// A box whose edges and corners are rounded with `radius` (clamped to half the smallest
// edge), each rounding made of `segments` steps.
std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 3);
// Upright along y, from −height/2 to +height/2, with flat caps.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
// Base disc at −height/2, apex at +height/2.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16);
// A subdivided icosahedron: 20 × 4^subdivisions triangles, smooth normals.
std::shared_ptr<Mesh> IcoSphere(float radius, int subdivisions = 2);
// A sphere from an icosahedron whose faces are each split into frequency^2 triangles:
// 20 * frequency^2 triangles, so any count between IcoSphere's steps of four (1 -> 20,
// 2 -> 80, 3 -> 180, 4 -> 320).
std::shared_ptr<Mesh> GeoSphere(float radius, int frequency);
// A latitude/longitude sphere.
std::shared_ptr<Mesh> Sphere(float radius, int rings = 12, int segments = 24);
// A flat grid in the x–z plane facing +y: 2 × xSegments × zSegments triangles.
std::shared_ptr<Mesh> Plane(float width, float depth, int xSegments = 1, int zSegments = 1);
// A quad in the x–y plane facing −z (seen from a camera looking along +z).
std::shared_ptr<Mesh> Quad(float width, float height);
}  // namespace MeshBuilders

// Merges transformed parts into one mesh (a truck from boxes and cylinders, a gate from a
// frame and a panel), so the whole model is drawn as one piece. A part may be tinted: its
// vertices then take that colour, which the material's colour multiplies.
class MeshBuilder {
 public:
  MeshBuilder& Add(const Mesh& part, const Matrix4x4& transform, std::optional<Color> color = std::nullopt);
  MeshBuilder& Add(const Mesh& part, const Vector3& position, const Quaternion& rotation = Quaternion::Identity(),
                   const Vector3& scale = Vector3::One(), std::optional<Color> color = std::nullopt) {
    return Add(part, Matrix4x4::TRS(position, rotation, scale), color);
  }
  int PartCount() const { return parts_; }
  std::shared_ptr<Mesh> Build(std::string name = "Composite") const;

 private:
  std::vector<Vector3> positions_, normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> indices_;
  int parts_ = 0;
};

}  // namespace Engine
