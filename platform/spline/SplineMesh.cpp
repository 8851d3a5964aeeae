/*
 * Sweeps a cross-section along a spline into triangle buffers. A first pass lays down one ring of
 * vertices per sampled distance, and a second joins neighbouring rings with two triangles for each
 * section edge. The second pass finds a vertex as ring × ring size + its place in the section, so
 * it depends on the order in which the first pass pushes them.
 */
#include "platform/spline/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/spline/Spline.h"

namespace Engine {

CrossSection CrossSection::Strip(std::vector<Vertex> vertices) {
  CrossSection c;
  c.vertices = std::move(vertices);
  // Comparing i + 1 as a signed number yields no edges for zero or one vertex; three vertices give
  // (0, 1) and (1, 2).
  for (int i = 0; i + 1 < static_cast<int>(c.vertices.size()); ++i) c.edges.emplace_back(i, i + 1);
  return c;
}

ExtrudedMesh ExtrudeAlong(const Spline& spline, const CrossSection& section, double from, double to, float step,
                          float vScale) {
  ExtrudedMesh m;
  if (section.vertices.empty() || spline.Samples().size() < 2) return m;
  from = std::clamp(from, 0.0, spline.Length());
  to = std::clamp(to, from, spline.Length());
  step = std::max(step, 0.01f);
  // Two rings at least, since the spacing below divides by rings - 1. A stretch of 10 with step 3
  // gives ceil(3.33) + 1 = 5 rings, 2.5 apart: the step is an upper limit, not the exact spacing.
  int rings = std::max(2, static_cast<int>(std::ceil((to - from) / step)) + 1);
  size_t ringSize = section.vertices.size();
  m.positions.reserve(ringSize * static_cast<size_t>(rings));
  m.normals.reserve(m.positions.capacity());
  m.colors.reserve(m.positions.capacity());
  m.uvs.reserve(m.positions.capacity());
  for (int r = 0; r < rings; ++r) {
    double d = from + (to - from) * r / (rings - 1);
    SplineSample s = spline.EvaluateAtDistance(d);
    Vector3 right = s.Right();
    for (const auto& v : section.vertices) {
      m.positions.push_back(s.position + right * v.position.x + s.up * v.position.y);
      m.normals.push_back((right * v.normal.x + s.up * v.normal.y).Normalized());
      m.colors.push_back(v.color);
      m.uvs.push_back({v.u, static_cast<float>(d / vScale)});
    }
  }
  for (int r = 0; r + 1 < rings; ++r) {
    uint32_t base0 = static_cast<uint32_t>(static_cast<size_t>(r) * ringSize);
    uint32_t base1 = static_cast<uint32_t>(static_cast<size_t>(r + 1) * ringSize);
    for (auto [a, b] : section.edges) {
      uint32_t a0 = base0 + static_cast<uint32_t>(a), b0 = base0 + static_cast<uint32_t>(b);
      uint32_t a1 = base1 + static_cast<uint32_t>(a), b1 = base1 + static_cast<uint32_t>(b);
      // Wind so that the triangle's face normal agrees with the section normal.
      Vector3 faceN = Vector3::Cross(m.positions[a1] - m.positions[a0], m.positions[b0] - m.positions[a0]);
      // Summing both ends' normals lets one test decide for the whole quad, whichever way round
      // the edge lists its vertices.
      Vector3 want = m.normals[a0] + m.normals[b0];
      if (Vector3::Dot(faceN, want) >= 0) m.indices.insert(m.indices.end(), {a0, a1, b0, b0, a1, b1});
      else m.indices.insert(m.indices.end(), {a0, b0, a1, b0, b1, a1});
    }
  }
  return m;
}

}  // namespace Engine
