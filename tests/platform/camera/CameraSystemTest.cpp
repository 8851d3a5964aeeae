/*
 * Checks how a brain on the main camera picks among virtual cameras and moves the real camera. The
 * tests set up virtual cameras that follow and look at a target, change priorities, damping or
 * blend time, and step the world; the brain's choice and pose are read after a step, once the
 * frame has worked them out. Switches blend over one second unless a test sets another time. Most
 * expected poses are plain sums of target position and follow offset.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/TargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class CameraSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* go = GameObject::Create("Main Camera");
    go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
    brain->SetBlendTime(1.0f);
    target = GameObject::Create("target")->GetTransform();
  }
  // A settled camera stands at target position + offset, which the later checks rely on: a target
  // at {0, 0, 10} with offset {0, 3, -6} gives {0, 3, 4}.
  VirtualCamera* Make(const char* name, int priority, Vector3 offset) {
    auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
    v->SetPriority(priority);
    v->SetFollow(target);
    v->SetLookAt(target);
    v->SetBinding(FollowBinding::World);
    v->SetFollowOffset(offset);
    return v;
  }
  Testing::TestWorld world;
  CameraBrain* brain = nullptr;
  Transform* target = nullptr;
};
}  // namespace

TEST_F(CameraSystemTest, HighestPriorityIsLiveAndTiesGoToTheMostRecent) {
  VirtualCamera* a = Make("a", 10, {0, 5, -10});
  VirtualCamera* b = Make("b", 9, {0, 5, 10});
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), a);
  b->SetPriority(10);  // same priority, set later
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), b);
  // A disabled camera is out of the running whatever its priority, so the choice falls back to a.
  b->SetEnabled(false);
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), a);
  // The game's switch: old live to 9, new one to 10; doing it twice keeps the same camera.
  for (int i = 0; i < 2; ++i) {
    a->SetPriority(9);
    a->SetPriority(10);
    world.StepFrames(1);
    EXPECT_EQ(brain->LiveCamera(), a);
  }
}

TEST_F(CameraSystemTest, BrainBlendsBetweenCamerasThenSettles) {
  VirtualCamera* a = Make("a", 10, {0, 0, -10});
  VirtualCamera* b = Make("b", 5, {10, 0, 0});
  b->SetFieldOfView(40);
  world.StepFrames(1);
  EXPECT_NEAR(brain->GetTransform()->Position().z, -10.0f, 1e-3f);
  b->SetPriority(20);
  // Half of the one-second blend. The bounds are loose, so they do not tie the test to one easing
  // curve.
  world.Step(0.5f);
  EXPECT_TRUE(brain->IsBlending());
  Vector3 mid = brain->GetTransform()->Position();
  EXPECT_GT(mid.x, 1.0f);
  EXPECT_LT(mid.x, 9.0f);
  // 0.5 + 0.6 = 1.1 s, just past the end of the blend.
  world.Step(0.6f);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(brain->GetTransform()->Position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(brain->GetComponent<Camera>()->FieldOfView(), 40.0f, 1e-3f);
  // Looking at the target from +x means looking along -x.
  EXPECT_NEAR(brain->GetTransform()->Forward().x, -1.0f, 1e-3f);
  (void)a;
}

TEST_F(CameraSystemTest, DampedFollowLagsThenCatchesUp) {
  VirtualCamera* a = Make("a", 10, {0, 3, -6});
  a->SetPositionDamping(0.5f);
  world.StepFrames(2);
  // The goal jumps from z = -6 to 10 - 6 = 4; after one frame the camera must lie strictly between
  // the two.
  target->SetPosition({0, 0, 10});
  world.StepFrames(1);
  float z = brain->GetTransform()->Position().z;
  EXPECT_GT(z, -6.0f);
  EXPECT_LT(z, 4.0f);
  // Six times the damping value, enough to come within 0.01 of the goal.
  world.Step(3.0f);
  EXPECT_NEAR(brain->GetTransform()->Position().z, 4.0f, 1e-2f);
}

TEST_F(CameraSystemTest, NoiseShakesOnlyWithAGain) {
  VirtualCamera* a = Make("a", 10, {0, 3, -6});
  CameraNoise* n = a->GetGameObject()->AddComponent<CameraNoise>();
  world.StepFrames(5);
  Vector3 still = brain->GetTransform()->Position();
  EXPECT_NEAR(still.y, 3.0f, 1e-4f);
  n->SetAmplitudeGain(1.0f);
  // Noise may pass near zero on a single frame, so the largest offset over 30 frames is what
  // counts.
  float maxOff = 0;
  for (int i = 0; i < 30; ++i) {
    world.StepFrames(1);
    maxOff = std::max(maxOff, Vector3::Distance(brain->GetTransform()->Position(), still));
  }
  EXPECT_GT(maxOff, 0.01f);
  EXPECT_LT(maxOff, 0.5f);
  // Zero gain must bring back the resting pose at once, so the shake may not build up in the
  // transform.
  n->SetAmplitudeGain(0.0f);
  world.StepFrames(1);
  EXPECT_NEAR(Vector3::Distance(brain->GetTransform()->Position(), still), 0.0f, 1e-4f);
}

TEST_F(CameraSystemTest, TargetGroupSitsAtTheWeightedCentre) {
  auto* g = GameObject::Create("group")->AddComponent<TargetGroup>();
  auto* p = GameObject::Create("p")->GetTransform();
  auto* q = GameObject::Create("q")->GetTransform();
  p->SetPosition({0, 0, 0});
  q->SetPosition({4, 0, 0});
  g->AddMember(p, 1.0f);
  g->AddMember(q, 3.0f);
  Make("a", 10, {0, 0, -5});
  world.StepFrames(1);
  // (0 * 1 + 4 * 3) / (1 + 3) = 3.
  EXPECT_NEAR(g->GetTransform()->Position().x, 3.0f, 1e-4f);
}

// Only the live camera is worked out each frame: one that waited while its target drove
// off must frame the target on its first live frame, and a blend toward it must head for
// that framing, not for where the camera stood when it was last live.
TEST_F(CameraSystemTest, AWaitingCameraFramesItsTargetTheMomentItGoesLive) {
  auto* other = GameObject::Create("other")->GetTransform();
  other->SetPosition({20, 0, 0});
  VirtualCamera* a = Make("a", 10, {0, 4, -8});
  a->SetFollow(other);
  a->SetLookAt(other);
  VirtualCamera* b = Make("b", 5, {0, 3, -6});
  // With damping on, a pose kept from b's last live time would show up as lag in the checks below.
  b->SetPositionDamping(0.5f);
  b->SetAimDamping(0.2f);
  // other never moves again, so a's settled pose stays at {20, 4, -8} for the whole test.
  const Vector3 aPose = other->Position() + Vector3{0, 4, -8};
  const Camera* cam = brain->GetComponent<Camera>();
  auto expectFramed = [&](const char* when) {
    SCOPED_TRACE(when);
    // Viewport (0.5, 0.5) is the centre of the picture and a positive z lies in front of the
    // camera, so this part checks the aim; the distance check below covers the position.
    Vector3 v = cam->WorldToViewportPoint(target->Position(), 1.0f);
    EXPECT_NEAR(v.x, 0.5f, 1e-3f);
    EXPECT_NEAR(v.y, 0.5f, 1e-3f);
    EXPECT_GT(v.z, 0.0f);
    Vector3 p = brain->GetTransform()->Position();
    EXPECT_NEAR(Vector3::Distance(p, target->Position() + Vector3{0, 3, -6}), 0.0f, 1e-3f);
  };
  // b was live once, then waits while its target drives away.
  b->SetPriority(20);
  // Zero makes each switch a cut until the time is set back to one second below.
  brain->SetBlendTime(0.0f);
  world.StepFrames(3);
  a->SetPriority(30);
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), a);
  for (int i = 0; i < 60; ++i) {
    target->SetPosition({0.1f * static_cast<float>(i), 0, 0.5f * static_cast<float>(i)});
    world.StepFrames(1);
  }
  b->SetPriority(40);
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), b);
  expectFramed("first live frame, cut");
  // Back to a, the target moves on, then a one-second blend to b.
  a->SetPriority(50);
  world.StepFrames(2);
  target->SetPosition({-5, 0, 40});
  world.StepFrames(30);
  brain->SetBlendTime(1.0f);
  b->SetPriority(60);
  world.Step(0.5f);
  ASSERT_TRUE(brain->IsBlending());
  const Vector3 bPose = target->Position() + Vector3{0, 3, -6};
  const Vector3 mid = brain->GetTransform()->Position();
  // aPose {20, 4, -8} and bPose {-5, 3, 34} have their midpoint at {7.5, 3.5, 13}. Heading for b's
  // last live pose, {5.9, 3, 23.5}, would give z = 7.75 instead.
  EXPECT_NEAR(Vector3::Distance(mid, Vector3::Lerp(aPose, bPose, 0.5f)), 0.0f, 0.05f);
  world.Step(0.6f);
  EXPECT_FALSE(brain->IsBlending());
  expectFramed("after the blend");
}
