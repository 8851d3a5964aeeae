#include <gtest/gtest.h>

#include <string>

#include "game/shared/PoseEasings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

struct Pair {
  Engine::Transform* parent;
  Engine::Transform* byTweens;
  Engine::Transform* byEasings;
};

// Two stones side by side under a moved, turned and scaled parent, in the same pose.
Pair MakePair() {
  Engine::GameObject* parent = Engine::GameObject::Create("Bed");
  parent->GetTransform()->SetPositionAndRotation({30, 1, -40}, Quaternion::Euler(5, 70, -3));
  parent->GetTransform()->SetLocalScale({1.5f, 1.5f, 1.5f});
  Pair pair{parent->GetTransform(), nullptr, nullptr};
  for (Engine::Transform** slot : {&pair.byTweens, &pair.byEasings}) {
    Engine::GameObject* stone = Engine::GameObject::Create("Stone", pair.parent);
    stone->GetTransform()->SetLocalPosition({0.7f, 2.3f, -1.1f});
    stone->GetTransform()->SetLocalRotation(Quaternion::Euler(33, -120, 71));
    stone->GetTransform()->SetLocalScale({1, 1, 1});
    *slot = stone->GetTransform();
  }
  return pair;
}

void ExpectSamePose(const Engine::Transform* a, const Engine::Transform* b, const std::string& where) {
  EXPECT_EQ(a->LocalPosition(), b->LocalPosition()) << where;
  const Quaternion qa = a->LocalRotation(), qb = b->LocalRotation();
  EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w) << where;
  EXPECT_EQ(a->LocalScale(), b->LocalScale()) << where;
}

}  // namespace

// The easing stands in for a sequence of three joined tweens eased in and out: the cargo
// grid and the building site must place their stones exactly as those did, frame by frame,
// whatever the frames' lengths, a pause, or parts of different lengths.
TEST(PoseEasings, EveryFrameMatchesThreeJoinedTweensToTheLastBit) {
  struct Case {
    const char* name;
    bool local;
    float move, rotate, scale;
  };
  const Case cases[] = {
      {"cargo cell", true, 0.5f, 0.5f, 0.5f},
      {"building flight", false, 0.8f, 0.8f, 0.3f},
      {"short scale in a long flight", false, 1.7f, 1.7f, 0.05f},
      {"at once", true, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Testing::TestWorld world;
    Pair pair = MakePair();
    const Vector3 to = c.local ? Vector3(0.28f, 0.14f, -0.42f) : Vector3(31, 4, -38);
    const Quaternion turn = c.local ? Quaternion::Identity() : Quaternion::Euler(0, 185, 0);
    const float size = c.local ? 0.6f : 5.0f;

    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    Engine::Transform* t = pair.byTweens;
    sequence.Join(c.local ? Engine::Tweens::LocalMove(t, to, c.move) : Engine::Tweens::Move(t, to, c.move))
        .Join(c.local ? Engine::Tweens::LocalRotate(t, turn, c.rotate) : Engine::Tweens::Rotate(t, turn, c.rotate))
        .Join(Engine::Tweens::Scale(t, size, c.scale));
    sequence.SetEase(Engine::Ease::InOutQuad);

    PoseEasings easings;
    PoseEasings::Goal goal;
    goal.position = to;
    goal.rotation = turn;
    goal.scale = {size, size, size};
    goal.moveSeconds = c.move;
    goal.rotateSeconds = c.rotate;
    goal.scaleSeconds = c.scale;
    goal.local = c.local;
    easings.Start(pair.byEasings, goal);
    EXPECT_TRUE(easings.IsEasing(pair.byEasings)) << c.name;

    // Uneven frames, and a stretch of paused ones in the middle.
    const float frames[] = {1 / 60.f, 1 / 60.f, 1 / 23.f, 1 / 60.f, 1 / 144.f, 1 / 60.f, 1 / 30.f};
    for (int i = 0; i < 120; ++i) {
      Engine::Time::SetTimeScale(i >= 10 && i < 14 ? 0.0f : 1.0f);
      world.Frame(frames[i % 7]);
      ExpectSamePose(pair.byTweens, pair.byEasings, std::string(c.name) + ", frame " + std::to_string(i));
    }
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(sequence.IsActive()) << c.name;
    EXPECT_EQ(easings.Count(), 0) << c.name << ": a finished easing is forgotten";
  }
}

TEST(PoseEasings, AStoppedOrVanishedStoneStaysWhereItWasAndOnlyItsOwnEasingEnds) {
  Testing::TestWorld world;
  Pair pair = MakePair();
  PoseEasings cargo, site;
  PoseEasings::Goal goal;
  goal.position = {0, 0, 0};
  goal.rotation = Quaternion::Identity();
  goal.scale = {0.6f, 0.6f, 0.6f};
  goal.moveSeconds = goal.rotateSeconds = goal.scaleSeconds = 1.0f;
  cargo.Start(pair.byTweens, goal);
  cargo.Start(pair.byEasings, goal);
  world.StepFrames(10);

  // Stopped by its owner, and by a factory taking a stone back that knows no owner.
  EXPECT_TRUE(cargo.Stop(pair.byTweens));
  EXPECT_FALSE(site.Stop(pair.byEasings)) << "another owner's easing is not its own";
  EXPECT_EQ(PoseEasings::StopEverywhere(pair.byEasings), 1);
  const Vector3 heldA = pair.byTweens->LocalPosition(), heldB = pair.byEasings->LocalPosition();
  world.StepFrames(10);
  EXPECT_EQ(pair.byTweens->LocalPosition(), heldA);
  EXPECT_EQ(pair.byEasings->LocalPosition(), heldB);
  EXPECT_EQ(cargo.Count(), 0);

  // Started again, it eases from where it stands; its object destroyed, it is dropped.
  cargo.Start(pair.byEasings, goal);
  cargo.Start(pair.byEasings, goal);
  EXPECT_EQ(cargo.Count(), 1) << "a second start replaces the first";
  Engine::Object::Destroy(pair.byEasings->GetGameObject());
  world.StepFrames(2);
  EXPECT_EQ(cargo.Count(), 0);
  world.StepFrames(2);
}
