/*
 * Pins down the rotation conventions and the transform hierarchy. The Math tests work on
 * quaternions alone and mostly compare rotated vectors, so they fix the handedness, the Euler
 * order and the clamping of t. The TransformTest cases need a TestWorld for their objects and
 * check how local and world values follow from each other through a parent.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, RotationSignsAreLeftHanded) {
  // Positive yaw turns forward to the right, positive pitch tips it down, and positive roll lifts
  // right towards up.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Math, EulerOrderIsRollThenPitchThenYaw) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // A quaternion product applies its rightmost factor first: roll by 50, then pitch by 30, then
  // yaw by 40.
  Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                      Quaternion::AngleAxis(50, Vector3::Forward());
  ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
  // Reading the angles back gives the same rotation, each in [0, 360).
  struct Case {
    Vector3 e;
  } cases[] = {{{30, 40, 50}}, {{-20, 190, 5}}, {{0, -90, 0}}, {{10, 0, 350}}};
  for (auto& c : cases) {
    Vector3 back = Quaternion::Euler(c.e).EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Compares the rotations and not the angles, because an input such as -20 has to come back as
    // a different number within the range.
    ExpectNear(Quaternion::Euler(back) * Vector3(1, 2, 3), Quaternion::Euler(c.e) * Vector3(1, 2, 3));
  }
}

TEST(Math, LookRotationPointsForwardAlongDirection) {
  // The direction is not of unit length, so LookRotation must cope with that; equal x and z parts
  // give a yaw of 45 degrees.
  Quaternion q = Quaternion::LookRotation({1, 0, 1});
  ExpectNear(q * Vector3::Forward(), Vector3(1, 0, 1).Normalized());
  ExpectNear(q * Vector3::Up(), Vector3::Up());
  EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-3f);
}

TEST(Math, SlerpAndLerpClampT) {
  Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
  // A t of 2 acts as 1 and gives b, and below a t of -1 acts as 0 and gives a; neither
  // extrapolates.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, -1.0f), a), 0.0f, 1e-2f);
}

TEST(TransformTest, ParentingKeepsWorldPoseOrLocalValues) {
  Testing::TestWorld world;
  auto* parent = GameObject::Create("p");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->GetTransform()->SetLocalScale({2, 2, 2});
  auto* kept = GameObject::Create("kept");
  kept->GetTransform()->SetPosition({10, 0, 4});
  kept->GetTransform()->SetParent(parent->GetTransform(), true);
  ExpectNear(kept->GetTransform()->Position(), {10, 0, 4});
  // The world offset from the parent is (0, 0, 4). With the parent turned by 90 degrees, world +z
  // is its local -x, and its scale of 2 halves the distance, hence -2.
  ExpectNear(kept->GetTransform()->LocalPosition(), {-2, 0, 0});
  // Keeping the world size under a parent scaled by 2 means the local scale has to become one
  // half.
  ExpectNear(kept->GetTransform()->LossyScale(), {1, 1, 1});

  auto* local = GameObject::Create("local");
  local->GetTransform()->SetLocalPosition({0, 0, 1});
  // Passing false keeps the local numbers, so the object jumps in the world to fit its new parent.
  local->GetTransform()->SetParent(parent->GetTransform(), false);
  ExpectNear(local->GetTransform()->LocalPosition(), {0, 0, 1});
  ExpectNear(local->GetTransform()->Position(), {12, 0, 0});  // forward of the parent is +x, scaled by 2
  ExpectNear(local->GetTransform()->Forward(), Vector3::Right());

  ExpectNear(parent->GetTransform()->InverseTransformPoint(local->GetTransform()->Position()), {0, 0, 1});
  // Moving the parent moves the child.
  parent->GetTransform()->SetPosition({0, 0, 0});
  // The local offset of 1 along the parent's forward, scaled by 2, is now measured from the
  // origin.
  ExpectNear(local->GetTransform()->Position(), {2, 0, 0});
}

TEST(TransformTest, LookAtAndDirections) {
  Testing::TestWorld world;
  auto* go = GameObject::Create("cam");
  go->GetTransform()->SetPosition({0, 5, -10});
  go->GetTransform()->LookAt({0, 5, 0});
  ExpectNear(go->GetTransform()->Forward(), Vector3::Forward());
  go->GetTransform()->LookAt({10, 5, -10});
  ExpectNear(go->GetTransform()->Forward(), Vector3::Right());
  // Facing +x with up unchanged, the right-hand side points to -z.
  ExpectNear(go->GetTransform()->Right(), Vector3::Back());
  ExpectNear(go->GetTransform()->Up(), Vector3::Up());
}
