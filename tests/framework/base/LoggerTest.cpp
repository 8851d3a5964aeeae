/*
 * Checks that Logger is off at first, passes each level to the engine log once enabled, and goes
 * quiet again when disabled.
 */
#include <gtest/gtest.h>

#include "framework/Logger.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using Korvo::Logger;

TEST(Logger, WritesEachLevelOnlyWhileEnabled) {
  Testing::TestWorld world;
  EXPECT_FALSE(Logger::Enabled());
  Logger::Log("hidden");
  Logger::LogWarning("hidden");
  Logger::LogError("hidden");
  EXPECT_TRUE(world.Log()->Lines().empty());

  Logger::SetEnabled(true);
  Logger::Log("<color=#FFCC00>level</color> 3");
  Logger::LogWarning("careful");
  Logger::LogError("broken");
  auto* go = Engine::GameObject::Create("Truck");
  Logger::Log("hit", go);
  const auto& lines = world.Log()->Lines();
  // Four lines, although seven messages were sent so far: those logged while disabled are dropped,
  // not held back until logging is switched on.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].level, Engine::LogLevel::Info);
  EXPECT_EQ(lines[0].text, "<color=#FFCC00>level</color> 3") << "rich-text tags pass through unchanged";
  EXPECT_EQ(lines[1].level, Engine::LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "careful");
  EXPECT_EQ(lines[2].level, Engine::LogLevel::Error);
  EXPECT_EQ(lines[2].text, "broken");
  // Passing an object adds its name in parentheses after the message.
  EXPECT_EQ(lines[3].text, "hit (Truck)");

  Logger::SetEnabled(false);
  Logger::LogError("hidden again");
  EXPECT_EQ(world.Log()->Lines().size(), 4u);
}
