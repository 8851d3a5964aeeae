/*
 * These tests check that the camera's conversions between world, screen and viewport agree with
 * each other and with its projection and view matrices. The fixture places one camera off the
 * origin and turned about two axes, so a mixed-up axis or a missing offset would change the
 * results.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class Cameras : public ::testing::Test {
 protected:
  Camera* cam = nullptr;
  Testing::TestWorld world;
  void SetUp() override {
    auto* go = GameObject::Create("Camera");
    go->GetTransform()->SetPosition({1, 2, -10});
    go->GetTransform()->SetEulerAngles({10, 20, 0});
    cam = go->AddComponent<Camera>();
    cam->SetFieldOfView(50);
  }
};

TEST_F(Cameras, ProjectionAndViewAgreeWithScreenPoints) {
  Vector2 size{540, 960};
  // A point 7 units straight ahead must land in the middle of the 540 by 960 surface, at (270,
  // 480), with its depth of 7 as z.
  Vector3 ahead = cam->GetTransform()->Position() + cam->GetTransform()->Forward() * 7;
  Vector3 s = cam->WorldToScreenPoint(ahead, size);
  EXPECT_NEAR(s.x, 270, 1e-2f);
  EXPECT_NEAR(s.y, 480, 1e-2f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
  // Points to the camera's right and up land right of and above the centre.
  Vector3 r = cam->WorldToScreenPoint(ahead + cam->GetTransform()->Right(), size);
  Vector3 u = cam->WorldToScreenPoint(ahead + cam->GetTransform()->Up(), size);
  EXPECT_GT(r.x, 300);
  EXPECT_GT(u.y, 500);
  // The GL path projects the same way as the helpers.
  Matrix4x4 vp = cam->ProjectionMatrix(size.x / size.y) * cam->ViewMatrix();
  Vector3 p{2.5f, -1, 4};
  Vector3 ndc = vp.MultiplyPoint(p);
  Vector3 sp = cam->WorldToScreenPoint(p, size);
  // Normalised coordinates run from -1 to 1, so 0 maps to pixel 270 across.
  EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * size.x, sp.x, 1e-2f);
  EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * size.y, sp.y, 1e-2f);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
}

TEST_F(Cameras, RaysThroughAPixelPassThroughWhatIsDrawnThere) {
  Vector2 size{400, 300};
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, 1, 5}, Vector3{-2, 4, 20}}) {
    Vector3 s = cam->WorldToScreenPoint(p, size);
    Ray ray = cam->ScreenPointToRay({s.x, s.y}, size);
    // Projects the point onto the ray to find the closest spot on it. This needs a direction of
    // unit length.
    Vector3 closest = ray.GetPoint(Vector3::Dot(p - ray.origin, ray.direction));
    EXPECT_NEAR(Vector3::Distance(closest, p), 0, 1e-3f);
    Vector3 back = cam->ViewportToWorldPoint({s.x / size.x, s.y / size.y, s.z}, size.x / size.y);
    EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3f);
  }
}

TEST_F(Cameras, AFixedAspectOverridesTheSurface) {
  Vector3 p = cam->GetTransform()->TransformPoint({1, 0, 5});
  float wide = cam->WorldToViewportPoint(p, 2.0f).x;
  float tall = cam->WorldToViewportPoint(p, 0.5f).x;
  EXPECT_LT(wide, tall) << "a wider view squeezes the same point toward the centre";
  // Once set, the fixed aspect must win over the one passed in, so both calls give the same x.
  cam->SetAspect(1.0f);
  EXPECT_FLOAT_EQ(cam->WorldToViewportPoint(p, 2.0f).x, cam->WorldToViewportPoint(p, 0.5f).x);
}

}  // namespace
