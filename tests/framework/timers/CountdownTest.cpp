/*
 * Checks a count-down value that is driven by a timer in the static TimerManager, and the time
 * span type used to express that value. A ticker behaviour updates the manager once per frame, so
 * tests move time by running frames. A freshly started count-down spends its first frame joining
 * the timer list, which is why many tick counts below are written as one plus the frames that
 * advance it. The last test needs no world, since it covers rounding and formatting alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/timers/Countdown.h"
#include "framework/timers/TimeSpan.h"
#include "framework/timers/TimerManager.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using Korvo::Countdown;
using Korvo::TimerManager;
using Korvo::TimeSpan;

namespace {

class Ticker : public Engine::Behaviour {
 public:
  // The low order puts the timer update ahead of behaviours with higher orders in the same frame.
  static constexpr int kExecutionOrder = -5000;

 protected:
  void Update() override { TimerManager::Update(); }
};

class CountdownTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::GameObject::Create("Ticker")->AddComponent<Ticker>(); }
  void Tick(int n = 1, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  Testing::TestWorld world;
};

}  // namespace

TEST_F(CountdownTest, ValueFallsByEachAdvanceAndIsZeroAfterElapsed) {
  Countdown c;
  std::vector<float> updates;
  int started = 0, elapsed = 0;
  c.Updated.Add([&](float v) { updates.push_back(v); });
  c.Started.Add([&] { ++started; });
  c.Elapsed.Add([&] { ++elapsed; });
  c.SetInterval(1);
  c.Start();
  EXPECT_EQ(c.Value(), 1);
  EXPECT_EQ(c.TimeSpan(), TimeSpan::FromMilliseconds(1000));
  EXPECT_TRUE(c.IsRunning());

  // One frame to join, then 0.7, 0.4 and 0.1. The fourth advance passes the interval and elapses
  // without an update, and the fifth finds the count-down stopped.
  Tick(1 + 5, 0.3f);
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_NEAR(updates[0], 0.7f, 1e-5f);
  EXPECT_NEAR(updates[1], 0.4f, 1e-5f);
  EXPECT_NEAR(updates[2], 0.1f, 1e-5f);
  // The last partial advance is not subtracted: the value is set to 0.
  EXPECT_EQ(elapsed, 1);
  EXPECT_EQ(c.Value(), 0);
  EXPECT_EQ(c.TimeSpan(), TimeSpan());
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(CountdownTest, StartIsIgnoredWithoutIntervalOrWhileRunning) {
  Countdown c;
  int started = 0;
  c.Started.Add([&] { ++started; });
  c.Start();
  EXPECT_FALSE(c.IsRunning());
  // A negative interval counts as no interval, so Start is still refused.
  c.SetInterval(-1);
  c.Start();
  EXPECT_FALSE(c.IsRunning());

  c.SetInterval(5);
  c.Start();
  // One joining frame and four advances take 5 down to 4. A second Start that reset the value
  // would show 5.
  Tick(5);
  c.Start();  // already running: keeps its value
  EXPECT_EQ(c.Value(), 4);
  EXPECT_EQ(started, 1);
}

TEST_F(CountdownTest, RaisingIntervalWhileRunningMovesTheValue) {
  Countdown c;
  c.SetInterval(10);
  c.Start();
  // The 24 advances use up 6 s. That elapsed time is kept when the interval grows, so the value
  // becomes 15 - 6 = 9.
  Tick(1 + 24);
  EXPECT_EQ(c.Value(), 4);
  c.SetInterval(15);
  EXPECT_EQ(c.Value(), 9);
  EXPECT_EQ(c.TimeSpan(), TimeSpan::FromSeconds(9));
  EXPECT_EQ(c.Interval(), 15);
  // Takes 8.75 s off the 9 and stops one frame short of the end.
  Tick(35);
  EXPECT_EQ(c.Value(), 0.25f);
  int elapsed = 0;
  c.Elapsed.Add([&] { ++elapsed; });
  Tick();
  EXPECT_EQ(elapsed, 1);

  // A stopped countdown only takes the new interval.
  c.SetInterval(3);
  EXPECT_EQ(c.Value(), 0);
}

TEST_F(CountdownTest, PauseResumeAndStop) {
  Countdown c;
  std::vector<std::string> events;
  c.Paused.Add([&] { events.push_back("paused"); });
  c.Resumed.Add([&] { events.push_back("resumed"); });
  c.Stopped.Add([&] { events.push_back("stopped"); });
  c.SetInterval(2);
  c.Start();
  // Joins, then advances twice: 2 - 0.5 = 1.5, which the pause must hold.
  Tick(3);
  c.Pause();
  Tick(4);
  EXPECT_EQ(c.Value(), 1.5f);
  c.Resume();
  // Resuming needs no joining frame, so this one already subtracts 0.25.
  Tick();
  EXPECT_EQ(c.Value(), 1.25f);
  c.Stop();
  EXPECT_EQ(c.Value(), 0);
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed", "stopped"}));
  // The value can be set directly on a stopped count-down, and the time span follows it.
  c.SetValue(61.5f);
  EXPECT_EQ(c.TimeSpan(), TimeSpan::FromMilliseconds(61500));
}

TEST_F(CountdownTest, DestroyedCountdownLeavesItsTimerBehindSafely) {
  auto c = std::make_unique<Countdown>();
  c->SetInterval(5);
  c->Start();
  Tick(2);
  ASSERT_EQ(TimerManager::Timers().size(), 1u);
  c.reset();
  Tick(3);  // must not call into the released countdown
  // Three frames are far short of the 5 s interval, so the timer left the list because its
  // count-down was gone and not because it elapsed.
  EXPECT_TRUE(TimerManager::Timers().empty());
}

TEST(TimeSpanTest, RoundsToTheMillisecondAndFormats) {
  struct Case {
    double seconds;
    const char* format;
    const char* expected;
  };
  // Spans round to the millisecond when created, but formatting cuts off the parts that are not
  // shown: 3723.6 ends in 03, not 04. The sign is dropped too, and 90061 s splits into 1 day, 1
  // hour, 1 minute and 1 second.
  const Case cases[] = {
      {3725.4, "hh\\:mm\\:ss", "01:02:05"},
      {3723.6, "hh\\:mm\\:ss", "01:02:03"},
      {90000, "hh\\:mm\\:ss", "01:00:00"},  // whole days are not shown
      {0, "hh\\:mm\\:ss", "00:00:00"},
      {59.9996, "hh\\:mm\\:ss", "00:01:00"},  // rounds to 60.000 s first
      {59.9994, "mm\\:ss\\.fff", "00:59.999"},
      {-65, "hh\\:mm\\:ss", "00:01:05"},
      {90061, "d\\.h\\:m\\:s", "1.1:1:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).ToString(c.format), c.expected);
  }
  EXPECT_EQ(TimeSpan::FromSeconds(1.0006).TotalMilliseconds(), 1001);
  // NaN has no millisecond value and becomes the zero span.
  EXPECT_EQ(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), TimeSpan());
}
