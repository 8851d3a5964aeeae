/*
 * Checks the timers kept in TimerManager's static list and the moment at which changes to that
 * list take effect. Starting or stopping a timer queues an edit in ListModified, and Update
 * applies the queue after advancing the listed timers, so a started timer joins in one tick and
 * first advances in the next. The fixture's ticker calls Update once per frame. Record turns
 * events into lines with tick number and timer time, which lets tests compare whole histories at
 * once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/timers/TimerManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using Korvo::ITimer;
using Korvo::TimerManager;

namespace {

// Ticks the timers first thing in every frame, as the level manager does.
class Ticker : public Engine::Behaviour {
 public:
  static constexpr int kExecutionOrder = -5000;

 protected:
  void Update() override { TimerManager::Update(); }
};

// Frames of a quarter second keep every sum exact in single precision.
constexpr float kTick = 0.25f;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::GameObject::Create("Ticker")->AddComponent<Ticker>(); }

  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before the frame runs, so events raised inside it carry its number. Events caused
      // between frames carry the number of the last finished one, or 0 before the first.
      ++tick;
      world.Frame(kTick);
    }
  }

  // Records "<tick>:<event>@<time>" for every event of the timer.
  void Record(ITimer& t, const std::string& name = "") {
    // The handlers outlive this call, so they copy the event and timer names. The time is cut to
    // four characters, turning 0.250000 into 0.25.
    auto add = [&](ITimer::TimerEvent& e, std::string what) {
      e.Add([this, what, name](ITimer& timer) {
        log.push_back(name + std::to_string(tick) + ":" + what + "@" + std::to_string(timer.Time()).substr(0, 4));
      });
    };
    add(t.Started(), "Started");
    add(t.Updated(), "Updated");
    add(t.Elapsed(), "Elapsed");
    add(t.Paused(), "Paused");
    add(t.Resumed(), "Resumed");
  }

  Testing::TestWorld world;
  int tick = 0;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(TimerTest, NewTimerDefaults) {
  auto t = TimerManager::CreateTimer();
  EXPECT_EQ(t->Interval(), 0);
  EXPECT_EQ(t->Delay(), 0);
  EXPECT_EQ(t->Time(), 0);
  EXPECT_EQ(t->DeltaTime(), 0);
  EXPECT_EQ(t->TimeScale(), 1);
  EXPECT_FALSE(t->IsRunning());
  EXPECT_FALSE(t->IgnoreTimeScale());

  // The delay is added to the interval: 2 + 0.5 = 2.5.
  auto withDelay = TimerManager::CreateTimer(2, 0.5f, 3);
  EXPECT_EQ(withDelay->Interval(), 2.5f);
  EXPECT_EQ(withDelay->Delay(), 0.5f);
  EXPECT_EQ(withDelay->TimeScale(), 3);
  // A negative delay is stored as 0 but still shortens the interval as passed.
  auto negative = TimerManager::CreateTimer(2, -0.5f);
  EXPECT_EQ(negative->Interval(), 1.5f);
  EXPECT_EQ(negative->Delay(), 0);
}

TEST_F(TimerTest, StartedTimerJoinsAtTheEndOfTheNextTickAndElapsesOnce) {
  auto t = TimerManager::CreateTimer(1);
  Record(*t);
  t->Start();
  EXPECT_TRUE(t->IsRunning());
  EXPECT_FALSE(TimerManager::Contains(*t));

  Tick();  // joins at the end of this tick, without advancing
  EXPECT_TRUE(TimerManager::Contains(*t));
  EXPECT_EQ(t->Time(), 0);

  // Four advances reach the interval of 1 and two spare ticks show that nothing follows. The final
  // tick reports Elapsed in place of Updated.
  Tick(6);
  EXPECT_EQ(log, (Lines{"0:Started@0.00", "2:Updated@0.25", "3:Updated@0.50", "4:Updated@0.75", "5:Elapsed@1.00"}));
  EXPECT_FALSE(t->IsRunning());
  EXPECT_FALSE(TimerManager::Contains(*t));
  EXPECT_EQ(t->Time(), 1);
}

TEST_F(TimerTest, DelayedTimerRunsForIntervalPlusDelay) {
  auto t = TimerManager::CreateTimer(2, 0.5f);
  int updated = 0, elapsed = 0;
  float firstUpdateAt = -1;
  t->Updated().Add([&](ITimer& timer) {
    if (updated++ == 0) firstUpdateAt = timer.Time();
  });
  t->Elapsed().Add([&](ITimer& timer) {
    ++elapsed;
    EXPECT_EQ(timer.Time(), 2.5f);
  });
  t->Start();
  Tick(1 + 10 + 3);  // join, 2.5 s of quarter ticks, and some more
  // Updates begin once the time reaches the delay, so the tick at 0.25 is silent and the one at
  // exactly 0.5 is reported.
  EXPECT_EQ(firstUpdateAt, 0.5f);
  EXPECT_EQ(updated, 8);  // 0.5, 0.75, ... 2.25
  EXPECT_EQ(elapsed, 1);
}

TEST_F(TimerTest, TickJumpingPastTheIntervalClampsAndElapsesWithoutUpdate) {
  auto t = TimerManager::CreateTimer(0.6f);
  Record(*t);
  t->Start();
  // Joins, then 0.25 and 0.5. The next step would give 0.75, which is clamped to 0.6.
  Tick(4);
  EXPECT_EQ(log, (Lines{"0:Started@0.00", "2:Updated@0.25", "3:Updated@0.50", "4:Elapsed@0.60"}));

  // Interval 0 elapses on its first tick in the list.
  auto zero = TimerManager::CreateTimer();
  Record(*zero, "z");
  zero->Start();
  // Tick 5 joins the timer and tick 6 elapses it, with the time still at 0.
  Tick(2);
  EXPECT_EQ(log.back(), "z6:Elapsed@0.00");
}

TEST_F(TimerTest, RestartFromElapsedHandlerKeepsTheTimerTicking) {
  auto t = TimerManager::CreateTimer(0.5f);
  int elapsed = 0;
  t->Elapsed().Add([&](ITimer& timer) {
    // Restarts once only. A handler that always restarted would keep the timer in the list for
    // ever.
    if (++elapsed == 1) timer.Start();
  });
  t->Start();
  Tick(3);  // join, 0.25, 0.5 -> elapsed and restarted
  EXPECT_EQ(elapsed, 1);
  EXPECT_TRUE(TimerManager::Contains(*t));
  Tick();  // advances at once: it never left the list
  EXPECT_EQ(t->Time(), 0.25f);
  // The first of these reaches 0.5 and elapses again. This time the timer is not restarted and
  // leaves the list.
  Tick(3);
  EXPECT_EQ(elapsed, 2);
  EXPECT_FALSE(TimerManager::Contains(*t));
}

TEST_F(TimerTest, PausedManagerTicksNothingAndKeepsEditsQueued) {
  auto running = TimerManager::CreateTimer(10);
  running->Start();
  Tick(2);
  EXPECT_EQ(running->Time(), 0.25f);

  TimerManager::SetPaused(true);
  auto late = TimerManager::CreateTimer(10);
  late->Start();
  // The time drops to 0 at once, but the removal and the new join wait in the queue behind late's
  // join.
  running->Stop();
  running->Start();
  Tick(3);
  EXPECT_FALSE(TimerManager::Contains(*late));
  EXPECT_EQ(running->Time(), 0);

  TimerManager::SetPaused(false);
  // The running timer is still listed when the tick begins, so it advances to 0.25 before the
  // queue is applied. The late one joins afterwards and stays at 0.
  Tick();  // queued stop, start and join applied at the end of this tick
  EXPECT_TRUE(TimerManager::Contains(*late));
  EXPECT_TRUE(TimerManager::Contains(*running));
  EXPECT_EQ(late->Time(), 0);
  EXPECT_EQ(running->Time(), 0.25f);
  Tick();
  EXPECT_EQ(late->Time(), 0.25f);
}

TEST_F(TimerTest, ClockChoice) {
  struct Case {
    float globalScale;
    float timerScale;
    bool ignoreTimeScale;
    float expectedDelta;
  };
  // The delta is frame time × global scale × timer scale, for example 0.25 × 1 × 3 = 0.75.
  // Ignoring the time scale bypasses both factors, so the last case gives 0.25 and not 0.75.
  const Case cases[] = {
      {1, 1, false, 0.25f}, {0.5f, 1, false, 0.125f}, {1, 3, false, 0.75f},
      {0, 1, false, 0.0f},  {0, 1, true, 0.25f},      {0.5f, 3, true, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.globalScale << " timer " << c.timerScale << " ignore "
                                    << c.ignoreTimeScale);
    Engine::Time::SetTimeScale(1);
    auto t = TimerManager::CreateTimer(100);
    t->SetIgnoreTimeScale(c.ignoreTimeScale);
    // The setter is reached through the concrete timer type.
    static_cast<TimerManager::Timer&>(*t).SetTimeScale(c.timerScale);
    int updated = 0;
    t->Updated().Add([&](ITimer&) { ++updated; });
    t->Start();
    // The joining tick does not advance the timer, so the four ticks after it account for the
    // whole time.
    Tick();
    Engine::Time::SetTimeScale(c.globalScale);
    Tick(4);
    EXPECT_EQ(t->DeltaTime(), c.expectedDelta);
    EXPECT_EQ(t->Time(), 4 * c.expectedDelta);
    // A stopped clock still reports every tick once the delay is behind it.
    EXPECT_EQ(updated, 4);
    // The handler refers to this round's local counter. The list still holds the timer until the
    // end of the next tick, so it must be stopped before that counter goes away.
    t->Stop();
  }
  Engine::Time::SetTimeScale(1);
}

TEST_F(TimerTest, StoppedClockNeverElapses) {
  Engine::Time::SetTimeScale(0);
  auto scaled = TimerManager::CreateTimer(0.5f);
  auto unscaled = TimerManager::CreateTimer(0.5f);
  unscaled->SetIgnoreTimeScale(true);
  int scaledElapsed = 0, unscaledElapsed = 0;
  scaled->Elapsed().Add([&](ITimer&) { ++scaledElapsed; });
  unscaled->Elapsed().Add([&](ITimer&) { ++unscaledElapsed; });
  scaled->Start();
  unscaled->Start();
  // Far more than the half second needed. The unscaled timer elapses on its third tick, while the
  // scaled one gains nothing and keeps running.
  Tick(20);
  EXPECT_EQ(scaledElapsed, 0);
  EXPECT_TRUE(scaled->IsRunning());
  EXPECT_EQ(unscaledElapsed, 1);
}

TEST_F(TimerTest, PauseKeepsTimeAndMembershipStopResets) {
  auto t = TimerManager::CreateTimer(10);
  Record(*t);
  t->Start();
  Tick(3);
  EXPECT_EQ(t->Time(), 0.5f);

  t->Pause();
  EXPECT_FALSE(t->IsRunning());
  Tick(2);
  EXPECT_EQ(t->Time(), 0.5f);
  EXPECT_TRUE(TimerManager::Contains(*t));
  t->Resume();
  // A paused timer keeps its place in the list, so the first tick after resuming advances it
  // without a joining tick.
  Tick();
  EXPECT_EQ(t->Time(), 0.75f);

  auto& timer = static_cast<TimerManager::Timer&>(*t);
  int stopped = 0;
  timer.Stopped().Add([&](ITimer& s) {
    ++stopped;
    EXPECT_TRUE(s.IsRunning());  // raised before the flag drops
  });
  // The stop is announced at once, but the timer leaves the list at the end of the next tick.
  // Starting again therefore costs a new joining tick, and the log goes from 7 to 9.
  t->Stop();
  EXPECT_EQ(stopped, 1);
  Tick();
  EXPECT_FALSE(TimerManager::Contains(*t));
  t->Start();
  EXPECT_EQ(t->Time(), 0);
  Tick(2);
  EXPECT_EQ(t->Time(), 0.25f);
  EXPECT_EQ(log, (Lines{"0:Started@0.00", "2:Updated@0.25", "3:Updated@0.50", "3:Paused@0.50", "5:Resumed@0.50",
                        "6:Updated@0.75", "7:Started@0.00", "9:Updated@0.25"}));
}

TEST_F(TimerTest, ListModifiedRunsQueuedEditsInOrderOnce) {
  auto a = TimerManager::CreateTimer(10);
  auto b = TimerManager::CreateTimer(10);
  std::vector<std::string> order;
  // Queued ahead of both joins, so it runs first. The queue is emptied after one run, which is why
  // the next tick does not call it again.
  TimerManager::ListModified().Add([&] { order.push_back("custom"); });
  // b starts before a, and the list must keep that order.
  b->Start();
  a->Start();
  Tick();
  auto timers = TimerManager::Timers();
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0], b);
  EXPECT_EQ(timers[1], a);
  EXPECT_EQ(order, (std::vector<std::string>{"custom"}));
  EXPECT_TRUE(TimerManager::ListModified().Empty());
  Tick();
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(TimerTest, AddAndRemoveActAtOnce) {
  auto t = TimerManager::CreateTimer(10);
  TimerManager::AddTimer(t);
  // Adding a timer twice leaves a single entry. Both calls work without a tick, unlike Start and
  // Stop.
  TimerManager::AddTimer(t);
  EXPECT_EQ(TimerManager::Timers().size(), 1u);
  TimerManager::RemoveTimer(t);
  EXPECT_FALSE(TimerManager::Contains(*t));
  TimerManager::RemoveTimer(t);  // absent: nothing happens
}

// Uses no fixture, because it needs two worlds one after the other.
TEST(TimerManagerReset, EveryRuntimeStartsWithNoTimers) {
  {
    Testing::TestWorld world;
    auto t = TimerManager::CreateTimer(10);
    // Leaves an edit in the queue. With the pause and the direct add below, the three pieces of
    // static state checked later are all dirty when the first world ends.
    t->Start();
    TimerManager::SetPaused(true);
    TimerManager::AddTimer(t);
    EXPECT_TRUE(TimerManager::Contains(*t));
  }
  Testing::TestWorld world;
  EXPECT_TRUE(TimerManager::Timers().empty());
  EXPECT_TRUE(TimerManager::ListModified().Empty());
  EXPECT_FALSE(TimerManager::Paused());
}
