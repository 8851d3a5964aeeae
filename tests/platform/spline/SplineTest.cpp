#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class SplineTest : public ::testing::Test {
 protected:
  Spline* Make(std::initializer_list<Vector3> pts) {
    auto* s = GameObject::Create("spline")->AddComponent<Spline>();
    for (auto& p : pts) s->AddPoint(p);
    s->Refresh();
    return s;
  }
  Testing::TestWorld world;
};
}  // namespace

TEST_F(SplineTest, StraightPathHasExactLengthAndClampedDistances) {
  Spline* s = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
  EXPECT_NEAR(s->Length(), 20.0, 1e-3);
  ExpectNear(s->EvaluateAtDistance(5).position, {0, 0, 5});
  ExpectNear(s->EvaluateAtDistance(-3).position, {0, 0, 0});
  ExpectNear(s->EvaluateAtDistance(99).position, {0, 0, 20});
  EXPECT_DOUBLE_EQ(s->DistanceToParameter(-1), 0.0);
  EXPECT_DOUBLE_EQ(s->DistanceToParameter(1e9), 1.0);
  EXPECT_NEAR(s->DistanceOfPoint(1), 10.0, 1e-3);
  SplineSample mid = s->EvaluateAtDistance(7);
  ExpectNear(mid.tangent, Vector3::Forward());
  ExpectNear(mid.up, Vector3::Up());
  ExpectNear(mid.Right(), Vector3::Right());
}

TEST_F(SplineTest, CurvePassesThroughEveryControlPoint) {
  Spline* s = Make({{0, 0, 0}, {3, 1, 8}, {-2, 0, 15}, {4, -1, 25}, {0, 0, 33}});
  for (int i = 0; i < s->PointCount(); ++i)
    ExpectNear(s->EvaluateAtDistance(s->DistanceOfPoint(i)).position, s->Point(i).position, 1e-2f);
  // Arc length is at least the chord length and not absurdly more.
  float chords = 0;
  for (int i = 1; i < s->PointCount(); ++i) chords += Vector3::Distance(s->Point(i - 1).position, s->Point(i).position);
  EXPECT_GE(s->Length(), chords - 1e-3);
  EXPECT_LT(s->Length(), chords * 1.2);
  // Distance and parameter convert back and forth.
  for (double d : {0.0, 3.3, 17.0, s->Length()})
    EXPECT_NEAR(s->ParameterToDistance(s->DistanceToParameter(d)), d, 1e-3);
}

// A path that grows, or is cleared and laid anew, evaluates exactly as one built at once
// from its final points: nothing of the earlier shape is left over.
TEST_F(SplineTest, RebuiltPathMatchesOneBuiltFromItsFinalPoints) {
  const std::vector<Vector3> first{{0, 0, 0}, {3, 1, 8}, {-2, 0, 15}}, more{{4, -1, 25}, {0, 0, 33}};
  Spline* grown = Make({});
  for (const Vector3& p : first) grown->AddPoint(p);
  grown->Refresh();
  (void)grown->Evaluate(0.9);
  for (const Vector3& p : more) grown->AddPoint(p);
  grown->Refresh();
  Spline* relaid = Make({{9, 9, 9}, {-9, 0, 4}, {1, 2, 3}, {5, 5, 5}});
  (void)relaid->Evaluate(0.5);
  relaid->Clear();
  for (const auto* part : {&first, &more})
    for (const Vector3& p : *part) relaid->AddPoint(p);
  relaid->Refresh();
  Spline* fresh = Make({first[0], first[1], first[2], more[0], more[1]});
  for (double t = 0; t <= 1.0; t += 0.0371) {
    SCOPED_TRACE(t);
    for (Spline* s : {grown, relaid}) {
      const SplineSample a = s->Evaluate(t), b = fresh->Evaluate(t);
      EXPECT_EQ(a.position, b.position);
      EXPECT_EQ(a.up, b.up);
    }
  }
}

