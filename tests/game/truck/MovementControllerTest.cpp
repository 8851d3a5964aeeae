// The truck's movement along the road: speed easing, lateral offset, slide, turning and
// the three states, each physics step.
#include <gtest/gtest.h>

#include <cmath>

#include "game/shared/GameConfiguration.h"
#include "game/truck/MovementController.h"
#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Quaternion;
using Engine::Vector3;
using State = MovementController::MovementState;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class MovementControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfiguration::SetInstance(GameConfigurationData{});
    // A long road that bends, so that "to the right" is not simply +x.
    auto* road = Engine::GameObject::Create("Road");
    spline = road->AddComponent<Engine::Spline>();
    for (Vector3 p : {Vector3{0, 0, 0}, {0, 0, 60}, {30, 0, 120}, {90, 0, 150}, {160, 0, 160}, {400, 0, 160}})
      spline->AddPoint(p);
    spline->Refresh();
    follower = Engine::GameObject::Create("Follower")->AddComponent<Engine::SplineFollower>();
    follower->SetSpline(spline);
    auto* body = Engine::GameObject::Create("Truck");
    body->GetTransform()->SetRotation(kMade);
    movement = body->AddComponent<MovementController>();
    movement->SetSpline(spline);
    movement->SetController(follower);
  }
  // One physics step (50 per second at time scale 1).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(0.02f);
  }
  Vector3 RightAtFollower() const {
    Engine::SplineSample s = spline->EvaluateWorld(spline->DistanceToParameter(follower->Distance()));
    return s.Right();
  }
  Engine::Transform* Body() const { return movement->GetTransform(); }

  const Quaternion kMade = Quaternion::Euler(0, -150, 0);
  Testing::TestWorld world;
  Engine::Spline* spline = nullptr;
  Engine::SplineFollower* follower = nullptr;
  MovementController* movement = nullptr;
};

TEST_F(MovementControllerTest, RunEasesTheSpeedTowardTheConfiguredSpeed) {
  movement->Run(2.0f);
  EXPECT_EQ(movement->State(), State::Run);
  EXPECT_EQ(movement->TargetSpeed(), 10.0f);
  Steps(1);
  EXPECT_NEAR(follower->Speed(), 0.4f, 1e-5f);
  // The gap to 10 shrinks by 0.96 each step.
  for (int n = 2; n <= 60; ++n) {
    Steps(1);
    EXPECT_NEAR(follower->Speed(), 10.0f - 10.0f * std::pow(0.96f, static_cast<float>(n)), 1e-3f) << n;
  }
  EXPECT_GT(follower->Distance(), 5.0) << "the follower moved at that speed";
}

TEST_F(MovementControllerTest, BodyStaysBesideTheFollowerAtItsLateralOffset) {
  follower->SetDistance(100.0);
  movement->Run(2.0f);
  movement->Slide(0.2f);
  for (int i = 0; i < 40; ++i) {
    // The position is made with the offset from before this step's slide.
    const float before = movement->Distance();
    Steps(1);
    Vector3 beside = Body()->Position() - follower->GetTransform()->Position();
    EXPECT_NEAR(Vector3::Dot(beside, RightAtFollower()), before, 2e-3f) << i;
    EXPECT_NEAR(beside.Magnitude(), std::fabs(before), 2e-3f) << i;
  }
  EXPECT_GT(movement->Distance(), 1.0f);
}

// One frame's impulse x is spread over the following steps as x·0.9 + x·0.81 + …, nine
// times x in all.
TEST_F(MovementControllerTest, OneImpulseMovesTheOffsetNineTimesItsSize) {
  movement->Run(2.0f);
  movement->Slide(0.1f);
  Steps(400);
  EXPECT_NEAR(movement->Distance(), 0.9f, 1e-3f);
  EXPECT_NEAR(movement->X(), 0.0f, 1e-6f);
}

