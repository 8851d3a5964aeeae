/*
 * Checks which values tweens write for positions, scales, rotations, anchored positions, and
 * floats, vectors and colours behind getters and setters. A test sets a start, makes a tween,
 * steps exact frames and compares the result with the eased value worked out by hand. Linear
 * easing keeps that arithmetic simple wherever the ease is not the point. The tests also fix when
 * a start value is read, what relative and from change about it, and that missing arguments throw
 * when the tween is made.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "TweenTestSupport.h"

using namespace Engine;
using TweenTesting::ExpectNear;

namespace {
class TweenValues : public TweenTesting::TweenFixture {};

// The screen rectangle's shape as the tween engine sees it (this module does not link the UI).
class Panel : public Transform {
 public:
  Vector2 AnchoredPosition() const { return anchored_; }
  void SetAnchoredPosition(Vector2 v) { anchored_ = v; }

 private:
  Vector2 anchored_{};
};
}  // namespace

TEST_F(TweenValues, MoveEasesToTheTargetThenEndsWithCallbacksInOrder) {
  Transform* parent = NewTransform("parent");
  parent->SetPosition({10, 0, 0});
  Transform* t = NewTransform("child", parent);
  Tween tw = Tweens::Move(t, {14, 0, 0}, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnStart(Record("start"))
                 .OnStepComplete(Record("step"))
                 .OnComplete(Record("complete"))
                 .OnKill(Record("kill"));
  int updates = 0;
  tw.OnUpdate([&] { ++updates; });
  EXPECT_TRUE(tw.IsActive());
  EXPECT_TRUE(tw.IsPlaying());

  Frames(1, 0.25f);
  // The child starts at its parent's x of 10 and the target is in world space, so a quarter of the
  // way is 11 in the world and 1 locally.
  ExpectNear(t->Position(), {11, 0, 0});
  ExpectNear(t->LocalPosition(), {1, 0, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));

  Frames(3, 0.25f);
  ExpectNear(t->Position(), {14, 0, 0});
  // The frame that ends the tween raises an update too, so four frames give four.
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "complete", "kill"}));
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(tw.IsPlaying());
  EXPECT_EQ(System().ActiveCount(), 0);

  // A finished tween leaves the object alone.
  t->SetPosition({0, 0, 0});
  Frames(2, 0.25f);
  ExpectNear(t->Position(), {0, 0, 0});
}

TEST_F(TweenValues, LocalMoveScaleAndDefaultEase) {
  Transform* parent = NewTransform("parent");
  parent->SetPosition({5, 5, 5});
  Transform* t = NewTransform("child", parent);
  Tweens::LocalMove(t, {2, 0, 0}, 1.0f).SetEase(Ease::InQuad);
  Tweens::Scale(t, 3.0f, 1.0f);  // default ease: out-quad
  Frames(2, 0.25f);
  ExpectNear(t->LocalPosition(), {0.5f, 0, 0});  // 2 × 0.5²
  // Out-quad at half time is 1 - 0.5² = 0.75, so the scale is 1 + 2 × 0.75 = 2.5.
  ExpectNear(t->LocalScale(), Vector3::One() * (1 + 2 * 0.75f));

  System().SetDefaultEase(Ease::Linear);
  Transform* u = NewTransform("u");
  Tweens::Scale(u, 3.0f, 1.0f);
  Frames(2, 0.25f);
  ExpectNear(u->LocalScale(), Vector3::One() * 2.0f);
}

TEST_F(TweenValues, StartIsTakenWhenTheDelayEnds) {
  Transform* t = NewTransform();
  Tween tw = Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Record("start"));
  Frames(1, 0.25f);
  EXPECT_TRUE(tw.IsPlaying());  // waiting counts as playing
  EXPECT_TRUE(events.empty());
  t->SetPosition({6, 0, 0});  // moved by someone else during the delay
  Frames(1, 0.25f);
  EXPECT_EQ(events.size(), 1u);
  // The second frame just uses up the delay: the tween starts with no time played, so the object
  // has not moved.
  ExpectNear(t->Position(), {6, 0, 0});
  Frames(2, 0.25f);
  // Half way from 6 to 10. Had the start been read when the tween was made, this would be 5.
  ExpectNear(t->Position(), {8, 0, 0});
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenValues, RelativeAndFrom) {
  struct Case {
    const char* name;
    bool relative, from, fromRelative;
    Vector3 atStart, atHalf, atEnd;
  } cases[] = {
      {"absolute", false, false, false, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
      {"relative", true, false, false, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}},
      {"from", false, true, false, {4, 0, 0}, {3, 0, 0}, {2, 0, 0}},
      {"from relative", false, true, true, {6, 0, 0}, {4, 0, 0}, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = NewTransform();
    t->SetPosition({2, 0, 0});
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    if (c.relative) tw.SetRelative();
    // From swaps the ends: the tween runs from the given value back to where the object stood at x
    // 2. When relative as well, it begins at 2 + 4 = 6.
    if (c.from) tw.From(c.fromRelative);
    ExpectNear(t->Position(), c.atStart);  // From jumps to its start at once
    Frames(2, 0.25f);
    ExpectNear(t->Position(), c.atHalf);
    Frames(2, 0.25f);
    ExpectNear(t->Position(), c.atEnd);
  }
}

TEST_F(TweenValues, RotationTakesTheShortestWayUnlessToldOtherwise) {
  Transform* t = NewTransform();
  t->SetLocalEulerAngles({0, 350, 0});
  Tweens::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(2, 0.25f);
  // From 350° to 10° the short way is 20° through zero, so half time is no rotation at all. The
  // long way would stand at 180° here.
  EXPECT_NEAR(Quaternion::Angle(t->LocalRotation(), Quaternion::Identity()), 0.0f, 0.05f);
  Frames(2, 0.25f);
  EXPECT_NEAR(Quaternion::Angle(t->LocalRotation(), Quaternion::Euler(0, 10, 0)), 0.0f, 0.05f);

  // By the angles themselves: two full turns, so a quarter of the time is half a turn.
  Transform* spin = NewTransform("spin");
  Quaternion last = Quaternion::Identity();
  float travelled = 0;
  Tweens::Rotate(spin, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).OnUpdate([&] {
    // The angle between two rotations is never more than 180°, so the sum is right only while each
    // frame turns less than that. The largest step here is 90°.
    travelled += Quaternion::Angle(last, spin->Rotation());
    last = spin->Rotation();
  });
  Frames(2, 0.125f);
  EXPECT_NEAR(Quaternion::Angle(spin->Rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
  Frames(1, 0.125f);
  EXPECT_NEAR(Quaternion::Angle(spin->Rotation(), Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);
  // Three frames have covered 270°; ten more of 45° make up the 720°.
  Frames(10, 0.0625f);  // steps of 45°
  EXPECT_NEAR(travelled, 720.0f, 0.1f);

  // A quaternion target, world space under a turned parent.
  Transform* parent = NewTransform("parent");
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  Transform* child = NewTransform("child", parent);
  Quaternion goal = Quaternion::Euler(30, 0, 0);
  Tweens::Rotate(child, goal, 0.5f);
  Frames(2, 0.25f);
  // The parent is turned by 90°, so writing the goal as a local rotation would miss it by that
  // much.
  EXPECT_NEAR(Quaternion::Angle(child->Rotation(), goal), 0.0f, 0.05f);
}

TEST_F(TweenValues, AnchoredPositionAndGetterSetterValues) {
  GameObject* ui = GameObject::CreateWith<Panel>("panel");
  // The cast holds because the object was created with a Panel as its transform.
  auto* rect = static_cast<Panel*>(ui->GetTransform());
  rect->SetAnchoredPosition({100, 0});
  Tween slide = Tweens::AnchorPos(rect, {300, -200}, 1.0f).SetEase(Ease::Linear);

  float f = 1;
  Vector2 v2{0, 0};
  Vector3 v3{0, 0, 0};
  Color c = Color::Black();
  Tweens::To<float>([&] { return f; }, [&](float x) { f = x; }, 3.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::To<Vector2>([&] { return v2; }, [&](Vector2 x) { v2 = x; }, {2, 4}, 1.0f).SetEase(Ease::Linear);
  Tweens::To<Vector3>([&] { return v3; }, [&](Vector3 x) { v3 = x; }, {0, 0, -8}, 1.0f).SetEase(Ease::Linear);
  Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color(1, 1, 1, 0), 1.0f).SetEase(Ease::Linear);

  Frames(1, 0.25f);
  // A quarter of the way from 100 to 300, and below from 0 to -200.
  EXPECT_NEAR(rect->AnchoredPosition().x, 150.0f, 1e-3f);
  EXPECT_NEAR(rect->AnchoredPosition().y, -50.0f, 1e-3f);
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_FLOAT_EQ(v2.y, 1.0f);
  EXPECT_FLOAT_EQ(v3.z, -2.0f);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
  // Alpha runs from black's 1 down to 0, so it falls while the other channels rise.
  EXPECT_FLOAT_EQ(c.a, 0.75f);
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(f, 3.0f);
  EXPECT_EQ(c, Color(1, 1, 1, 0));
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(300, -200));
  EXPECT_FALSE(slide.IsActive());
  Tween back = Tweens::AnchorPos(rect, {0, 0}, 1.0f);
  EXPECT_EQ(System().Kill(rect), 1);  // the rectangle is the target
  EXPECT_FALSE(back.IsActive());

  EXPECT_THROW(Tweens::Move(nullptr, {}, 1.0f), std::invalid_argument);
  EXPECT_THROW(Tweens::To<float>(nullptr, [](float) {}, 1.0f, 1.0f), std::invalid_argument);
}

TEST_F(TweenValues, OvershootingEasesPassTheTargetAndSettleOnIt) {
  float back = 0, elastic = 0, backPeak = 0, elasticPeak = 0;
  // The peak is kept in the setter, so it sees every value written, not just the one left at the
  // end of a frame.
  Tweens::To<float>([&] { return back; }, [&](float x) { back = x; backPeak = std::max(backPeak, x); }, 10.0f, 1.0f)
      .SetEase(Ease::OutBack);
  Tweens::To<float>([&] { return elastic; }, [&](float x) { elastic = x; elasticPeak = std::max(elasticPeak, x); },
                    10.0f, 1.0f)
      .SetEase(Ease::OutElastic);
  // Ten frames more than the second needs, so that rounding in the summed 0.01 s steps cannot
  // leave the tweens short of their end.
  Frames(110, 0.01f);
  EXPECT_GT(backPeak, 10.9f);
  EXPECT_GT(elasticPeak, 10.5f);
  EXPECT_FLOAT_EQ(back, 10.0f);
  EXPECT_FLOAT_EQ(elastic, 10.0f);
}
