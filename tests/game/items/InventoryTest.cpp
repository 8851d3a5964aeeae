/*
 * Checks the queue-like inventories and the notices they send to their observers. Recorders turn
 * each notice into a line of text in a log that several of them may share, so one comparison
 * covers the content, the number and the order of calls. Attaching sends a notice of its own,
 * which is why many tests clear the log between attaching and the step they examine. The last test
 * covers the system that finds inventories by class and clears them together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/CoinInventory.h"
#include "game/items/HealthInventory.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

// Writes every notification as one line: "update 3 [2]", "attach 1 [1]", "detach".
template <class T>
struct Recorder : IInventoryNotify<T> {
  // Borrowed from the test, which must keep the vector alive as long as the recorder can be
  // notified.
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void OnUpdatedInventory(int count, const std::vector<T>& datas) override {
    // The first number is what the inventory holds after the change, the bracketed one how many
    // records came with the notice.
    log->push_back(name + " update " + std::to_string(count) + " [" + std::to_string(datas.size()) + "]");
  }
  void OnAttachedInventory(int count, const std::vector<T>& datas) override {
    log->push_back(name + " attach " + std::to_string(count) + " [" + std::to_string(datas.size()) + "]");
  }
  void OnDetachedInventory() override { log->push_back(name + " detach"); }
};

// An observer that is itself a scene component.
class CoinWatcher : public Korvo::BaseBehaviour, public IInventoryNotify<CoinData> {
 public:
  // Counts updates alone, so the notice sent on attaching leaves it at 0.
  int updates = 0;
  void OnUpdatedInventory(int, const std::vector<CoinData>&) override { ++updates; }
  void OnAttachedInventory(int, const std::vector<CoinData>&) override {}
  void OnDetachedInventory() override {}
};

// Each call puts the inventory on a new object in the current world, so a TestWorld must exist
// first. The caller gets a pointer it does not own.
template <class TInventory>
TInventory* MakeInventory() {
  return Engine::GameObject::Create("inventory")->AddComponent<TInventory>();
}

}  // namespace

TEST(Inventory, EveryChangeIsOneUpdatePerObserverWithTheCountAfterIt) {
  ::Testing::TestWorld world;
  auto* stones = MakeInventory<StoneInventory>();
  std::vector<std::string> log;
  Recorder<StoneData> a(&log, "a"), b(&log, "b");
  stones->Attach(&a);
  stones->Attach(&b);
  log.clear();

  stones->Enqueue(StoneData{});
  // A batch of five is one change and gives one update per observer, not five.
  stones->Enqueue(std::vector<StoneData>(5));
  stones->Enqueue(std::vector<StoneData>{});  // an empty batch still reports, count unchanged
  EXPECT_EQ(stones->Dequeue(), StoneData{});
  auto all = stones->DequeueAll();
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 5u);

  // The count runs 1, 6, 6, 5, 0. The brackets hold the records just added, so both removals show
  // 0 there.
  EXPECT_EQ(log, (std::vector<std::string>{"a update 1 [1]", "b update 1 [1]", "a update 6 [5]", "b update 6 [5]",
                                           "a update 6 [0]", "b update 6 [0]", "a update 5 [0]", "b update 5 [0]",
                                           "a update 0 [0]", "b update 0 [0]"}));
  EXPECT_EQ(stones->Count(), 0);
}

TEST(Inventory, EmptyInventoryGivesDefaultRecordsAndTellsNobody) {
  ::Testing::TestWorld world;
  auto* coins = MakeInventory<CoinInventory>();
  std::vector<std::string> log;
  Recorder<CoinData> r(&log, "r");
  coins->Attach(&r);
  log.clear();

  // Taking or peeking at nothing yields a default record with amount 0, while DequeueAll yields an
  // empty optional. Neither counts as a change, so the log stays empty.
  EXPECT_EQ(coins->Dequeue().amount, 0);
  EXPECT_FALSE(coins->DequeueAll().has_value());
  EXPECT_EQ(coins->Peek().amount, 0);
  EXPECT_TRUE(log.empty());

  coins->Enqueue(CoinData(7));
  coins->Enqueue(CoinData(3));
  EXPECT_EQ(coins->Peek().amount, 7) << "first in, first out";
  EXPECT_EQ(coins->Dequeue().amount, 7);
  EXPECT_EQ(coins->Dequeue().amount, 3);
}

TEST(Inventory, AttachAndDetachRules) {
  ::Testing::TestWorld world;
  auto* health = MakeInventory<HealthInventory>();
  // Filled before anyone attaches, so the attach notice has contents to report: two records, count
  // 2.
  health->Enqueue(std::vector<int>{4, 5});
  std::vector<std::string> log;
  Recorder<int> r(&log, "r"), stranger(&log, "stranger");

  health->Attach(&r);
  health->Attach(&r);  // kept once, told twice
  health->Detach(&stranger);  // never attached, still told
  health->Enqueue(6);
  health->Detach(&r);
  health->Enqueue(7);

  // The single "r update 3 [1]" proves that the double attach left one entry. Nothing follows for
  // the 7, as r had detached by then.
  EXPECT_EQ(log, (std::vector<std::string>{"r attach 2 [2]", "r attach 2 [2]", "stranger detach", "r update 3 [1]",
                                           "r detach"}));
}

TEST(Inventory, ClearSendsOneEmptyUpdateThenForgetsObserversSilently) {
  ::Testing::TestWorld world;
  auto* stones = MakeInventory<StoneInventory>();
  stones->Enqueue(std::vector<StoneData>(3));
  std::vector<std::string> log;
  Recorder<StoneData> r(&log, "r");
  stones->Attach(&r);
  log.clear();

  stones->Clear();
  // Puts one stone into the cleared inventory. The observer was forgotten by Clear, so no line is
  // logged for it.
  stones->Enqueue(StoneData{});
  EXPECT_EQ(log, (std::vector<std::string>{"r update 0 [0]"})) << "no detach, and nothing after the clear";
  EXPECT_FALSE(stones->IsAttached(&r));

  log.clear();
  // Removes that stone, so the second Clear finds an empty inventory even though an observer is
  // attached again.
  stones->DequeueAll();
  stones->Attach(&r);
  log.clear();
  stones->Clear();  // nothing held: no update at all
  EXPECT_TRUE(log.empty());
}

TEST(Inventory, DestroyedComponentObserverIsSkippedAndDestructIsSilent) {
  ::Testing::TestWorld world;
  auto* coins = MakeInventory<CoinInventory>();
  auto* watcher = Engine::GameObject::Create("watcher")->AddComponent<CoinWatcher>();
  std::vector<std::string> log;
  Recorder<CoinData> r(&log, "r");
  coins->Attach(watcher);
  coins->Attach(&r);
  coins->Enqueue(CoinData(1));
  EXPECT_EQ(watcher->updates, 1);

  Engine::Object::Destroy(watcher->GetGameObject());
  // Destruction is finished by the frame step, after which `watcher` must not be read; what is
  // left to check is the log of the other observer.
  world.StepFrames(1);
  log.clear();
  coins->Enqueue(CoinData(2));  // must not touch the destroyed watcher
  EXPECT_EQ(log, (std::vector<std::string>{"r update 2 [1]"}));

  log.clear();
  coins->Destruct();
  EXPECT_TRUE(log.empty());
  // Checked before the next frame, while the component can still be read; one frame later it can
  // no longer be found.
  EXPECT_EQ(coins->Count(), 0);
  world.StepFrames(1);
  EXPECT_EQ(Engine::FindObjectOfType<CoinInventory>(), nullptr);
}

TEST(Inventory, ObserverDetachingItselfDuringAnUpdateDoesNotDisturbThePass) {
  ::Testing::TestWorld world;
  auto* stones = MakeInventory<StoneInventory>();
  std::vector<std::string> log;
  // Detaches itself from inside its own update, which changes the observer list while the
  // inventory is still notifying. A pass that walked the live list by position would skip the
  // observer behind it.
  struct Leaver : Recorder<StoneData> {
    StoneInventory* inv;
    Leaver(std::vector<std::string>* l, StoneInventory* i) : Recorder(l, "leaver"), inv(i) {}
    void OnUpdatedInventory(int count, const std::vector<StoneData>& d) override {
      Recorder::OnUpdatedInventory(count, d);
      inv->Detach(this);
    }
  } leaver(&log, stones);
  Recorder<StoneData> after(&log, "after");
  stones->Attach(&leaver);
  stones->Attach(&after);
  log.clear();

  stones->Enqueue(StoneData{});
  stones->Enqueue(StoneData{});
  // The detach notice arrives in the middle of the first pass, and "after" still gets its update
  // in that pass. The second stone reaches "after" alone.
  EXPECT_EQ(log, (std::vector<std::string>{"leaver update 1 [1]", "leaver detach", "after update 1 [1]",
                                           "after update 2 [1]"}));
}

TEST(InventorySystem, RegistersByExactClassAndClearsInListOrder) {
  ::Testing::TestWorld world;
  world.Runtime().BeginConstruction();
  auto* go = Engine::GameObject::Create("Inventories");
  auto* system = go->AddComponent<InventorySystem>();
  auto* stones = go->AddComponent<StoneInventory>();
  auto* coins = go->AddComponent<CoinInventory>();
  auto* health = go->AddComponent<HealthInventory>();
  // A second inventory of a class already in the list. It gets no slot, and the error names its
  // object, hence the distinct name "extra".
  auto* secondStones = Engine::GameObject::Create("extra")->AddComponent<StoneInventory>();
  system->SetItems({stones, coins, health, secondStones});
  world.Runtime().EndConstruction();

  EXPECT_EQ(InventorySystem::Instance(), system);
  EXPECT_EQ(system->Get<StoneInventory>(), stones) << "the first of a class keeps the slot";
  EXPECT_EQ(system->Get<CoinInventory>(), coins);
  EXPECT_EQ(system->Get<HealthInventory>(), health);
  // Lookup does not climb the class hierarchy: asking for the base Inventory<StoneData> does not
  // find the StoneInventory.
  EXPECT_EQ(system->Get<Inventory<StoneData>>(), nullptr) << "registered under the exact class only";
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "'extra'"));

  std::vector<std::string> log;
  Recorder<StoneData> s(&log, "stones");
  Recorder<CoinData> c(&log, "coins");
  // Both need content before the clear, since clearing an empty inventory sends no update and the
  // order could not be seen.
  stones->Enqueue(StoneData{});
  coins->Enqueue(CoinData(5));
  stones->Attach(&s);
  coins->Attach(&c);
  log.clear();
  system->Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"stones update 0 [0]", "coins update 0 [0]"}));
}