TEST_F(MovementControllerTest, LongDragClampsOffsetYawAndRoll) {
  struct Case {
    float x;     // the impulse left after this step's decay
    float yaw;   // expected
    float roll;  // expected
  };
  for (Case c : {Case{0.5f, 40, 15}, Case{0.16f, 40, 15}, Case{0.12f, 40, 12}, Case{-0.05f, -20, -5}}) {
    SetUp();
    follower->SetDistance(140.0);
    movement->Run(2.0f);
    // Step 1: the follower's own rotation; then a slide sized to leave c.x after the decay.
    Steps(1);
    movement->Slide(c.x / 0.9f - movement->X());
    Steps(1);
    EXPECT_NEAR(movement->X(), c.x, 1e-5f);
    Quaternion f = follower->GetTransform()->Rotation();
    Quaternion r = f * Quaternion::Euler(0, c.yaw, 0) * Quaternion::Euler(0, 0, c.roll);
    Quaternion expected = Quaternion::Slerp(r, f, 0.02f);
    EXPECT_LT(Quaternion::Angle(Body()->Rotation(), expected), 0.05f) << "x " << c.x;
  }
  // A long drag to the right: the offset stops at 2.
  movement->Slide(5.0f);
  Steps(100);
  EXPECT_EQ(movement->Distance(), 2.0f);
  movement->Slide(-50.0f);
  Steps(100);
  EXPECT_EQ(movement->Distance(), -2.0f);
}

TEST_F(MovementControllerTest, WaitIgnoresTheDragAndKeepsTheMadeRotation) {
  follower->SetDistance(80.0);
  movement->Slide(1.0f);
  Steps(20);
  EXPECT_EQ(movement->State(), State::Wait);
  EXPECT_EQ(movement->Distance(), 0.0f);
  EXPECT_EQ(movement->X(), 1.0f) << "no decay while waiting";
  EXPECT_LT(Quaternion::Angle(Body()->Rotation(), kMade), 1e-3f);
  ExpectNear(Body()->Position(), follower->GetTransform()->Position());
  // The first step of the run turns it to the follower's rotation.
  movement->Slide(-1.0f);
  movement->Run(2.0f);
  Steps(1);
  EXPECT_LT(Quaternion::Angle(Body()->Rotation(), follower->GetTransform()->Rotation()), 0.01f);
}

TEST_F(MovementControllerTest, FinishBringsSpeedAndOffsetDownAtTheSameRate) {
  follower->SetDistance(20.0);
  movement->Run(2.0f);
  movement->Slide(0.15f);
  Steps(150);
  const float speed0 = follower->Speed(), offset0 = movement->Distance();
  ASSERT_GT(speed0, 9.0f);
  ASSERT_GT(offset0, 1.0f);
  movement->Finish(2.0f);
  EXPECT_EQ(movement->State(), State::Finish);
  for (int n = 1; n <= 50; ++n) {
    Steps(1);
    const float k = std::pow(0.96f, static_cast<float>(n));
    EXPECT_NEAR(follower->Speed(), speed0 * k, 1e-3f);
    EXPECT_NEAR(movement->Distance(), offset0 * k, 1e-4f);
  }
  // A slide during the finish no longer moves the offset outward.
  movement->Slide(1.0f);
  float before = movement->Distance();
  Steps(1);
  EXPECT_LT(movement->Distance(), before);
}

TEST_F(MovementControllerTest, SlowMotionShortensTheStep) {
  movement->Run(2.0f);
  Engine::Time::SetTimeScale(0.3f);
  Engine::Time::SetFixedDeltaTime(0.02f * 0.3f);
  Steps(1);
  EXPECT_NEAR(follower->Speed(), 10.0f * 0.006f * 2.0f, 1e-5f);
  Engine::Time::SetTimeScale(1.0f);
  Engine::Time::SetFixedDeltaTime(0.02f);
}

TEST_F(MovementControllerTest, SetSpeedKeepsTheStateAndDestructStopsTheFollower) {
  movement->Run(2.0f);
  Steps(100);
  movement->SetSpeed(4.0f, 1.0f);
  EXPECT_EQ(movement->State(), State::Run);
  Steps(600);
  EXPECT_NEAR(follower->Speed(), 4.0f, 0.01f);
  movement->Wait(0.5f);
  EXPECT_EQ(movement->State(), State::Wait);
  EXPECT_EQ(movement->TargetSpeed(), 0.0f);
  movement->Destruct();
  EXPECT_EQ(follower->Speed(), 0.0f);
  world.StepFrames(1);
  EXPECT_EQ(Engine::FindObjectOfType<MovementController>(), nullptr);
}

}  // namespace
