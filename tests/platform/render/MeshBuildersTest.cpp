#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>

#include "platform/render/MeshBuilders.h"

using namespace Engine;

namespace {

struct Shape {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> make;
  int vertices;   // -1: not pinned
  int triangles;
  Vector3 size;   // expected bounds size
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class ClosedShapes : public ::testing::TestWithParam<Shape> {};

// Every closed builder must give a valid mesh whose triangles all wind clockwise seen
// from outside (so back-face culling keeps them) and whose normals are unit and point
// outwards; a wrong winding would make a face vanish on screen.
TEST_P(ClosedShapes, AreValidWithOutwardNormalsAndWinding) {
  const Shape& s = GetParam();
  auto m = s.make();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Validate(), "");
  if (s.vertices >= 0) {
    EXPECT_EQ(m->VertexCount(), s.vertices);
  }
  if (s.triangles >= 0) {
    EXPECT_EQ(m->TriangleCount(), s.triangles);
  }
  const Bounds& b = m->GetBounds();
  for (int axis = 0; axis < 3; ++axis) {
    if (s.size[axis] > 0) {
      EXPECT_NEAR(b.Size()[axis], s.size[axis], 1e-4f) << "axis " << axis;
    }
  }
  EXPECT_NEAR(b.center.Magnitude(), 0.0f, 1e-4f);

  const auto& p = m->Positions();
  const auto& n = m->Normals();
  ASSERT_EQ(n.size(), p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(n[i].Magnitude(), 1.0f, 1e-4f) << "vertex " << i;
    // Convex and centred on the origin: outward means away from the centre.
    EXPECT_GE(Vector3::Dot(n[i], p[i]), -1e-5f) << "vertex " << i;
  }
  const auto& idx = m->Indices();
  int inward = 0, againstNormals = 0;
  for (size_t t = 0; t < idx.size(); t += 3) {
    Vector3 a = p[idx[t]], bb = p[idx[t + 1]], c = p[idx[t + 2]];
    Vector3 face = Vector3::Cross(bb - a, c - a);
    if (face.SqrMagnitude() < 1e-12f) continue;  // sliver at a pole
    if (Vector3::Dot(face, (a + bb + c) / 3.0f) <= 0) ++inward;
    if (Vector3::Dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0) ++againstNormals;
  }
  EXPECT_EQ(inward, 0);
  EXPECT_EQ(againstNormals, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, ClosedShapes,
    ::testing::Values(
        Shape{"Box", [] { return MeshBuilders::Box({2, 1, 0.5f}); }, 24, 12, {2, 1, 0.5f}},
        Shape{"RoundedBox", [] { return MeshBuilders::RoundedBox({1, 2, 1}, 0.2f, 3); }, 6 * 8 * 8, 6 * 7 * 7 * 2, {1, 2, 1}},
        // A radius larger than the box allows is clamped to half the smallest edge (a capsule-like box).
        Shape{"RoundedBoxClamped", [] { return MeshBuilders::RoundedBox({1, 1, 1}, 5.0f, 2); }, -1, -1, {1, 1, 1}},
        Shape{"Cylinder", [] { return MeshBuilders::Cylinder(0.5f, 2, 12); }, 2 * 13 + 2 * 13, 12 * 2 + 12 * 2, {1, 2, 1}},
        Shape{"Cone", [] { return MeshBuilders::Cone(1, 1, 8); }, 8 * 3 + 9, 8 + 8, {2, 1, 2}},
        Shape{"IcoSphere0", [] { return MeshBuilders::IcoSphere(1, 0); }, 12, 20, {-1, -1, -1}},
        Shape{"IcoSphere2", [] { return MeshBuilders::IcoSphere(0.5f, 2); }, 162, 320, {1, 1, 1}},
        // Edge points shared by two faces are one vertex: 10 f^2 + 2 of them, closed.
        Shape{"GeoSphere3", [] { return MeshBuilders::GeoSphere(0.5f, 3); }, 92, 180, {-1, -1, -1}},
        Shape{"Sphere", [] { return MeshBuilders::Sphere(1, 6, 8); }, 7 * 9, 8 * (2 * 6 - 2), {2, 2, 2}}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

TEST(MeshBuilders, PlaneFacesUpWithTheAskedGrid) {
  auto m = MeshBuilders::Plane(10, 100, 10, 1000);
  EXPECT_EQ(m->TriangleCount(), 20000);
  EXPECT_EQ(m->VertexCount(), 11 * 1001);
  const auto& p = m->Positions();
  const auto& idx = m->Indices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    Vector3 face = Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
    ASSERT_GT(face.y, 0) << "triangle " << t / 3;
  }
  EXPECT_NEAR(m->GetBounds().Size().z, 100, 1e-3f);
}

TEST(MeshBuilders, QuadFacesACameraLookingAlongZ) {
  auto m = MeshBuilders::Quad(2, 1);
  const auto& p = m->Positions();
  const auto& idx = m->Indices();
  for (size_t t = 0; t < idx.size(); t += 3)
    EXPECT_LT(Vector3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]).z, 0);
  // uv (0, 0) is the bottom-left corner.
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_EQ(m->Uvs()[i].x, p[i].x > 0 ? 1.0f : 0.0f);
    EXPECT_EQ(m->Uvs()[i].y, p[i].y > 0 ? 1.0f : 0.0f);
  }
}

