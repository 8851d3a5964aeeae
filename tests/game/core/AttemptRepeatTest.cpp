// A level played again is the same level, and a pause inside a crash's slow motion leaves
// the game running at its normal pace afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/core/GameManager.h"
#include "game/assembly/GameScene.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/truck/SlowMotionManager.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

struct Game {
  Wrapper* wrapper = nullptr;
  GameManager* game = nullptr;
  int initialized = 0;
};

bool StepUntil(::Testing::TestWorld& world, const std::function<bool()>& done, int limit = 900) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    world.StepFrames(1);
  }
  return done();
}

// The real game at `level`, up to a ready level.
void Start(::Testing::TestWorld& world, int level, Game& out) {
  PlayerData::LoadLevel(level);
  world.Runtime().AddSceneToBuild(GameScene::kBootSceneName, GameScene::BuildBootScene);
  world.Runtime().AddSceneToBuild(GameScene::kGameSceneName, GameScene::BuildGameScene);
  world.Runtime().LoadSceneNow(0);
  world.StepFrames(1);
  out.wrapper = Engine::FindObjectOfType<Wrapper>();
  ASSERT_NE(out.wrapper, nullptr);
  out.game = out.wrapper->Game();
  ASSERT_NE(out.game, nullptr);
  out.game->LevelInitialized.Add([&out] { ++out.initialized; });
  ASSERT_TRUE(StepUntil(world, [&] { return dynamic_cast<HUDMenuState*>(out.wrapper->HUD()->State()) != nullptr; }));
  world.StepFrames(1);
}

std::vector<Vector3> RoadPoints() {
  std::vector<Vector3> out;
  if (auto* track = Engine::FindObjectOfType<TrackManager>())
    for (const auto& p : track->Spline()->Points()) out.push_back(p.position);
  return out;
}

// The slow motion a crash starts: down over 0.1 s of real time, back up over 0.3 s.
void Crash(SlowMotionManager& slow) {
  slow.StartMotion(0.1f, [&slow] { slow.StopMotion(0.3f); });
}

void ExpectPhysicsStepFollowsTheTimeScale(const char* when) {
  SCOPED_TRACE(when);
  EXPECT_GT(Engine::Time::TimeScale(), 0.0f);
  EXPECT_NEAR(Engine::Time::FixedDeltaTime(), 0.02f * Engine::Time::TimeScale(), 1e-6f);
}

}  // namespace

TEST(AttemptRepeat, RestartingALevelLaysTheSameRoad) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ::Testing::TestWorld world;
    Game g;
    Start(world, level, g);
    const std::vector<Vector3> first = RoadPoints();
    ASSERT_GT(first.size(), 10u);
    for (int attempt = 2; attempt <= 3; ++attempt) {
      const int before = g.initialized;
      ASSERT_TRUE(g.game->Restart());
      ASSERT_TRUE(StepUntil(world, [&] { return g.initialized > before; }));
      const std::vector<Vector3> again = RoadPoints();
      ASSERT_EQ(again.size(), first.size());
      float largest = 0.0f;
      for (size_t i = 0; i < first.size(); ++i) largest = std::max(largest, Vector3::Distance(first[i], again[i]));
      EXPECT_LT(largest, 1e-4f) << "attempt " << attempt;
    }
  }
}

TEST(AttemptRepeat, APauseInsideSlowMotionResumesAtTheNormalPhysicsStep) {
  ::Testing::TestWorld world;
  Game g;
  Start(world, 1, g);
  auto* slow = Engine::FindObjectOfType<SlowMotionManager>();
  ASSERT_NE(slow, nullptr);
  ASSERT_TRUE(g.game->Play());
  world.Step(1.0f);

  // Paused at the slowest, resumed after the easing has come back up: full speed again.
  Crash(*slow);
  world.Step(0.1f);
  ASSERT_LT(Engine::Time::TimeScale(), 0.5f);
  ASSERT_TRUE(g.game->Pause());
  world.Step(1.0f);
  g.game->Resume();
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  ExpectPhysicsStepFollowsTheTimeScale("resumed after the slow motion ended");

  // Resumed while still slow: the step matches the scale it resumes at, and the easing
  // brings both back to normal.
  world.Step(1.0f);
  Crash(*slow);
  world.Step(0.1f);
  ASSERT_TRUE(g.game->Pause());
  g.game->Resume();
  EXPECT_LT(Engine::Time::TimeScale(), 1.0f);
  ExpectPhysicsStepFollowsTheTimeScale("resumed inside the slow motion");
  world.Step(1.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);

  // Restarted from a pause inside the slow motion.
  world.Step(1.0f);
  Crash(*slow);
  world.Step(0.1f);
  ASSERT_TRUE(g.game->Pause());
  world.Step(1.0f);
  ASSERT_TRUE(g.game->Restart());
  ExpectPhysicsStepFollowsTheTimeScale("restarted");
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);
}
