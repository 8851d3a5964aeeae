#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "game/autoplay/LevelSimulation.h"
#include "platform/input/InputScript.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {
SimulationResult Play(int32_t level, float skill, uint32_t seed, const std::string& record = {}) {
  ::Testing::TestWorld world;  // a fresh save folder and the source tree's data
  SimulationOptions options;
  options.level = level;
  options.skill = skill;
  options.seed = seed;
  options.recordPath = record;
  return SimulateLevel(options);
}
}  // namespace

// Level 2 from the menu's play button to the completed attempt: the player steered into
// the stones (the truck starts with 5), and the same skill and seed make the same run.
TEST(ScriptedPlayer, PlaysALevelToItsEndTheSameWayEveryTime) {
  const SimulationResult a = Play(2, 1.0f, 7);
  ASSERT_TRUE(a.completed) << a.error;
  EXPECT_EQ(a.id, 2);
  EXPECT_GT(a.stonesAtFinish, 5 + 16 * 4) << "more than a few blocks of stones";
  EXPECT_GT(a.frames, 600);
  const SimulationResult b = Play(2, 1.0f, 7);
  EXPECT_EQ(a.Json(0), b.Json(0));
}

// An unsteady hand: the seed decides its wobble, so two seeds give two different drives,
// and each still reaches the finish.
TEST(ScriptedPlayer, ABeginnersWobbleFollowsTheSeed) {
  const SimulationResult a = Play(2, 0.0f, 1);
  const SimulationResult b = Play(2, 0.0f, 2);
  ASSERT_TRUE(a.completed && b.completed) << a.error << b.error;
  EXPECT_NE(a.Json(0), b.Json(0));
}

// The player's touches go through the input system like a finger's: its recording holds
// the press on the play button and the drags, in frame order.
TEST(ScriptedPlayer, ItsTouchesAreRecordedPointerEvents) {
  // A name of its own: the same test may run at once in another build or checkout.
  const std::string path = ::testing::TempDir() + "/scripted-player-" + std::to_string(std::random_device{}()) + ".input";
  const SimulationResult r = Play(1, 1.0f, 1, path);
  ASSERT_TRUE(r.completed) << r.error;
  Engine::InputScript script;
  std::string error;
  ASSERT_TRUE(Engine::InputScript::Read(path, script, error)) << error;
  std::remove(path.c_str());
  ASSERT_GE(script.entries.size(), 4u);
  EXPECT_EQ(script.entries[0].event.phase, Engine::PointerPhase::Began);  // the play button
  EXPECT_EQ(script.entries[1].event.phase, Engine::PointerPhase::Ended);
  int moves = 0;
  for (const auto& e : script.entries) moves += e.event.phase == Engine::PointerPhase::Moved;
  EXPECT_GT(moves, 3);
  EXPECT_EQ(script.endFrame, static_cast<uint64_t>(r.totalFrames));
}
