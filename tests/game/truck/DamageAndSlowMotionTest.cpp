/*
 * Checks how a piece of the truck loses health, how a crash slows time and lets it recover, and
 * how the health bar shows the number of lives. Each test builds its own world and adds just the
 * components it needs. The slow motion tests depend on the order of calls: StartMotion eases the
 * time scale down and then calls back, and StopMotion, called from there, eases it up again. They
 * read both the component's own time scale and the engine's, since the two part ways while the
 * game is paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/timers/TimerManager.h"
#include "game/shared/GameConfiguration.h"
#include "game/items/HealthInventory.h"
#include "game/items/InventorySystem.h"
#include "game/truck/DamageableBehaviour.h"
#include "game/truck/HealthBar.h"
#include "game/truck/SlowMotionManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::TimerManager;

TEST(Damageable, HealthFallsToZeroAndEveryHitIsReported) {
  ::Testing::TestWorld world;
  // One row holds the damage of a hit, the health expected after each hit in turn, and the events
  // of all those hits together in order.
  struct Case {
    float damage;
    std::vector<float> healthAfter;
    std::vector<std::string> events;
  } cases[] = {
      {1.0f, {0.0f, 0.0f}, {"changed", "taken", "taken"}},
      {0.4f, {0.6f, 0.2f, 0.0f}, {"changed", "taken", "changed", "taken", "changed", "taken"}},
  };
  for (const Case& c : cases) {
    // Each row gets a new piece, which starts at health 1. With damage 0.4 it goes to 0.6, 0.2 and
    // then 0, not -0.2. With damage 1 the second hit finds the health already at 0, so "changed"
    // is not sent again but "taken" still is.
    auto* d = Engine::GameObject::Create("piece")->AddComponent<DamageableBehaviour>();
    std::vector<std::string> events;
    d->HealthChanged.Add([&](IDamageable*, IDamaging*) { events.push_back("changed"); });
    d->DamageTaken.Add([&](IDamageable* sender, IDamaging* cause) {
      EXPECT_EQ(sender, d);
      EXPECT_FLOAT_EQ(cause->Damage(), c.damage);
      events.push_back("taken");
    });
    VehicleDamaging hit(c.damage);
    for (float expected : c.healthAfter) {
      d->TakeDamage(hit);
      EXPECT_FLOAT_EQ(d->Health(), expected) << "damage " << c.damage;
    }
    EXPECT_EQ(events, c.events);
    // Enabling again starts it over.
    d->SetEnabled(false);
    d->SetEnabled(true);
    EXPECT_FLOAT_EQ(d->Health(), 1.0f);
  }
}

// The physics step is kept at 0.02 times the time scale, so half speed gives 0.01 and the number
// of physics steps per real second stays the same. A scale of 1.7 is cut to 1 before the step is
// worked out.
TEST(SlowMotion, TimeScaleIsClampedAndThePhysicsStepFollows) {
  ::Testing::TestWorld world;
  auto* slow = Engine::GameObject::Create("slow")->AddComponent<SlowMotionManager>();
  slow->SetTimeScale(1.7f);
  EXPECT_FLOAT_EQ(slow->TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);
  slow->SetTimeScale(0.5f);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.01f);
}

TEST(SlowMotion, ACrashSlowsForATenthAndRecoversOverThreeTenthsOfRealTime) {
  ::Testing::TestWorld world;
  auto* slow = Engine::GameObject::Create("slow")->AddComponent<SlowMotionManager>();
  int stopped = 0, ignored = 0;
  // StopMotion is called from the callback of StartMotion, so the recovery begins only when the
  // slowing down has finished.
  slow->StartMotion(0.1f, [&] { slow->StopMotion(0.3f, [&] { ++stopped; }); });
  slow->StartMotion(1.0f, [&] { ++ignored; });  // already slow: nothing
  EXPECT_TRUE(slow->IsSlow());
  world.StepFrames(6);  // 0.1 s of real time: down at the configured factor
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), GameConfiguration::Instance().SlowMotionFactor());
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), GameConfiguration::Instance().SlowMotionFactor() * 0.02f);
  EXPECT_FALSE(slow->IsSlow()) << "not slow from the StopMotion call on, while the scale rises";
  // A little more than the 0.3 s of recovery, so that the easing has surely ended.
  world.Step(0.35f);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(stopped, 1);
  slow->StopMotion(1.0f, [&] { ++ignored; });  // not slow: nothing
  // Longer than the 1 s asked for by the ignored call, so a callback wrongly kept would have fired
  // by now.
  world.Step(1.1f);
  EXPECT_EQ(ignored, 0);
}

// The easing runs on real time and goes on during a pause. It may then change only the component's
// own time scale, while the engine's stays at 0 until the game resumes.
TEST(SlowMotion, APausedLevelStaysStillWhileTheEasingRunsOn) {
  ::Testing::TestWorld world;
  auto* slow = Engine::GameObject::Create("slow")->AddComponent<SlowMotionManager>();
  slow->StartMotion(0.1f, [&] { slow->StopMotion(0.3f); });
  // Three frames are 0.05 s, so the pause falls in the middle of slowing down.
  world.StepFrames(3);
  // The level controller pauses: timers held, time scale 0.
  TimerManager::SetPaused(true);
  Engine::Time::SetTimeScale(0.0f);
  // Enough for the 0.05 s left of slowing down and the 0.3 s of recovery, chained callback
  // included.
  world.Step(0.6f);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f) << "the easing must not wake a paused game";
  EXPECT_FLOAT_EQ(slow->TimeScale(), 1.0f);
  TimerManager::SetPaused(false);
  Engine::Time::SetTimeScale(slow->TimeScale());  // what resuming does
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST(HealthBarTest, ImagesUpToTheCountAndAProportionalFill) {
  ::Testing::TestWorld world;
  auto* inventories = Engine::GameObject::Create("inventories");
  auto* system = inventories->AddComponent<InventorySystem>();
  auto* health = inventories->AddComponent<HealthInventory>();
  system->SetItems({health});
  auto* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("bar");
  auto* fill = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("fill", go->GetTransform())
                   ->AddComponent<Engine::UI::Image>();
  std::vector<Engine::UI::Image*> items;
  for (int i = 0; i < 5; ++i)
    items.push_back(Engine::GameObject::CreateWith<Engine::UI::RectTransform>("item", go->GetTransform())
                        ->AddComponent<Engine::UI::Image>());
  auto* bar = go->AddComponent<HealthBar>();
  bar->SetParts(fill, items);
  EXPECT_EQ(bar->Count(), 0);
  // The bar follows the inventory by itself: three entries added there bring its count from 0 to
  // 3.
  health->Enqueue(std::vector<int>{1, 1, 1});
  EXPECT_EQ(bar->Count(), 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->GetGameObject()->ActiveSelf(), i < 3) << i;
  // Three of five fills half the bar, not 3 / 5 = 0.6. The value fits (3 - 1) / (5 - 1), which
  // also gives the full bar for five.
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
  bar->SetCount(5);
  for (auto* image : items) EXPECT_TRUE(image->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
}
