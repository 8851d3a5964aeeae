/*
 * Samples transforms while shake and punch tweens run, then checks the peaks it gathered: offsets
 * stay within the requested strength, a seed repeats its path, and the transform ends exactly or
 * nearly at its rest pose. Sampling steps the shared world one frame at a time until the tween's
 * handle goes inactive. Where a swing's timing matters, the test steps quarter-second frames
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"

using namespace Engine;
using TweenTesting::ExpectNear;

namespace {
class ShakePunch : public TweenTesting::TweenFixture {
 protected:
  // Samples every frame of a tween until it ends.
  template <class F>
  int RunSampling(const Tween& tween, F&& sample, float dt = 1.0f / 60.0f) {
    // The cap ends the loop for a tween that never goes inactive, so such a test ends instead of
    // hanging.
    int frames = 0;
    while (tween.IsActive() && frames < 10000) {
      world.Frame(dt);
      // Sampling after the frame means the last sample sees the value the tween ended on.
      sample();
      ++frames;
    }
    return frames;
  }
};
}  // namespace

TEST_F(ShakePunch, PositionShakeStaysWithinItsStrengthAndEndsAtRest) {
  Transform* t = NewTransform();
  t->SetLocalPosition({1, 2, 3});
  Tween shake = Tweens::ShakePosition(t, 0.5f, {0.5f, 0.25f, 0}, 20);
  float maxX = 0, maxY = 0, maxZ = 0;
  RunSampling(shake, [&] {
    Vector3 o = t->LocalPosition() - Vector3{1, 2, 3};
    maxX = std::fmax(maxX, std::fabs(o.x));
    maxY = std::fmax(maxY, std::fabs(o.y));
    maxZ = std::fmax(maxZ, std::fabs(o.z));
  });
  EXPECT_LE(maxX, 0.5f + 1e-5f);
  EXPECT_LE(maxY, 0.25f + 1e-5f);
  EXPECT_GT(maxX + maxY, 0.15f);  // it did shake
  EXPECT_EQ(maxZ, 0.0f);
  EXPECT_EQ(t->LocalPosition(), Vector3(1, 2, 3));
}

TEST_F(ShakePunch, ShakesAreReproducibleFromTheSeed) {
  auto path = [&](uint32_t seed) {
    // The seed is set before the tween is made, so both runs with 7 draw the same numbers although
    // the second follows the first in one world.
    System().SetRandomSeed(seed);
    Transform* t = NewTransform();
    Tween shake = Tweens::ShakePosition(t, 0.3f, {1, 1, 1}, 30, 90, false);
    std::vector<Vector3> points;
    RunSampling(shake, [&] { points.push_back(t->LocalPosition()); });
    return points;
  };
  auto first = path(7), again = path(7), other = path(8);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(ShakePunch, RotationShakeAboutTheForwardAxisFadesOut) {
  Transform* t = NewTransform();
  Vector3 strength = t->Forward() * 40.0f;
  Tween shake = Tweens::ShakeRotation(t, 1.0f, strength, 20);
  float early = 0, late = 0;
  int frame = 0;
  RunSampling(shake, [&] {
    ExpectNear(t->Forward(), {0, 0, 1}, 1e-4f);  // it only rolls
    float angle = Quaternion::Angle(t->LocalRotation(), Quaternion::Identity());
    // At 60 frames a second the shake gives about 60 samples. The ones between the two groups are
    // left out, so the peaks compared are clearly apart in time.
    if (frame < 20) early = std::fmax(early, angle);
    else if (frame > 45) late = std::fmax(late, angle);
    ++frame;
  });
  EXPECT_LE(early, 40.0f + 1e-3f);
  EXPECT_GT(early, 2.0f * late);
  EXPECT_NEAR(Quaternion::Angle(t->LocalRotation(), Quaternion::Identity()), 0.0f, 1e-3f);
}

TEST_F(ShakePunch, PunchSwingsOutAndBackToRest) {
  Transform* t = NewTransform();
  t->SetLocalPosition({0, 1, 0});
  Tween punch = Tweens::PunchPosition(t, {0, 2, 0}, 1.0f, 4, 1.0f);
  Frames(1, 0.25f);  // the first swing reaches the full punch
  ExpectNear(t->LocalPosition(), {0, 3, 0});
  Frames(1, 0.25f);  // then past the rest point, less far
  // Rest is y 1 and the punch is 2, so a return swing of full size would reach -1; the bounds ask
  // for a smaller one.
  EXPECT_LT(t->LocalPosition().y, 1.0f);
  EXPECT_GT(t->LocalPosition().y, -1.0f);
  Frames(2, 0.25f);
  ExpectNear(t->LocalPosition(), {0, 1, 0});
  EXPECT_FALSE(punch.IsActive());
}

TEST_F(ShakePunch, ElasticityDecidesHowFarThePunchSwingsPastRest) {
  struct Case {
    float elasticity;
    bool passesRest;
  } cases[] = {{0.0f, false}, {1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elasticity);
    Transform* t = NewTransform();
    Tween punch = Tweens::PunchScale(t, {0.05f, 0.05f, 0.05f}, 1.0f, 10, c.elasticity);
    float low = 1, high = 1;
    RunSampling(punch, [&] {
      low = std::fmin(low, t->LocalScale().x);
      high = std::fmax(high, t->LocalScale().x);
    });
    EXPECT_NEAR(high, 1.05f, 2e-3f);
    // The margin keeps rounding around scale 1 from counting as a swing past rest.
    EXPECT_EQ(low < 1.0f - 1e-4f, c.passesRest);
    EXPECT_EQ(t->LocalScale(), Vector3::One());
  }
}

TEST_F(ShakePunch, AShortPunchStillSwingsOnce) {
  Transform* t = NewTransform();
  Tween punch = Tweens::PunchScale(t, {0.05f, 0.05f, 0.05f}, 0.1f, 10, 1.0f);
  float high = 1;
  // Steps of 0.01 s give about ten samples; the default step would give about six and could miss
  // the peak.
  RunSampling(punch, [&] { high = std::fmax(high, t->LocalScale().x); }, 0.01f);
  EXPECT_NEAR(high, 1.05f, 2e-3f);
  EXPECT_EQ(t->LocalScale(), Vector3::One());
}