TEST_F(SplineTest, UpStaysPerpendicularAndAnchorsGetThePlainUp) {
  auto* s = GameObject::Create("spline")->AddComponent<Spline>();
  // A climbing, turning path: without anchors the frame may twist.
  Vector3 pts[] = {{0, 0, 0}, {4, 2, 6}, {10, 5, 9}, {16, 5, 7}, {20, 2, 2}, {22, 0, -5}};
  for (int i = 0; i < 6; ++i) s->AddPoint(pts[i], i == 3);
  s->Refresh();
  for (const auto& smp : s->Samples()) {
    EXPECT_NEAR(Vector3::Dot(smp.up, smp.tangent), 0.0f, 1e-3f);
    EXPECT_NEAR(smp.up.Magnitude(), 1.0f, 1e-3f);
  }
  SplineSample anchor = s->EvaluateAtDistance(s->DistanceOfPoint(3));
  Vector3 plain = Vector3::ProjectOnPlane(Vector3::Up(), anchor.tangent).Normalized();
  EXPECT_GT(Vector3::Dot(anchor.up, plain), 0.999f);
}

TEST_F(SplineTest, ProjectFindsNearestPlace) {
  Spline* s = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
  SplineSample p = s->Project({3, 0, 12.5f});
  ExpectNear(p.position, {0, 0, 12.5f}, 1e-2f);
  EXPECT_NEAR(p.distance, 12.5, 1e-2);
  // A moved spline object works in world space.
  s->GetTransform()->SetPosition({100, 0, 0});
  ExpectNear(s->Project({101, 0, 4}).position, {100, 0, 4}, 1e-2f);
}

// The nearest place by looking at every sample, then at the chords either side of it.
double ProjectEverySample(const Spline& s, const Vector3& p) {
  const auto& samples = s.Samples();
  size_t best = 0;
  float bestD = 1e30f;
  for (size_t i = 0; i < samples.size(); ++i)
    if (float d = (samples[i].position - p).SqrMagnitude(); d < bestD) {
      bestD = d;
      best = i;
    }
  double bestParam = samples[best].parameter;
  for (long a = static_cast<long>(best) - 1; a <= static_cast<long>(best); ++a) {
    if (a < 0 || a + 1 >= static_cast<long>(samples.size())) continue;
    const Vector3 seg = samples[a + 1].position - samples[a].position;
    const float len2 = seg.SqrMagnitude();
    if (len2 < 1e-12f) continue;
    const float f = std::clamp(Vector3::Dot(p - samples[a].position, seg) / len2, 0.0f, 1.0f);
    if (float d = (samples[a].position + seg * f - p).SqrMagnitude(); d < bestD) {
      bestD = d;
      bestParam = samples[a].parameter + (samples[a + 1].parameter - samples[a].parameter) * f;
    }
  }
  return bestParam;
}

