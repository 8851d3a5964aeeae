// Steady play must not allocate: steps of a world that has grown to its size allocate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PhysicsTestKit.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace {

using namespace Engine;
using namespace PhysicsTestKit;

struct Tally : Behaviour {
  int enters = 0, exits = 0;
  Tally() : Behaviour(false) {}
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

TEST(PhysicsAllocation, SteadyStepsAllocateNothing) {
  Testing::TestWorld world;
  PhysicsWorld& physics = Physics::World();
  physics.SetGroundPlaneEnabled(true);
  for (int i = 0; i < 200; ++i) {
    auto* go = MakeBox("t", {float(i % 20) * 1.5f, 0.5f, float(i / 20) * 1.5f}, {1, 1, 1}, true, Body::None, false);
    go->AddComponent<Tally>();
  }
  // Crates riding a kinematic plate that bobs up and down stay awake and in contact,
  // so the solver works every step; more lie asleep on the ground.
  auto* plate = MakeBox("plate", {0, 1, -6}, {4, 0.2f, 4}, false, Body::Kinematic, false);
  for (int i = 0; i < 6; ++i) {
    auto* s = MakeBox("s", {float(i % 3) * 1.0f - 1, 1.3f, float(i / 3) * 1.0f - 6.5f}, {0.3f, 0.3f, 0.3f}, false,
                      Body::Dynamic, false);
    s->GetComponent<Rigidbody>()->SetUseGravity(true);
    auto* g = MakeBox("g", {float(i) * 0.7f, 0.15f, -12}, {0.3f, 0.3f, 0.3f}, false, Body::Dynamic, false);
    g->GetComponent<Rigidbody>()->SetUseGravity(true);
  }
  auto* sweeper = MakeBox("sweeper", {0, 0.5f, 0}, {2, 1, 2}, true, Body::Kinematic, false);
  auto* tally = sweeper->AddComponent<Tally>();
  auto place = [&](int step) {
    float x = 14.0f + 14.0f * std::sin(0.05f * float(step));
    sweeper->GetTransform()->SetPosition({x, 0.5f, 7.0f});
    plate->GetComponent<Rigidbody>()->MovePosition({0, 1 + 0.05f * std::sin(0.2f * float(step)), -6});
  };
  int step = 0;
  for (; step < 400; ++step) {  // a full sweep back and forth: every bucket has grown
    place(step);
    physics.Simulate(0.02f);
  }
  int entersBefore = tally->enters;
  std::optional<Testing::AllocationCounter> counter(std::in_place);
  for (int i = 0; i < 200; ++i, ++step) {
    place(step);
    physics.Simulate(0.02f);
  }
  const long allocations = counter->Count();
  counter.reset();
  EXPECT_GT(tally->enters, entersBefore + 10);  // overlaps kept starting and ending
  EXPECT_EQ(allocations, 0);
}

}  // namespace