TEST(MeshBuilder, MergesTransformedTintedParts) {
  auto box = MeshBuilders::Box();
  MeshBuilder b;
  b.Add(*box, {2, 0, 0}, Quaternion::Identity(), {1, 2, 1}, Color::Red());
  b.Add(*box, {-2, 0, 0}, Quaternion::Euler(0, 90, 0));
  auto m = b.Build("Pair");
  EXPECT_EQ(b.PartCount(), 2);
  EXPECT_EQ(m->VertexCount(), 48);
  EXPECT_EQ(m->TriangleCount(), 24);
  EXPECT_EQ(m->Validate(), "");
  const Bounds& bb = m->GetBounds();
  EXPECT_NEAR(bb.Min().x, -2.5f, 1e-5f);
  EXPECT_NEAR(bb.Max().x, 2.5f, 1e-5f);
  EXPECT_NEAR(bb.Max().y, 1.0f, 1e-5f);  // the first part is twice as tall
  // The second part's indices point at its own vertices.
  for (size_t i = 36; i < 72; ++i) EXPECT_GE(m->Indices()[i], 24u);
  EXPECT_EQ(m->Colors()[0], Color::Red());
  EXPECT_EQ(m->Colors()[30], Color::White());
}

// Normals follow non-uniform scale through the inverse transpose, and a mirrored part
// keeps its faces outward (its winding is flipped back).
TEST(MeshBuilder, KeepsNormalsTrueUnderScaleAndMirroring) {
  auto ball = MeshBuilders::IcoSphere(1, 1);
  for (Vector3 scale : {Vector3{3, 1, 1}, Vector3{-1, 1, 1}, Vector3{1, -2, 0.5f}}) {
    MeshBuilder b;
    b.Add(*ball, Vector3::Zero(), Quaternion::Identity(), scale);
    auto m = b.Build();
    const auto& p = m->Positions();
    const auto& n = m->Normals();
    const auto& idx = m->Indices();
    for (size_t i = 0; i < p.size(); ++i) {
      // On an ellipsoid x²/a² + y²/b² + z²/c² = 1 the normal is along (x/a², y/b², z/c²).
      Vector3 expect =
          Vector3{p[i].x / (scale.x * scale.x), p[i].y / (scale.y * scale.y), p[i].z / (scale.z * scale.z)}.Normalized();
      ASSERT_GT(Vector3::Dot(n[i], expect), 0.999f) << "scale " << scale.x << "," << scale.y << "," << scale.z;
    }
    for (size_t t = 0; t < idx.size(); t += 3) {
      Vector3 a = p[idx[t]], c = (a + p[idx[t + 1]] + p[idx[t + 2]]) / 3.0f;
      ASSERT_GT(Vector3::Dot(Vector3::Cross(p[idx[t + 1]] - a, p[idx[t + 2]] - a), c), 0) << "triangle " << t / 3;
    }
  }
}

TEST(MeshBuilder, RefusesABrokenPartNamingIt) {
  Mesh bad("Broken");
  bad.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  bad.SetIndices({0, 1, 7});
  MeshBuilder b;
  try {
    b.Add(bad, Matrix4x4::Identity());
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("index 2 is 7"), std::string::npos) << e.what();
  }
  EXPECT_EQ(b.PartCount(), 0);
}

TEST(Mesh, ValidateNamesWhatDisagrees) {
  Mesh m;
  m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.SetIndices({0, 1, 2});
  EXPECT_EQ(m.Validate(), "");
  m.SetNormals({{0, 0, 1}});
  EXPECT_EQ(m.Validate(), "has 1 normals for 3 vertices");
  m.SetNormals({});
  m.SetIndices({0, 1});
  EXPECT_EQ(m.Validate(), "has 2 indices (not whole triangles)");
}

TEST(Mesh, RecalculatedNormalsAreSmoothWhereVerticesAreShared) {
  // Two triangles folded along the shared edge (0, 1): the shared vertices get the mean.
  Mesh m;
  m.SetPositions({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
  m.SetIndices({0, 1, 2, 0, 3, 1});
  m.RecalculateNormals();
  const auto& n = m.Normals();
  EXPECT_NEAR(n[2].y, 1.0f, 1e-5f);   // flat triangle in the x–z plane faces +y
  EXPECT_NEAR(n[3].x, 1.0f, 1e-5f);   // the upright one faces +x
  EXPECT_NEAR(n[0].x, 0.7071f, 1e-3f);
  EXPECT_NEAR(n[0].y, 0.7071f, 1e-3f);
}

TEST(Mesh, CopiesAndEditsGetNewIdentities) {
  auto a = MeshBuilders::Box();
  uint64_t v = a->Version();
  Mesh b = *a;
  EXPECT_NE(b.Id(), a->Id());
  EXPECT_EQ(b.TriangleCount(), 12);
  a->SetColor(Color::Red());
  EXPECT_NE(a->Version(), v);
  EXPECT_NE(a->Version(), b.Version());
}

}  // namespace

namespace {

// The GPU cache learns of released meshes through a list that only fills while a device
// listens; a headless run, with no device, must not pile up ids forever.
TEST(Mesh, ReleasesAreKeptOnlyWhileADeviceListens) {
  auto& list = Mesh::Released();
  size_t before = list.Pending();
  { auto m = MeshBuilders::Box(); }
  EXPECT_EQ(list.Pending(), before);
  list.AddListener();
  uint64_t id = 0;
  {
    auto m = MeshBuilders::Box();
    id = m->Id();
  }
  EXPECT_EQ(list.Pending(), before + 1);
  std::vector<uint64_t> drained;
  list.Drain(drained);
  EXPECT_NE(std::find(drained.begin(), drained.end(), id), drained.end());
  list.RemoveListener();
}

}  // namespace
