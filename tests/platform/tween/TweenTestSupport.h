#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

namespace TweenTesting {

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// A fresh engine per test, stepped in exact frames so tween times are exact.
class TweenFixture : public ::testing::Test {
 protected:
  std::vector<std::string> events;  // outlives the world and anything it tears down
  Testing::TestWorld world;

  Engine::Transform* NewTransform(const char* name = "t", Engine::Transform* parent = nullptr) {
    return Engine::GameObject::Create(name, parent)->GetTransform();
  }
  // `count` frames of `dt` real seconds each.
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  std::function<void()> Record(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  Engine::TweenSystem& System() { return Engine::Tweens::System(); }
};

}  // namespace TweenTesting
