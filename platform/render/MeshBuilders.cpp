/*
 * Builds meshes for basic shapes and merges several meshes into one. Each shape function gathers
 * vertices in a Geometry, and Finish moves the arrays into a Mesh with white vertex colours.
 * Geometry's Triangle turns the winding to agree with a given or summed normal; Plane writes its
 * indices directly instead. Shapes are centred on the origin, and faces that meet at a sharp edge
 * get separate vertices so that each keeps its own normal. MeshBuilder works on finished meshes:
 * Add transforms and appends a part, and Build copies the total into a new Mesh.
 */
#include "platform/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <stdexcept>

#include "platform/math/Mathf.h"

namespace Engine {

namespace {

// Collects vertices and triangles for one shape.
struct Geometry {
  std::vector<Vector3> p, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> idx;

  uint32_t Vertex(const Vector3& pos, const Vector3& normal, const Vector2& t) {
    p.push_back(pos);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(p.size() - 1);
  }
  // Triangle (a, b, c), flipped if needed so that its winding agrees with `outward`.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    Vector3 f = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
    // Swapping b and c reverses the facing. A triangle without area gives 0 and is kept as it
    // came.
    if (Vector3::Dot(f, outward) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // The sum of the corner normals serves as the outward direction, so they have to point roughly
  // out of the surface.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { Triangle(a, b, c, n[a] + n[b] + n[c]); }
  // Quad a-b-c-d in order around its edge.
  void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::shared_ptr<Mesh> Finish(std::string name) {
    auto m = std::make_shared<Mesh>(std::move(name));
    // The count is read before p is moved from. Finish leaves the Geometry empty, so it is the
    // last call on it.
    size_t count = p.size();
    m->SetPositions(std::move(p));
    m->SetNormals(std::move(n));
    m->SetUvs(std::move(uv));
    m->SetColors(std::vector<Color>(count, Color::White()));
    m->SetIndices(std::move(idx));
    return m;
  }
};

// The six faces of a box: normal, and the two in-plane axes.
struct Face {
  Vector3 normal, u, v;
};
// Cross(u, v) is the opposite of the normal in all six rows, so corners taken in u, v order face
// inwards until Triangle swaps them. For the first row, the cross product of (0, 0, 1) and (0, 1,
// 0) is (-1, 0, 0).
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

// Size of v along a unit axis of either sign: for v = (1, 2, 3) and axis (0, 0, -1) it gives 3.
float Component(const Vector3& v, const Vector3& axis) { return std::fabs(Vector3::Dot(v, axis)); }

}  // namespace

namespace MeshBuilders {

std::shared_ptr<Mesh> Box(const Vector3& size) {
  Geometry g;
  Vector3 h = size * 0.5f;
  for (const Face& f : kFaces) {
    float hn = Component(h, f.normal), hu = Component(h, f.u), hv = Component(h, f.v);
    Vector3 c = f.normal * hn;
    uint32_t a = g.Vertex(c - f.u * hu - f.v * hv, f.normal, {0, 0});
    uint32_t b = g.Vertex(c + f.u * hu - f.v * hv, f.normal, {1, 0});
    uint32_t cc = g.Vertex(c + f.u * hu + f.v * hv, f.normal, {1, 1});
    uint32_t d = g.Vertex(c - f.u * hu + f.v * hv, f.normal, {0, 1});
    g.QuadFace(a, b, cc, d);
  }
  return g.Finish("Box");
}

std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments) {
  Vector3 h = size * 0.5f;
  // A radius beyond the smallest half-size would turn the inner box inside out. For a size of (2,
  // 4, 4) it is held to 1.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  if (r < 1e-5f) return Box(size);
  segments = std::max(1, segments);
  Vector3 inner = h - Vector3::One() * r;
  // Grid coordinates along one face axis: the rounded end, the flat middle, the other end.
  auto axisValues = [&](float half, float in) {
    std::vector<float> v;
    // The sine spacing puts the lines closer together towards the outer edge. With half 1, in 0.5
    // and 2 segments, the values are -1, -0.854, -0.5, 0.5, 0.854 and 1: 2 * (segments + 1) in
    // all.
    for (int k = segments; k >= 0; --k) v.push_back(-in - (half - in) * std::sin(k * 0.5f * Mathf::PI / segments));
    for (int k = 0; k <= segments; ++k) v.push_back(in + (half - in) * std::sin(k * 0.5f * Mathf::PI / segments));
    return v;
  };
  Geometry g;
  for (const Face& f : kFaces) {
    float hn = Component(h, f.normal), hu = Component(h, f.u), hv = Component(h, f.v);
    float iu = Component(inner, f.u), iv = Component(inner, f.v);
    std::vector<float> us = axisValues(hu, iu), vs = axisValues(hv, iv);
    uint32_t base = static_cast<uint32_t>(g.p.size());
    for (size_t j = 0; j < vs.size(); ++j)
      for (size_t i = 0; i < us.size(); ++i) {
        // q lies on the sharp box, c is the nearest point of the inner box, and the vertex sits r
        // away from c towards q. With half-size 1 and r 0.5, q = (1, 1, 0) gives c = (0.5, 0.5,
        // 0), normal (0.707, 0.707, 0) and vertex (0.854, 0.854, 0). Two faces reach the same q
        // along their common edge, so their vertices and normals meet there without a visible
        // seam.
        Vector3 q = f.normal * hn + f.u * us[i] + f.v * vs[j];
        Vector3 c = Vector3::Max(Vector3::Min(q, inner), -inner);
        Vector3 n = (q - c).Normalized();
        if (n == Vector3::Zero()) n = f.normal;
        g.Vertex(c + n * r, n,
                 {static_cast<float>(i) / static_cast<float>(us.size() - 1),
                  static_cast<float>(j) / static_cast<float>(vs.size() - 1)});
      }
    uint32_t row = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j)
      for (uint32_t i = 0; i + 1 < row; ++i) {
        uint32_t a = base + j * row + i;
        // Quads of the flat middle strip can be long and thin; orient them by the face.
        g.Triangle(a, a + 1, a + row + 1, f.normal);
        g.Triangle(a, a + row + 1, a + row, f.normal);
      }
  }
  return g.Finish("RoundedBox");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Geometry g;
  float hh = height * 0.5f;
  // The loop runs one past the last side: the final pair repeats the first position with u = 1, so
  // the texture does not run backwards across the closing side.
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    Vector3 n{std::sin(a), 0, std::cos(a)};
    float u = static_cast<float>(i) / static_cast<float>(segments);
    g.Vertex(n * radius + Vector3{0, -hh, 0}, n, {u, 0});
    g.Vertex(n * radius + Vector3{0, hh, 0}, n, {u, 1});
  }
  // Column i has its bottom vertex at 2i and its top at 2i + 1, so the order goes round the edge:
  // 0, 2, 3, 1 for the first side.
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) g.QuadFace(2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);
  for (int s = 0; s < 2; ++s) {
    float y = s == 0 ? hh : -hh;
    Vector3 n{0, s == 0 ? 1.0f : -1.0f, 0};
    uint32_t centre = g.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(g.p.size());
    for (int i = 0; i < segments; ++i) {
      float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
      g.Vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // The caps have no repeated column, so the last triangle wraps to the first rim vertex: with 8
    // segments, i = 7 uses rim vertices 7 and 0.
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
      g.Triangle(centre, first + i, first + (i + 1) % static_cast<uint32_t>(segments));
  }
  return g.Finish("Cylinder");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Geometry g;
  float hh = height * 0.5f;
  // The side falls by height over a run of radius, so its normal rises by radius / height for each
  // unit outwards: 0.5 for radius 1 and height 2. The lower limit avoids a division by zero at
  // height 0.
  float slope = radius / std::max(height, 1e-6f);
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
    float am = (a0 + a1) * 0.5f;
    auto normalAt = [&](float a) { return Vector3{std::sin(a), slope, std::cos(a)}.Normalized(); };
    uint32_t b0 = g.Vertex({std::sin(a0) * radius, -hh, std::cos(a0) * radius}, normalAt(a0), {0, 0});
    uint32_t b1 = g.Vertex({std::sin(a1) * radius, -hh, std::cos(a1) * radius}, normalAt(a1), {1, 0});
    // One apex per side keeps each side's normal pointing its own way.
    uint32_t tip = g.Vertex({0, hh, 0}, normalAt(am), {0.5f, 1});
    g.Triangle(b0, b1, tip);
  }
  Vector3 down{0, -1, 0};
  uint32_t centre = g.Vertex({0, -hh, 0}, down, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(g.p.size());
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    g.Vertex({std::sin(a) * radius, -hh, std::cos(a) * radius}, down, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
    g.Triangle(centre, first + i, first + (i + 1) % static_cast<uint32_t>(segments));
  return g.Finish("Cone");
}

std::shared_ptr<Mesh> IcoSphere(float radius, int subdivisions) {
  // Each step multiplies the triangles by four, from 20 at the start, so the limit of 6 already
  // means 81920.
  subdivisions = std::clamp(subdivisions, 0, 6);
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = p.Normalized();
  std::vector<uint32_t> tri = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6,
                               7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10,
                               8, 6, 7, 9, 8, 1};
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      // The pair is ordered so that the two triangles on an edge, which walk it in opposite
      // directions, find the same midpoint and no duplicate vertex is made.
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      v.push_back(((v[a] + v[b]) * 0.5f).Normalized());
      uint32_t i = static_cast<uint32_t>(v.size() - 1);
      mid.emplace(key, i);
      return i;
    };
    std::vector<uint32_t> next;
    next.reserve(tri.size() * 4);
    for (size_t i = 0; i < tri.size(); i += 3) {
      uint32_t a = tri[i], b = tri[i + 1], c = tri[i + 2];
      uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    tri.swap(next);
  }
  Geometry g;
  for (const auto& p : v) {
    float u = 0.5f + std::atan2(p.x, p.z) / (2.0f * Mathf::PI);
    float w = 0.5f + std::asin(std::clamp(p.y, -1.0f, 1.0f)) / Mathf::PI;
    g.Vertex(p * radius, p, {u, w});
  }
  for (size_t i = 0; i < tri.size(); i += 3) g.Triangle(tri[i], tri[i + 1], tri[i + 2]);
  return g.Finish("IcoSphere");
}