// The search passes over runs of samples that cannot hold the nearest one; it must give
// exactly the answer of looking at all of them, also where the road doubles back past
// itself, at places equally near to many samples and far from the road.
TEST_F(SplineTest, ProjectGivesTheNearestOfAllSamples) {
  auto* s = GameObject::Create("winding")->AddComponent<Spline>();
  for (int i = 0; i < 60; ++i) {
    const float z = static_cast<float>(i) * 4.0f;
    s->AddPoint({(i / 6) % 2 == 0 ? 30.0f * std::sin(z * 0.1f) : -30.0f * std::sin(z * 0.1f), 0.5f * std::sin(z), z});
  }
  for (int i = 0; i < 24; ++i)  // back along the same stretch, crossing it
    s->AddPoint({40.0f * std::cos(static_cast<float>(i) * 0.3f), 2.0f, 236.0f - static_cast<float>(i) * 10.0f});
  s->Refresh();
  ASSERT_GT(s->Samples().size(), 16u * 16u * 2u);

  std::vector<Vector3> places{{0, 0, 0}, {0, 0, 1e6f}, {-1e5f, 3, 50}, s->Samples()[300].position,
                              s->Samples().back().position};
  uint32_t r = 12345;
  auto next = [&r] {
    r = r * 1664525u + 1013904223u;
    return static_cast<float>(r >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 400; ++i) places.push_back({next() * 160 - 80, next() * 10 - 5, next() * 300 - 30});
  // Halfway between two samples, and the centre of a ring of them.
  places.push_back((s->Samples()[100].position + s->Samples()[101].position) * 0.5f);
  auto* ring = GameObject::Create("ring")->AddComponent<Spline>();
  for (int i = 0; i <= 24; ++i) {
    const float a = static_cast<float>(i) * 0.2617994f;
    ring->AddPoint({10.0f * std::cos(a), 0, 10.0f * std::sin(a)});
  }
  ring->Refresh();

  for (const Vector3& p : places) EXPECT_EQ(s->Project(p).parameter, ProjectEverySample(*s, p)) << p.x << " " << p.y << " " << p.z;
  for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{0, 5, 0}, Vector3{10, 0, 0}})
    EXPECT_EQ(ring->Project(p).parameter, ProjectEverySample(*ring, p));

  // From a hint the answer is the same, whatever the hint: none, one far along the road,
  // one past the end, or what the previous place left.
  const auto& samples = s->Samples();
  const uint32_t count = static_cast<uint32_t>(samples.size());
  uint32_t carried = Spline::kNoHint;
  for (size_t k = 0; k < places.size(); ++k) {
    const Vector3& p = places[k];
    const double expected = ProjectEverySample(*s, p);
    for (uint32_t hint : {Spline::kNoHint, 0u, count - 1, count, static_cast<uint32_t>(k * 37 % count)})
      EXPECT_EQ(s->Project(p, hint).parameter, expected) << "place " << k << " hint " << hint;
    EXPECT_EQ(s->Project(p, carried).parameter, expected) << "place " << k;
  }
  for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{0, 5, 0}, Vector3{10, 0, 0}}) {
    uint32_t hint = 7;
    EXPECT_EQ(ring->Project(p, hint).parameter, ProjectEverySample(*ring, p));
  }
  // A body moving along the road, beside it and above it, asking every step from the
  // last step's hint, also where the road crosses back over itself.
  uint32_t hint = Spline::kNoHint;
  for (size_t i = 0; i < samples.size(); i += 3) {
    const float side = 4.0f * std::sin(static_cast<float>(i) * 0.05f);
    const Vector3 p = samples[i].position + samples[i].Right() * side + samples[i].up * 1.5f;
    EXPECT_EQ(s->Project(p, hint).parameter, ProjectEverySample(*s, p)) << "sample " << i;
    EXPECT_LT(hint, count);
  }
}

TEST_F(SplineTest, FollowerMovesAtSpeedEachPhysicsStepAndStopsAtTheEnd) {
  Spline* s = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {10, 0, 30}});
  auto* f = GameObject::Create("follower")->AddComponent<SplineFollower>();
  f->SetSpline(s);
  f->SetSpeed(5);
  world.Step(1.0f);  // 60 frames, 50 physics steps of 0.02 s
  EXPECT_NEAR(f->Distance(), 5.0, 1e-3);
  ExpectNear(f->GetTransform()->Position(), {0, 0, 5}, 1e-2f);
  ExpectNear(f->GetTransform()->Forward(), Vector3::Forward(), 1e-2f);
  world.Step(10.0f);
  EXPECT_NEAR(f->Distance(), s->Length(), 1e-6);
  ExpectNear(f->GetTransform()->Position(), {10, 0, 30}, 1e-2f);
}

TEST_F(SplineTest, ExtrusionMakesRingsFacingUp) {
  Spline* s = Make({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {5, 0, 30}});
  CrossSection road = CrossSection::Strip({{{-2, 0}, {0, 1}, Color::White(), 0}, {{2, 0}, {0, 1}, Color::White(), 1}});
  ExtrudedMesh m = ExtrudeAlong(*s, road, 0, s->Length(), 1.0f);
  ASSERT_GE(m.positions.size(), 4u);
  EXPECT_EQ(m.positions.size() % 2, 0u);
  EXPECT_EQ(m.indices.size(), (m.positions.size() / 2 - 1) * 6);
  ExpectNear(m.positions[0], {-2, 0, 0});
  ExpectNear(m.positions[1], {2, 0, 0});
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
  }
}

