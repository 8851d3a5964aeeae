#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine {

class Spline;

// A cross-section to extrude: points across the path (x to the right, y up, in world
// units) with their normals and colours. Consecutive points form a strip; repeat a
// point with another normal or colour for a hard edge.
struct CrossSection {
  struct Vertex {
    Vector2 position;
    Vector2 normal{0, 1};
    Color color = Color::White();
    float u = 0;  // texture coordinate across
  };
  std::vector<Vertex> vertices;
  // Pairs of vertex indices joined along the path (a strip between them).
  std::vector<std::pair<int, int>> edges;

  // A flat, single-sided cross-section joining every consecutive pair.
  static CrossSection Strip(std::vector<Vertex> vertices);
};

struct ExtrudedMesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;  // u across, v = distance along / vScale
  std::vector<uint32_t> indices;
};

// Sweeps a cross-section along a spline (its own coordinates) from `fromDistance` to
// `toDistance`, a ring every `step` world units; triangles face the side the section's
// normals point to.
ExtrudedMesh ExtrudeAlong(const Spline& spline, const CrossSection& section, double fromDistance, double toDistance,
                          float step, float vScale = 1.0f);

}  // namespace Engine
