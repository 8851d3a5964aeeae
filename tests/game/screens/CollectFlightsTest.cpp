/*
 * Checks how a collected amount turns into flying icons and how a counter reacts to its number
 * moving. Split divides an amount into shares, Collect launches one icon for each share and
 * reports its creation and its landing through callbacks, and UICollector shakes its pill while
 * the value changes. The tests advance a simulated world by frames or seconds, so each check
 * applies to a chosen moment of the animation.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/ui/accessory/CounterText.h"
#include "game/screens/collect/CollectFlights.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

TEST(CollectManager, SplitsAnAmountIntoTenIconsAtMost) {
  struct Case {
    int32_t count;
    CollectManager::CollectedData expected;
  };
  // Each expected triple reads as share, icons, last share. For 25 the share is 25 / 10 = 2, nine
  // icons carry 18 and the last takes the remaining 7. For 11 it is nine times 1 and then 2.
  // Amounts up to ten give one icon per unit, and 0 gives no icons at all.
  const Case cases[] = {
      {7, {1, 7, 1}}, {10, {1, 10, 1}}, {11, {1, 10, 2}}, {25, {2, 10, 7}}, {1000, {100, 10, 100}}, {0, {1, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(CollectManager::Split(1, c.count), c.expected) << c.count;
}

// Runs streams on itself, like the popups that pay out.
class Host : public Korvo::BaseBehaviour {};

TEST(CollectManager, AStreamOf25StonesArrivesAsTenIconsThatAddUpTo25) {
  ::Testing::TestWorld world;
  Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas");
  auto* host = canvas->AddComponent<Host>();
  world.StepFrames(1);
  CollectManager manager;
  std::vector<int32_t> arrivals;
  int created = 0;
  auto make = [canvas]() -> CollectedBehaviour* {
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Stone", canvas->GetTransform());
    return go->AddComponent<StoneCollectedBehaviour>();
  };
  const Engine::Vector3 end{300, 900, 0};
  std::vector<Engine::Vector3> landed;
  host->StartCoroutine(manager.Collect(
      make, {100, 100, 0}, end, 25,
      [&](CollectedBehaviour* icon) {
        arrivals.push_back(icon->Amount());
        landed.push_back(icon->GetTransform()->Position());
      },
      [&](CollectedBehaviour*) { ++created; }));
  world.Step(0.5f);
  // With 0.02 s between launches the tenth icon starts 0.18 s after the first, well inside the
  // half second stepped here.
  EXPECT_EQ(created, 10) << "all ten launched 0.02 s apart";
  EXPECT_TRUE(arrivals.empty()) << "they pop up and drift before they fly";
  world.Step(1.5f);
  ASSERT_EQ(arrivals.size(), 10u);
  int32_t total = 0;
  for (int32_t a : arrivals) total += a;
  EXPECT_EQ(total, 25);
  // The icon with the remainder lands last: 9 x 2 + 7 = 25.
  EXPECT_EQ(arrivals.back(), 7);
  for (const Engine::Vector3& p : landed) EXPECT_LT((p - end).Magnitude(), 0.5f) << "each icon lands on the counter";
  world.StepFrames(1);
  EXPECT_TRUE(Engine::FindObjectsOfType<StoneCollectedBehaviour>().empty()) << "the icons are gone once landed";
}

TEST(UICollector, ShakesWhileItsNumberMovesAndOnlyOnceAtATime) {
  ::Testing::TestWorld world;
  Engine::GameObject* pill = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Pill");
  Engine::GameObject* amount = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Amount", pill->GetTransform());
  amount->AddComponent<Engine::UI::Text>();
  auto* text = amount->AddComponent<Korvo::UI::Accessory::CounterText>();
  auto* collector = pill->AddComponent<UICollector>();
  collector->SetText(text);
  world.StepFrames(1);
  collector->SetValue(50);
  world.StepFrames(2);
  EXPECT_TRUE(collector->IsShaking());
  // The second change comes while the first shake still runs. Once everything settles the scale
  // must be exactly 1 again, so overlapping changes may not leave the pill stretched.
  collector->SetValue(80);
  world.StepFrames(1);
  EXPECT_TRUE(collector->IsShaking());
  world.Step(1.0f);
  EXPECT_FALSE(collector->IsShaking());
  EXPECT_EQ(text->DisplayedValue(), 80);
  const Engine::Vector3 scale = pill->GetTransform()->LocalScale();
  EXPECT_FLOAT_EQ(scale.x, 1.0f);
  EXPECT_FLOAT_EQ(scale.y, 1.0f);
}

}  // namespace
