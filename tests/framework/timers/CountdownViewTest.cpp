/*
 * Checks that a view writes the remaining time of its count-down into a text widget on every
 * frame. A ticker advances the timers early in the frame, so the view shows the value of that same
 * frame. The view follows whatever count-down it was given and falls back to empty text when there
 * is none.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/timers/Countdown.h"
#include "framework/timers/CountdownView.h"
#include "framework/timers/TimerManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using Korvo::Countdown;
using Korvo::UI::CountdownView;

namespace {

class Ticker : public Engine::Behaviour {
 public:
  static constexpr int kExecutionOrder = -5000;

 protected:
  void Update() override { Korvo::TimerManager::Update(); }
};

class CountdownViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
    auto* go = Engine::GameObject::Create("Clock");
    text = go->AddComponent<Engine::UI::Text>();
    view = go->AddComponent<CountdownView>();
    view->SetText(text);
    // A leftover text proves that the view actively clears the widget.
    text->SetText("stale");
  }
  Testing::TestWorld world;
  Engine::UI::Text* text = nullptr;
  CountdownView* view = nullptr;
};

}  // namespace

TEST_F(CountdownViewTest, ShowsTheRemainingTimeOrNothing) {
  world.StepFrames(1);
  EXPECT_EQ(text->GetText(), "");  // no count-down set

  auto countdown = std::make_shared<Countdown>();
  view->SetCountdown(countdown);
  struct Case {
    float value;
    const char* shown;
  };
  // Fractions of a second are cut off and whole days dropped: 90000 s is 25 hours and shows as 01.
  for (const Case& c : {Case{3725.4f, "01:02:05"}, Case{90000, "01:00:00"}, Case{3723.6f, "01:02:03"}, Case{0, "00:00:00"}}) {
    countdown->SetValue(c.value);
    world.StepFrames(1);
    EXPECT_EQ(text->GetText(), c.shown) << c.value;
  }

  // Follows a running count-down frame by frame.
  countdown->SetInterval(2);
  countdown->Start();
  // The first frame only joins the timer to the list, so 2 s are still left.
  world.Frame(0.25f);
  EXPECT_EQ(text->GetText(), "00:00:02");
  world.Frame(0.25f);  // 1.75 s left
  EXPECT_EQ(text->GetText(), "00:00:01");

  view->SetFormat("mm\\:ss\\.fff");
  world.Frame(0.25f);
  EXPECT_EQ(text->GetText(), "00:01.500");

  // A count-down released by its owner leaves the view empty, not dangling.
  countdown.reset();
  // The test held the owning pointer, so the text could not go empty if the view kept the
  // count-down alive.
  world.StepFrames(1);
  EXPECT_EQ(text->GetText(), "");
}
