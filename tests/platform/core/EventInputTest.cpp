/*
 * Checks synchronous event raising, posting to the main dispatch queue, and pointer input. The
 * event tests need no world, because Invoke calls the handlers directly. The queue and input tests
 * build a TestWorld first and must call StepFrames before looking at results, since posted work
 * and injected pointer events take effect only when a frame runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "platform/input/Input.h"
#include "platform/routine/DispatchQueue.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
struct Counter {
  int hits = 0;
  std::vector<int> seen;
  void OnValue(int v) {
    ++hits;
    seen.push_back(v);
  }
  void Other(int) { hits += 100; }
};
struct Derived : Counter {};
}  // namespace

// A handler is identified by its object and method together, and a pair added twice is called
// twice. For a, the value 7 gives 2 hits, one Remove leaves one entry, 8 brings the total to 3,
// and 9 no longer reaches it.
TEST(EventTest, ObjectMethodPairsAreCountedAndRemovedOneAtATime) {
  Event<int> e;
  Counter a, b;
  e.Add(&a, &Counter::OnValue);
  e.Add(&a, &Counter::OnValue);
  e.Add(&b, &Counter::OnValue);
  e.Invoke(7);
  EXPECT_EQ(a.hits, 2);
  EXPECT_EQ(b.hits, 1);
  EXPECT_TRUE(e.Remove(&a, &Counter::OnValue));
  EXPECT_FALSE(e.Remove(&a, &Counter::Other));  // never added: nothing removed
  e.Invoke(8);
  EXPECT_EQ(a.hits, 3);
  EXPECT_TRUE(e.Remove(&a, &Counter::OnValue));
  EXPECT_FALSE(e.Remove(&a, &Counter::OnValue));
  e.Invoke(9);
  EXPECT_EQ(a.hits, 3);
  EXPECT_EQ(b.seen, (std::vector<int>{7, 8, 9}));
}

TEST(EventTest, BaseClassMethodsAndLambdaTokens) {
  Event<int> e;
  Derived d;
  e.Add(&d, &Counter::OnValue);
  int lambdaHits = 0;
  auto token = e.Add([&](int) { ++lambdaHits; });
  e.Invoke(1);
  EXPECT_TRUE(e.Remove(token));
  EXPECT_TRUE(e.Remove(&d, &Counter::OnValue));
  e.Invoke(2);
  EXPECT_EQ(d.hits, 1);
  EXPECT_EQ(lambdaHits, 1);
  EXPECT_TRUE(e.Empty());
}

TEST(EventTest, ChangesDuringARaiseApplyToTheNextOne) {
  Event<> e;
  int late = 0, first = 0;
  // Declared before the handler because the lambda captures it by reference and reads it during
  // the raise, after Add has returned the real token.
  Event<>::Token self = 0;
  self = e.Add([&] {
    ++first;
    e.Add([&] { ++late; });
    e.Remove(self);
  });
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 0);
  // Only the handler added during the first raise runs now; the first one removed itself, so no
  // further handler is added.
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 1);
}

TEST(DispatchQueueTest, DrainsInPostingOrderAndDefersNestedPosts) {
  Testing::TestWorld world;
  std::vector<int> order;
  auto* q = DispatchQueue::Main();
  ASSERT_NE(q, nullptr);
  q->Post([&] {
    order.push_back(1);
    // Posted while the queue is draining, so it waits for the next frame instead of joining the
    // current drain.
    q->Post([&] { order.push_back(3); });
  });
  q->Post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  world.StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  world.StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(InputTest, InjectedPointerEventsShowUpOnTheNextFrame) {
  Testing::TestWorld world;
  world.Press({100, 200});
  // Press only queues the event; the button state stays as it was until a frame is stepped.
  EXPECT_FALSE(Input::GetMouseButton(0));
  world.StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Began);
  world.Move({160, 200});
  world.StepFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Moved);
  // The delta is the movement since the previous frame: 160 - 100 = 60.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 60.0f);
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 160.0f);
  // With no new event in this frame, the held touch turns from Moved to Stationary.
  world.StepFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, PointerPhase::Stationary);
  world.Release({160, 200});
  world.StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  world.StepFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, UICaptureLastsUntilRelease) {
  Testing::TestWorld world;
  world.Press({10, 10});
  world.StepFrames(1);
  Input::System().SetPointerCapturedByUI(true);
  world.StepFrames(2);
  EXPECT_TRUE(Input::System().PointerCapturedByUI());
  world.Release({10, 10});
  world.StepFrames(2);
  EXPECT_FALSE(Input::System().PointerCapturedByUI());
}
