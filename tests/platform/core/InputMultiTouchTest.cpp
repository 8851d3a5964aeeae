/*
 * Checks that switching multi-touch off ignores new presses of a second finger, yet still lets a
 * finger that is already down lift.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

using namespace Engine;

TEST(InputTest, MultiTouchOffSeesOnlyTheFirstFinger) {
  Testing::TestWorld world;
  EXPECT_TRUE(Input::System().MultiTouchEnabled());
  world.Press({10, 10}, 0);
  world.Press({50, 50}, 1);
  world.StepFrames(1);
  EXPECT_EQ(Input::TouchCount(), 2);

  Input::System().SetMultiTouchEnabled(false);
  world.Release({10, 10}, 0);
  world.Release({50, 50}, 1);
  // Both fingers are up before the new presses, so the count of 1 below cannot include an older
  // touch.
  world.StepFrames(2);
  world.Press({20, 20}, 0);
  world.Press({60, 60}, 1);
  world.Move({70, 60}, 1);
  world.StepFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 20.0f);
}

TEST(InputTest, FingerDownWhenMultiTouchGoesOffStillLifts) {
  Testing::TestWorld world;
  world.Press({50, 50}, 1);
  world.StepFrames(1);
  Input::System().SetMultiTouchEnabled(false);
  // If this release were ignored, the touch would stay down for good.
  world.Release({50, 50}, 1);
  world.StepFrames(2);
  EXPECT_EQ(Input::TouchCount(), 0);
}
