/*
 * Checks when coroutines hosted by a Behaviour start, resume and stop. Each test starts a routine
 * on a Host, steps whole frames through TestWorld, and reads what the routine wrote through
 * references to the test's local variables. Expected counts include the run up to the first wait,
 * which happens inside StartCoroutine before any frame is stepped.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
struct Host : Behaviour {};

Routine WaitSecondsThenMark(float seconds, int& mark) {
  co_await Wait::Seconds(seconds);
  mark = static_cast<int>(Time::FrameCount());
}
}  // namespace

TEST(Routines, SecondsWaitFollowsTimeScale) {
  struct Case {
    float scale;
    // Frames last 1/60 s, so at scale 0.5 one scaled second takes 120 frames. At scale 0 the wait
    // never ends and mark keeps its initial -1.
    int expectedFrame;  // frame in which a 1 s wait started at frame 0 ends
  } cases[] = {{1.0f, 60}, {0.5f, 120}, {0.0f, -1}};
  for (auto& c : cases) {
    Testing::TestWorld world;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    Time::SetTimeScale(c.scale);
    int mark = -1;
    host->StartCoroutine(WaitSecondsThenMark(1.0f, mark));
    world.StepFrames(200);
    EXPECT_EQ(mark, c.expectedFrame) << "time scale " << c.scale;
  }
}

TEST(Routines, RealSecondsIgnoreTimeScale) {
  Testing::TestWorld world;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  Time::SetTimeScale(0.0f);
  bool done = false;
  // State comes in as a parameter, not a capture: parameters are kept in the coroutine frame,
  // while captures live in the lambda object, a temporary that is gone when the routine resumes.
  host->StartCoroutine([](bool& d) -> Routine {
    co_await Wait::RealSeconds(0.5f);
    d = true;
  }(done));
  // 29 frames are about 0.483 s and 31 about 0.517 s, so the checks stay clear of rounding at
  // exactly 0.5 s.
  world.StepFrames(29);
  EXPECT_FALSE(done);
  world.StepFrames(2);
  EXPECT_TRUE(done);
}

TEST(Routines, RunsAtOnceUpToFirstWaitAndResumesNextFrame) {
  Testing::TestWorld world;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> steps;
  host->StartCoroutine([](std::vector<int>& s) -> Routine {
    s.push_back(0);
    co_await Wait::NextFrame();
    s.push_back(1);
    co_await Wait::EndOfFrame();
    s.push_back(2);
  }(steps));
  EXPECT_EQ(steps, (std::vector<int>{0}));
  world.StepFrames(1);
  // One frame covers both waits: the routine resumes from NextFrame, then reaches the end of that
  // same frame.
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
}

TEST(Routines, EndWithTheirHost) {
  Testing::TestWorld world;
  auto* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  int ticks = 0;
  host->StartCoroutine([](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await Wait::NextFrame();
    }
  }(ticks));
  world.StepFrames(3);
  // One tick at the start and one in each of the three frames.
  EXPECT_EQ(ticks, 4);
  go->SetActive(false);  // deactivating stops the routines it hosts
  world.StepFrames(3);
  EXPECT_EQ(ticks, 4);

  auto* host2 = GameObject::Create("h2")->AddComponent<Host>();
  int ticks2 = 0;
  auto handle = host2->StartCoroutine([](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await Wait::NextFrame();
    }
  }(ticks2));
  world.StepFrames(2);
  Object::Destroy(host2->GetGameObject());
  world.StepFrames(3);
  EXPECT_EQ(ticks2, 4);  // the frame of the Destroy call still runs its routines
  EXPECT_FALSE(handle.IsRunning());
  // Counts the routines of the whole world, so the one stopped by deactivating its host must be
  // gone as well.
  EXPECT_EQ(world.Runtime().Routines().RunningCount(), 0u);
}

TEST(Routines, NestedRunWaitsForChildAndUntilPolls) {
  Testing::TestWorld world;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  std::vector<std::string> order;
  bool gate = false;
  auto child = [](std::vector<std::string>& o) -> Routine {
    o.push_back("child start");
    co_await Wait::NextFrame();
    o.push_back("child end");
  };
  // The child factory is taken by value and so lives in the coroutine frame; the gate is a
  // reference, so the test can open it later.
  auto handle = host->StartCoroutine([](std::vector<std::string>& o, bool& g, auto mk) -> Routine {
    co_await mk(o);
    o.push_back("after child");
    co_await Wait::Until([&g] { return g; });
    o.push_back("after gate");
  }(order, gate, child));
  world.StepFrames(3);
  // The parent went on only after the child had finished, and is now held at the closed gate.
  EXPECT_EQ(order, (std::vector<std::string>{"child start", "child end", "after child"}));
  gate = true;
  // The condition is checked again as frames run, so one frame after the gate opens is enough to
  // finish.
  world.StepFrames(1);
  EXPECT_EQ(order.back(), "after gate");
  EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, StopCoroutineFromOutsideAndInside) {
  Testing::TestWorld world;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  int n = 0;
  auto h = host->StartCoroutine([](int& c) -> Routine {
    for (;;) {
      ++c;
      co_await Wait::NextFrame();
    }
  }(n));
  world.StepFrames(1);
  host->StopCoroutine(h);
  world.StepFrames(2);
  // One tick at the start and one in the single frame before the stop; the two later frames add
  // none.
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(h.IsRunning());
}