std::shared_ptr<Mesh> GeoSphere(float radius, int frequency) {
  // Each of the 20 faces is split into frequency squared triangles, so frequency 4 gives 320.
  // Unlike the repeated halving in IcoSphere, any whole number of edge divisions up to 32 can be
  // had.
  frequency = std::clamp(frequency, 1, 32);
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  const Vector3 corner[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const uint32_t face[60] = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2, 10, 7, 6,
                             7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10,
                             8, 6, 7, 9, 8, 1};
  Geometry g;
  // Points on an edge shared by two faces come out of both; they are found again by their
  // position on the unit sphere so that the surface stays one closed, smooth mesh.
  std::map<std::tuple<int, int, int>, uint32_t> known;
  auto point = [&](const Vector3& a, const Vector3& b, const Vector3& c, int i, int j) {
    float n = static_cast<float>(frequency);
    Vector3 q = (a + (b - a) * (static_cast<float>(i) / n) + (c - a) * (static_cast<float>(j) / n)).Normalized();
    // The key rounds each coordinate to steps of 0.00001, far finer than the gap between
    // neighbouring points, so distinct points are not merged.
    auto key = std::make_tuple(static_cast<int>(std::lround(q.x * 1e5f)), static_cast<int>(std::lround(q.y * 1e5f)),
                               static_cast<int>(std::lround(q.z * 1e5f)));
    if (auto it = known.find(key); it != known.end()) return it->second;
    float u = 0.5f + std::atan2(q.x, q.z) / (2.0f * Mathf::PI);
    float w = 0.5f + std::asin(std::clamp(q.y, -1.0f, 1.0f)) / Mathf::PI;
    uint32_t index = g.Vertex(q * radius, q, {u, w});
    known.emplace(key, index);
    return index;
  };
  for (int f = 0; f < 20; ++f) {
    Vector3 a = corner[face[3 * f]].Normalized(), b = corner[face[3 * f + 1]].Normalized(),
            c = corner[face[3 * f + 2]].Normalized();
    for (int i = 0; i < frequency; ++i)
      for (int j = 0; i + j < frequency; ++j) {
        g.Triangle(point(a, b, c, i, j), point(a, b, c, i + 1, j), point(a, b, c, i, j + 1));
        // The second triangle needs the point (i + 1, j + 1), which is inside the face only while
        // i + j + 2 <= frequency. With frequency 2 that holds for i = j = 0 alone: three triangles
        // and this one make four.
        if (i + j + 2 <= frequency)
          g.Triangle(point(a, b, c, i + 1, j), point(a, b, c, i + 1, j + 1), point(a, b, c, i, j + 1));
      }
  }
  return g.Finish("GeoSphere");
}

