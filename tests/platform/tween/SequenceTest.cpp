/*
 * Drives tween sequences frame by frame and checks values, event order and ownership at known
 * times. Tests build child tweens, place them on a sequence's timeline, then advance time with
 * Frames, whose arguments are a frame count and the seconds per frame. Start, completion and kill
 * callbacks made with Record add names to the events list, which shows the order in which things
 * happened. A sequence has to be fully built before the first frame, since changes after it are
 * refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "TweenTestSupport.h"

using namespace Engine;
using TweenTesting::ExpectNear;

namespace {
class SequenceTest : public TweenTesting::TweenFixture {
 protected:
  // The tweens write to these through references, and gtest builds a new fixture for each test, so
  // they start at zero every time.
  float a = 0, b = 0, c = 0, d = 0;
  // Runs v to 1 with linear easing, so from a start of zero its value equals the elapsed share of
  // the duration. The lambdas keep a reference to v, which must outlive the tween.
  Tween Value(float& v, float duration, const char* name) {
    return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration)
        .SetEase(Ease::Linear)
        .OnStart(Record(name));
  }
};
}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackPlayInTimelineOrder) {
  Sequence seq = Tweens::NewSequence();
  // Join starts c together with b, the last appended tween, and Insert uses absolute time. This
  // gives a 0 to 1 s, d 0.25 to 0.75 s, b 1 to 2 s, c 1 to 1.5 s, a gap to 2.5 s, then the
  // callback. The inserted d does not lengthen the total.
  seq.Append(Value(a, 1.0f, "a"))
      .Append(Value(b, 1.0f, "b"))
      .Join(Value(c, 0.5f, "c"))
      .AppendInterval(0.5f)
      .AppendCallback(Record("callback"))
      .Insert(0.25f, Value(d, 0.5f, "d"));
  seq.OnComplete(Record("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

  Frames(1, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "d"}));
  EXPECT_FLOAT_EQ(a, 0.25f);
  // d starts exactly on this frame, so its start event is recorded while its value is still zero.
  EXPECT_FLOAT_EQ(d, 0.0f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(d, 0.5f);
  Frames(2, 0.25f);  // 1.0 s
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(d, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "d", "b", "c"}));
  Frames(2, 0.25f);  // 1.5 s
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(c, 1.0f);
  Frames(2, 0.25f);  // 2.0 s: the interval
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_TRUE(seq.IsPlaying());
  // The callback sits at the very end of the timeline, so it and the completion share one frame,
  // with the callback first.
  Frames(2, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "d", "b", "c", "callback", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimeline) {
  Transform* t = NewTransform();
  int callbacks = 0, steps = 0;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(2)
      .OnStepComplete([&] { ++steps; });
  // 1.5 s is half way through the second run: the move has jumped back to the origin and covered
  // half its way again.
  Frames(6, 0.25f);
  ExpectNear(t->Position(), {0.5f, 0, 0});
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(steps, 1);
  Frames(2, 0.25f);
  ExpectNear(t->Position(), {1, 0, 0});
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwardToTheStart) {
  Transform* t = NewTransform();
  std::vector<std::string> log;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
      .Append(Tweens::Move(t, {1, 1, 0}, 1.0f).SetEase(Ease::Linear))
      .InsertCallback(1.0f, [&] { log.push_back("middle"); })
      .SetLoops(2, LoopType::Yoyo);
  // The timeline lasts 2 s, so 2.5 s maps back to 1.5 s. The second move began where the first
  // ended, at {1, 0, 0}, hence x stays 1 while y is at half.
  Frames(10, 0.25f);  // 2.5 s: half way back through the second move
  ExpectNear(t->Position(), {1, 0.5f, 0});
  Frames(4, 0.25f);  // 3.5 s
  ExpectNear(t->Position(), {0.5f, 0, 0});
  Frames(2, 0.25f);
  ExpectNear(t->Position(), {0, 0, 0});
  EXPECT_EQ(log.size(), 2u);  // passed once each way
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ChildrenWithLoopsAndDelaysTakeTheirFullLength) {
  Sequence seq = Tweens::NewSequence();
  // a takes its 0.5 s delay plus two runs of 0.5 s, so b starts at 1.5 s and the total is 2.5 s.
  seq.Append(Value(a, 0.5f, "a").SetLoops(2, LoopType::Yoyo).SetDelay(0.5f)).Append(Value(b, 1.0f, "b"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  Frames(3, 0.25f);  // inside the first run of a
  EXPECT_FLOAT_EQ(a, 0.5f);
  Frames(2, 0.25f);  // a's way back, half done
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, ChangesAfterTheStartAndMisplacedTweensAreRejected) {
  Sequence seq = Tweens::NewSequence();
  Tween child = Value(a, 1.0f, "a");
  seq.Append(child);
  Sequence other = Tweens::NewSequence();
  EXPECT_THROW(other.Append(child), std::invalid_argument);  // already in a sequence
  EXPECT_THROW(seq.Append(seq), std::invalid_argument);
  Tween running = Value(b, 1.0f, "b");
  // This frame starts seq and running, which the later rejections depend on.
  Frames(1, 0.25f);
  EXPECT_FALSE(other.IsActive());  // an empty sequence ends at once
  EXPECT_THROW(Tweens::NewSequence().Append(running), std::invalid_argument);  // already playing on its own
  EXPECT_THROW(seq.Append(Value(c, 1.0f, "c")), std::logic_error);
  EXPECT_THROW(seq.AppendInterval(1.0f), std::logic_error);

  // An endless tween plays once inside a sequence.
  Sequence third = Tweens::NewSequence();
  // An infinite loop count would leave the sequence without an end, so it is cut to one run and a
  // warning is logged.
  third.Append(Value(d, 1.0f, "d").SetLoops(-1));
  EXPECT_FLOAT_EQ(third.Duration(), 1.0f);
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "endless"));
}

TEST_F(SequenceTest, TheSequenceOwnsItsTweens) {
  Tween first = Value(a, 1.0f, "a").OnKill(Record("a killed"));
  Tween second = Value(b, 1.0f, "b").OnKill(Record("b killed"));
  Sequence seq = Tweens::NewSequence();
  seq.Append(first).Append(second).OnKill(Record("sequence killed"));
  Frames(1, 0.25f);
  // Once a tween belongs to a sequence, Kill and Pause on its own handle have no effect; the
  // checks below show it still active and advancing.
  first.Kill();
  first.Pause();
  EXPECT_TRUE(first.IsActive());
  EXPECT_TRUE(first.IsPlaying());
  // Only the sequence counts as active in the system, not its two children.
  EXPECT_EQ(System().ActiveCount(), 1);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(a, 0.5f);

  // At 0.5 s b has not started yet, but completing still runs its start callback and takes it to
  // 1. The children's kill callbacks come before the sequence's own.
  seq.Kill(true);  // completing runs every tween to its end
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "a killed", "b killed", "sequence killed"}));
}

TEST_F(SequenceTest, ATweenWhoseTargetDiesLeavesTheRestOfTheSequenceRunning) {
  Transform* doomed = NewTransform("doomed");
  Transform* kept = NewTransform("kept");
  bool done = false;
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::Move(doomed, {1, 0, 0}, 1.0f)).Join(Tweens::Move(kept, {2, 0, 0}, 1.0f).SetEase(Ease::Linear));
  seq.OnComplete([&] { done = true; });
  Frames(1, 0.25f);
  Object::Destroy(doomed->GetGameObject());
  // The total of 1.25 s passes the 1 s timeline, so the sequence must complete although one of its
  // two joined moves lost its target at 0.25 s.
  Frames(4, 0.25f);
  EXPECT_TRUE(done);
  ExpectNear(kept->Position(), {2, 0, 0});
}