namespace {
// The frames as first written: rotation-minimising, then at every anchor the remaining
// twist spread before it and every frame after it turned again. Quadratic in the anchors,
// but plainly right; the path's own build must give the same frames.
std::vector<Vector3> ReferenceUps(const Spline& s) {
  std::vector<SplineSample> smp = s.Samples();
  auto plainUp = [](const Vector3& t) {
    Vector3 up = Vector3::ProjectOnPlane(Vector3::Up(), t);
    if (up.SqrMagnitude() < 1e-8f) up = Vector3::ProjectOnPlane(Vector3::Forward(), t);
    return up.Normalized();
  };
  smp[0].up = plainUp(smp[0].tangent);
  for (size_t i = 1; i < smp.size(); ++i) {
    Vector3 v1 = smp[i].position - smp[i - 1].position;
    float c1 = Vector3::Dot(v1, v1);
    if (c1 < 1e-12f) {
      smp[i].up = smp[i - 1].up;
      continue;
    }
    Vector3 rL = smp[i - 1].up - v1 * (2.0f / c1 * Vector3::Dot(v1, smp[i - 1].up));
    Vector3 tL = smp[i - 1].tangent - v1 * (2.0f / c1 * Vector3::Dot(v1, smp[i - 1].tangent));
    Vector3 v2 = smp[i].tangent - tL;
    float c2 = Vector3::Dot(v2, v2);
    Vector3 r1 = c2 < 1e-12f ? rL : rL - v2 * (2.0f / c2 * Vector3::Dot(v2, rL));
    smp[i].up = Vector3::ProjectOnPlane(r1, smp[i].tangent).Normalized();
  }
  std::vector<size_t> anchors{0};
  for (int p = 1; p < s.PointCount(); ++p)
    if (s.Point(p).orientationAnchor) anchors.push_back(static_cast<size_t>(p) * Spline::kSamplesPerSegment);
  for (size_t a = 1; a < anchors.size(); ++a) {
    size_t from = anchors[a - 1], to = std::min(anchors[a], smp.size() - 1);
    if (to <= from) continue;
    const Vector3 t = smp[to].tangent;
    float twist = std::atan2(Vector3::Dot(Vector3::Cross(smp[to].up, plainUp(t)), t), Vector3::Dot(smp[to].up, plainUp(t))) * 57.29578f;
    double span = smp[to].distance - smp[from].distance;
    for (size_t i = from + 1; i <= to; ++i) {
      float f = static_cast<float>((smp[i].distance - smp[from].distance) / span);
      smp[i].up = (Quaternion::AngleAxis(twist * f, smp[i].tangent) * smp[i].up).Normalized();
    }
    for (size_t i = to + 1; i < smp.size(); ++i) smp[i].up = (Quaternion::AngleAxis(twist, smp[i].tangent) * smp[i].up).Normalized();
  }
  std::vector<Vector3> ups;
  for (const auto& x : smp) ups.push_back(x.up);
  return ups;
}
}  // namespace

// The road marks an anchor at every point of a run of one section, so anchors may be as
// many as points; the frames are the same whether anchors are few or everywhere.
TEST_F(SplineTest, FramesAtManyAnchorsMatchTheStraightforwardConstruction) {
  for (int every : {1, 2, 7}) {
    auto* s = GameObject::Create("spline")->AddComponent<Spline>();
    Vector3 p{0, 0, 0}, dir{0, 0, 1};
    for (int i = 0; i < 60; ++i) {
      s->AddPoint(p, i > 0 && i % every == 0);
      // A climbing, winding heading, so that there is twist to correct.
      dir = (Quaternion::Euler(3.0f * std::sin(i * 0.7f), 12.0f * std::cos(i * 0.45f), 0.0f) * dir).Normalized();
      p = p + dir * 10.0f;
    }
    s->Refresh();
    std::vector<Vector3> expected = ReferenceUps(*s);
    ASSERT_EQ(expected.size(), s->Samples().size());
    for (size_t i = 0; i < expected.size(); ++i) ExpectNear(s->Samples()[i].up, expected[i], 2e-3f);
    for (int a = every; a < s->PointCount(); a += every) {
      const SplineSample& at = s->Samples()[static_cast<size_t>(a) * Spline::kSamplesPerSegment];
      EXPECT_GT(Vector3::Dot(at.up, Vector3::ProjectOnPlane(Vector3::Up(), at.tangent).Normalized()), 0.999f) << "anchor " << a;
    }
  }
}