std::shared_ptr<Mesh> Sphere(float radius, int rings, int segments) {
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  Geometry g;
  for (int r = 0; r <= rings; ++r) {
    float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
    for (int s = 0; s <= segments; ++s) {
      float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
      g.Vertex(n * radius, n,
               {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = r * row + s, b = a + 1, c = a + row + 1, d = a + row;
      // The pole rows have one degenerate triangle per quad; leave it out.
      if (r != 0) g.Triangle(a, b, c);
      if (r + 1 != static_cast<uint32_t>(rings)) g.Triangle(a, c, d);
    }
  return g.Finish("Sphere");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int xSegments, int zSegments) {
  xSegments = std::max(1, xSegments);
  zSegments = std::max(1, zSegments);
  Geometry g;
  Vector3 up = Vector3::Up();
  g.p.reserve(static_cast<size_t>((xSegments + 1) * (zSegments + 1)));
  for (int z = 0; z <= zSegments; ++z)
    for (int x = 0; x <= xSegments; ++x) {
      // Both run from 0 to 1 and are shifted by half below, so the plane is centred: width 10 with
      // 2 segments puts x at -5, 0 and 5.
      float u = static_cast<float>(x) / static_cast<float>(xSegments);
      float w = static_cast<float>(z) / static_cast<float>(zSegments);
      g.Vertex({(u - 0.5f) * width, 0, (w - 0.5f) * depth}, up, {u, w});
    }
  uint32_t row = static_cast<uint32_t>(xSegments + 1);
  g.idx.reserve(static_cast<size_t>(xSegments * zSegments * 6));
  for (uint32_t z = 0; z < static_cast<uint32_t>(zSegments); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(xSegments); ++x) {
      uint32_t a = z * row + x;
      // (x, z), (x, z+1), (x+1, z+1) winds clockwise seen from above.
      g.idx.insert(g.idx.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
    }
  return g.Finish("Plane");
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  Geometry g;
  Vector3 n{0, 0, -1};
  float w = width * 0.5f, h = height * 0.5f;
  uint32_t a = g.Vertex({-w, -h, 0}, n, {0, 0});
  uint32_t b = g.Vertex({w, -h, 0}, n, {1, 0});
  uint32_t c = g.Vertex({w, h, 0}, n, {1, 1});
  uint32_t d = g.Vertex({-w, h, 0}, n, {0, 1});
  g.QuadFace(a, b, c, d);
  return g.Finish("Quad");
}

}  // namespace MeshBuilders

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4x4& m, std::optional<Color> color) {
  // The check comes before anything is appended, so a throw leaves the builder as it was, and the
  // loops below can index every non-empty array by vertex.
  if (std::string why = part.Validate(); !why.empty())
    throw std::invalid_argument("MeshBuilder: part '" + part.Name() + "' " + why);
  uint32_t base = static_cast<uint32_t>(positions_.size());
  // Normals go through the inverse transpose so that scaled parts keep true normals.
  Matrix4x4 normalMatrix = m.Inverse().Transposed();
  const auto& p = part.Positions();
  const auto& n = part.Normals();
  const auto& c = part.Colors();
  const auto& uv = part.Uvs();
  for (size_t i = 0; i < p.size(); ++i) {
    positions_.push_back(m.MultiplyPoint3x4(p[i]));
    // For a scale of (2, 1, 1), m itself would tilt a normal along (1, 1, 0) to (2, 1, 0), while
    // the inverse transpose gives (0.5, 1, 0), still square to the stretched surface.
    normals_.push_back(n.empty() ? m.MultiplyVector(Vector3::Up()).Normalized()
                                 : normalMatrix.MultiplyVector(n[i]).Normalized());
    Color vc = c.empty() ? Color::White() : c[i];
    // A given colour replaces the part's own red, green and blue, but its alpha is multiplied by
    // the vertex alpha: 0.5 and 0.5 give 0.25.
    colors_.push_back(color ? *color * Color{1, 1, 1, vc.a} : vc);
    uvs_.push_back(uv.empty() ? Vector2{} : uv[i]);
  }
  // A mirroring transform turns the winding inside out; swap two corners to undo it.
  float det = Vector3::Dot(Vector3::Cross(m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0})),
                           m.MultiplyVector({0, 0, 1}));
  const auto& idx = part.Indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    // The part's indices count from its own first vertex, so base shifts them: after one Box, base
    // is 24 and index 0 becomes 24.
    uint32_t a = base + idx[i], b = base + idx[i + 1], cc = base + idx[i + 2];
    // det is the signed volume spanned by the transformed unit axes, -1 for a scale of (-1, 1, 1).
    if (det < 0) std::swap(b, cc);
    indices_.insert(indices_.end(), {a, b, cc});
  }
  ++parts_;
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  // The arrays are copied, not moved, so the builder keeps its parts and can take more and build
  // again.
  mesh->SetPositions(positions_);
  mesh->SetNormals(normals_);
  mesh->SetColors(colors_);
  mesh->SetUvs(uvs_);
  mesh->SetIndices(indices_);
  return mesh;
}

}  // namespace Engine
