/*
 * Checks timed and frame-based callbacks that run as coroutines on one host component, and the
 * helper routines they are built from. The host must be registered with Initialize before routines
 * can be started, and they end when it is destroyed. Most tests record events tagged with the
 * frame number, then step the world and compare the list, which fixes both the frame and the order
 * within it. Others count calls just before and just after a time limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Logger.h"
#include "framework/timers/CoroutineManager.h"
#include "framework/timers/CoroutineUtil.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using Korvo::CoroutineManager;
using Korvo::Utilities::CoroutineUtil;
using Engine::Routine;

namespace {

std::vector<std::string> g_events;

// Tags an event with the current frame, so "cb" recorded in frame 2 becomes "cb@2".
std::string At(const std::string& what) { return what + "@" + std::to_string(Engine::Time::FrameCount()); }

// Lets a test act inside a given frame's Update and see what has happened by LateUpdate.
class Probe : public Engine::Behaviour {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    // The callback is taken out before it is called, so it runs once and may set a new one for a
    // later frame.
    if (auto f = std::exchange(onUpdate, nullptr)) f();
  }
  void LateUpdate() override { g_events.push_back(At("late")); }
};

class CoroutineManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    host = Engine::GameObject::Create("Host")->AddComponent<Probe>();
    probe = Engine::GameObject::Create("Probe")->AddComponent<Probe>();
    CoroutineManager::Initialize(host);
    world.StepFrames(1);  // frame 1: everything has started
    // Drops the LateUpdate marks of frame 1, so a test starts with an empty list and its first
    // step is frame 2.
    g_events.clear();
  }
  // Runs `f` in the next frame's Update, then `frames` frames in all.
  void InFrame(std::function<void()> f, int frames) {
    probe->onUpdate = std::move(f);
    world.StepFrames(frames);
  }
  // Leaves out the marks that the probes write in each LateUpdate and keeps the other events in
  // their order.
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    for (auto& e : g_events)
      if (e.rfind("late", 0) != 0) out.push_back(e);
    return out;
  }

  Testing::TestWorld world;
  Probe* host = nullptr;
  Probe* probe = nullptr;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(CoroutineManagerFrames, WaitForFrameCountsEndsOfFrames) {
  struct Case {
    int frames;
    Lines expected;  // called in frame 2's Update, then frames 3 and 4 run
  };
  // Zero and negative counts call back at once, between "before" and "after". A count of 1 waits
  // for the end of the current frame, after its LateUpdate, and a count of 2 for the end of frame
  // 3.
  const Case cases[] = {
      {0, {"before", "cb@2", "after", "late@2", "late@3", "late@4"}},
      {-3, {"before", "cb@2", "after", "late@2", "late@3", "late@4"}},
      {1, {"before", "after", "late@2", "cb@2", "late@3", "late@4"}},
      {2, {"before", "after", "late@2", "late@3", "cb@3", "late@4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // A new world for each case restarts the frame count, so the frame numbers in the table hold
    // for every row.
    Testing::TestWorld world;
    auto* host = Engine::GameObject::Create("Host")->AddComponent<Probe>();
    CoroutineManager::Initialize(host);
    world.StepFrames(1);
    g_events.clear();
    host->onUpdate = [&] {
      g_events.push_back("before");
      CoroutineManager::WaitForFrame([] { g_events.push_back(At("cb")); }, c.frames);
      g_events.push_back("after");
    };
    world.StepFrames(3);
    EXPECT_EQ(g_events, c.expected);
  }
}

TEST_F(CoroutineManagerTest, NextUpdateAndNextFrameHelpers) {
  InFrame(
      [] {
        CoroutineManager::WaitForNextUpdate([] { g_events.push_back(At("update")); });
        CoroutineManager::WaitForNextFrame([] { g_events.push_back(At("frame")); });
      },
      3);
  // The frame callback was requested second but comes first: it runs at the end of frame 2, while
  // the other waits for the Update of frame 3.
  EXPECT_EQ(Calls(), (Lines{"frame@2", "update@3"}));

  // Unset callbacks are allowed.
  InFrame([] { CoroutineManager::WaitForNextUpdate(nullptr); }, 2);
  Routine r = CoroutineManager::NextFrame(nullptr, 0);
  // With a count of 0 there is nothing to wait for, so the routine has already finished when
  // StartCoroutine returns, even with no callback.
  EXPECT_FALSE(host->StartCoroutine(std::move(r)).IsRunning());
}

TEST_F(CoroutineManagerTest, DelayedStartStartsTheRoutineOnTheHost) {
  // The tag is taken by value because a coroutine keeps its parameters across waits; a reference
  // to the caller's temporary string would dangle after the first one.
  auto body = [](std::string tag) -> Routine {
    g_events.push_back(At(tag + " begins"));
    co_await Engine::Wait::NextFrame();
    g_events.push_back(At(tag + " ends"));
  };
  // Made but not started: nothing runs until a caller runs it.
  Routine immediate = CoroutineManager::StartCoroutine(body("zero"), 0);
  Routine delayed = CoroutineManager::StartCoroutine(body("half"), 0.5f);
  EXPECT_TRUE(g_events.empty());

  probe->StartCoroutine(std::move(immediate));
  probe->StartCoroutine(std::move(delayed));
  // A started routine runs straight away up to its first wait, so the zero delay begins within the
  // call, still in frame 1.
  EXPECT_EQ(Calls(), (Lines{"zero begins@1"}));
  // The started routine belongs to the host, not to the caller.
  Engine::Object::Destroy(probe);
  // Longer than the half-second delay, so "half" stays silent because the component waiting for it
  // was destroyed, not because time was short. "zero" already runs on the host and goes on to its
  // end.
  world.Step(0.75f);
  EXPECT_EQ(Calls(), (Lines{"zero begins@1", "zero ends@2"}));
}

TEST_F(CoroutineManagerTest, DelayedStartWaitsScaledSeconds) {
  // The inner call makes a routine that waits and then starts the given one; the outer call runs
  // that routine on the host.
  CoroutineManager::StartCoroutine(CoroutineManager::StartCoroutine(
      []() -> Routine {
        g_events.push_back(At("go"));
        co_return;
      }(),
      0.5f));
  // At 60 frames a second the delay takes 30 frames. The checks sit at 29 and 31, which leaves
  // room for rounding in the summed frame times.
  world.StepFrames(29);
  EXPECT_TRUE(Calls().empty());
  world.StepFrames(2);
  ASSERT_EQ(Calls().size(), 1u);
}

TEST_F(CoroutineManagerTest, StopCoroutineAndStopAll) {
  auto forever = [](std::string tag) -> Routine {
    for (;;) {
      g_events.push_back(At(tag));
      co_await Engine::Wait::NextFrame();
    }
  };
  auto a = CoroutineManager::StartCoroutine(forever("a"));
  auto b = CoroutineManager::StartCoroutine(forever("b"));
  ASSERT_TRUE(a.IsRunning());
  CoroutineManager::StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  world.StepFrames(1);
  CoroutineManager::StopAllCoroutines();
  EXPECT_FALSE(b.IsRunning());
  world.StepFrames(2);
  // Both log once when started. a is stopped before frame 2 runs, and b gets that one frame before
  // StopAllCoroutines ends it.
  EXPECT_EQ(Calls(), (Lines{"a@1", "b@1", "b@2"}));
}

TEST_F(CoroutineManagerTest, RoutinesEndWithTheHost) {
  auto handle = CoroutineManager::StartCoroutine(CoroutineUtil::WaitAndDo(1, [] { g_events.push_back("late"); }));
  EXPECT_TRUE(CoroutineManager::IsInitialized());
  Engine::Object::Destroy(host->GetGameObject());
  // The host counts as gone from the Destroy call on, before a frame has run.
  EXPECT_FALSE(CoroutineManager::IsInitialized());
  world.Step(2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(Calls().empty());
}

TEST(CoroutineManagerWithoutHost, CallsLogOrStaySilentAndStartNothing) {
  Testing::TestWorld world;
  Korvo::Logger::SetEnabled(true);
  const std::string message = "Coroutine Manager is not initialized.";
  bool called = false;
  struct Case {
    const char* name;
    std::function<void()> call;
    bool logs;
  };
  // WaitForNextUpdate is the one call listed here that stays silent without a host; the others
  // each log the error.
  const Case cases[] = {
      {"StartCoroutine",
       [&] {
         EXPECT_FALSE(CoroutineManager::StartCoroutine(CoroutineUtil::WaitAndDo(0, [&] { called = true; })));
       },
       true},
      {"StopCoroutine", [] { CoroutineManager::StopCoroutine(Engine::RoutineHandle()); }, true},
      {"StopAllCoroutines", [] { CoroutineManager::StopAllCoroutines(); }, true},
      {"WaitForFrame", [&] { CoroutineManager::WaitForFrame([&] { called = true; }, 0); }, true},
      {"WaitForNextFrame", [&] { CoroutineManager::WaitForNextFrame([&] { called = true; }); }, true},
      {"WaitForNextUpdate", [&] { CoroutineManager::WaitForNextUpdate([&] { called = true; }); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the line count below belongs to this call alone.
    world.Log()->Clear();
    c.call();
    // Gives a callback that was started by mistake the chance to run before the flag is checked
    // after the loop.
    world.StepFrames(2);
    EXPECT_EQ(world.Log()->Contains(Engine::LogLevel::Error, message), c.logs);
    EXPECT_EQ(world.Log()->Lines().size(), c.logs ? 1u : 0u);
  }
  EXPECT_FALSE(called);

  // The delayed starter checks for the host when it runs, then ends.
  auto* other = Engine::GameObject::Create("Other")->AddComponent<Probe>();
  world.Log()->Clear();
  auto starter = other->StartCoroutine(CoroutineManager::StartCoroutine(
      CoroutineUtil::WaitAndDo(0, [&] { called = true; }), 0));
  // The zero delay lets the starter reach its host check inside this very call, so it has logged
  // the error and ended before a frame is stepped.
  EXPECT_FALSE(starter.IsRunning());
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, message));
  world.StepFrames(2);
  EXPECT_FALSE(called);

  // The log is the game's switchable one: off, the same calls write nothing.
  Korvo::Logger::SetEnabled(false);
  world.Log()->Clear();
  CoroutineManager::StartCoroutine(CoroutineUtil::WaitAndDo(0, [&] { called = true; }));
  CoroutineManager::StopAllCoroutines();
  EXPECT_TRUE(world.Log()->Lines().empty());
  EXPECT_FALSE(called);
}

TEST_F(CoroutineManagerTest, WaitAndDoFollowsScaledTime) {
  struct Case {
    float timeScale;
    int framesBefore;  // 60 fps frames in which the callback has not run yet
  };
  // The delay is one scaled second. At full speed, 59 frames give 59/60 s and 61 pass the limit;
  // at half speed each frame counts 1/120 s, so 119 frames fall short and 121 pass it.
  for (const Case& c : {Case{1, 59}, Case{0.5f, 119}}) {
    SCOPED_TRACE(c.timeScale);
    Engine::Time::SetTimeScale(c.timeScale);
    int calls = 0;
    probe->StartCoroutine(CoroutineUtil::WaitAndDo(1, [&] { ++calls; }));
    world.StepFrames(c.framesBefore);
    EXPECT_EQ(calls, 0);
    world.StepFrames(2);
    EXPECT_EQ(calls, 1);
  }
  Engine::Time::SetTimeScale(1);
}

TEST_F(CoroutineManagerTest, WaitUntilTestsOncePerFrame) {
  int tests = 0, calls = 0;
  bool open = false;
  probe->StartCoroutine(CoroutineUtil::WaitUntil(
      [&] {
        ++tests;
        return open;
      },
      [&] { ++calls; }));
  world.StepFrames(3);
  EXPECT_EQ(calls, 0);
  // Three frames give three tests, so starting the routine did not test the condition by itself.
  EXPECT_EQ(tests, 3);
  open = true;
  world.StepFrames(2);
  EXPECT_EQ(calls, 1);
  // The fourth test finds the condition true and ends the routine, so the second of these two
  // frames adds no test and no second call.
  EXPECT_EQ(tests, 4);
}

TEST_F(CoroutineManagerTest, WaitForRealTimeIgnoresTheTimeScale) {
  Engine::Time::SetTimeScale(0);
  auto wait = probe->StartCoroutine(CoroutineUtil::WaitForRealTime(1));
  // Scaled time stands still here, so real time alone moves the wait: three frames make 0.75 s,
  // and the fourth reaches exactly 1 s.
  for (int i = 0; i < 3; ++i) world.Frame(0.25f);
  EXPECT_TRUE(wait.IsRunning());
  world.Frame(0.25f);
  EXPECT_FALSE(wait.IsRunning());
  Engine::Time::SetTimeScale(1);

  // Zero and negative waits end inside the start call, without waiting for a frame.
  EXPECT_FALSE(probe->StartCoroutine(CoroutineUtil::WaitForRealTime(0)).IsRunning());
  EXPECT_FALSE(probe->StartCoroutine(CoroutineUtil::WaitForRealTime(-2)).IsRunning());
}

TEST(CoroutineUtilTest, MissingCallbacksAreRefusedWhenTheRoutineIsMade) {
  // The routines are never started here, so the checks must run in the call that makes them.
  // Inside the body of a coroutine that waits to be started, they would not throw at this point.
  EXPECT_THROW(CoroutineUtil::WaitAndDo(1, nullptr), std::invalid_argument);
  EXPECT_THROW(CoroutineUtil::WaitUntil(nullptr, [] {}), std::invalid_argument);
  EXPECT_THROW(CoroutineUtil::WaitUntil([] { return true; }, nullptr), std::invalid_argument);
}
