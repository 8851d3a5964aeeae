/*
 * Checks PoolManager and PooledItem together: filling from entries, handing out, taking back and
 * behaviour once items or the pool are destroyed. An item counts as idle while its object is
 * inactive under the pool; Get activates one, and Release switches it off and moves it back under
 * the pool. Crate counts the calls the pool makes on it, and the registered templates supply good
 * and unusable copies. MakePool does the setup in the order the pool needs, with entries in place
 * before it wakes.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/pool/PoolManager.h"
#include "framework/pool/PooledItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "support/TestWorld.h"

using namespace Korvo;

namespace {

class Crate : public PooledItem {
 public:
  int initializeCalls = 0;
  int releasedCalls = 0;
  PoolManager* initializedWith = nullptr;

  // Counts first and then chains, because PooledItem does its own work in the base version; the
  // same goes for OnReleased.
  void Initialize(PoolManager* manager) override {
    ++initializeCalls;
    initializedWith = manager;
    PooledItem::Initialize(manager);
  }
  void OnReleased(PoolManager* manager) override {
    ++releasedCalls;
    PooledItem::OnReleased(manager);
  }
};

// Derives from Crate so that the counters can be read through a Crate pointer for both kinds,
// while a typed Get can still tell a crate from a Barrel.
class Barrel : public Crate {};

// Counts runs of BuildCrate alone; barrels and plain objects do not add to it. SetUp resets it
// because it outlives a single test.
int g_builds = 0;

Engine::GameObject* BuildCrate() {
  ++g_builds;
  auto* go = Engine::GameObject::Create("Crate");
  go->AddComponent<Crate>();
  return go;
}
Engine::GameObject* BuildBarrel() {
  auto* go = Engine::GameObject::Create("Barrel");
  go->AddComponent<Barrel>();
  return go;
}
// Carries no pooled item component, so the pool has to reject copies of it.
Engine::GameObject* BuildPlainObject() { return Engine::GameObject::Create("Plain"); }

PooledItemData Entry(std::string id, int amount, std::string prefab, bool expand = false, bool disable = false) {
  PooledItemData d;
  d.id = std::move(id);
  d.amout = amount;
  d.prefab = Engine::Template{std::move(prefab)};
  d.expand = expand;
  d.disable = disable;
  return d;
}

class PoolManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_builds = 0;
    Engine::Templates::Register("PoolTestCrate", BuildCrate);
    Engine::Templates::Register("PoolTestBarrel", BuildBarrel);
    Engine::Templates::Register("PoolTestPlain", BuildPlainObject);
  }
  void TearDown() override {
    Engine::Templates::Unregister("PoolTestCrate");
    Engine::Templates::Unregister("PoolTestBarrel");
    Engine::Templates::Unregister("PoolTestPlain");
  }

  // A pool as a scene builder makes it: entries set while under construction, so it
  // initialises with them when it wakes.
  PoolManager* MakePool(std::vector<PooledItemData> items) {
    // Holds back waking until EndConstruction. Without it, AddComponent would wake the pool before
    // SetItems had run, and the pool would initialise with no entries.
    world.Runtime().BeginConstruction();
    auto* go = Engine::GameObject::Create("Pool");
    auto* pool = go->AddComponent<PoolManager>();
    pool->SetItems(std::move(items));
    world.Runtime().EndConstruction();
    return pool;
  }

  Testing::TestWorld world;
};

}  // namespace

TEST_F(PoolManagerTest, InitializationMakesIdleChildrenOfEachEnabledEntry) {
  PoolManager* pool = MakePool({Entry("crate", 3, "PoolTestCrate"), Entry("barrel", 2, "PoolTestBarrel"),
                                Entry("off", 2, "PoolTestCrate", false, true), Entry("none", 0, "PoolTestCrate"),
                                Entry("untemplated", 2, "")});
  EXPECT_TRUE(pool->IsInitialized());
  // Three builds come from "crate" alone: "off" uses the same template but is disabled, and "none"
  // asks for 0 items.
  EXPECT_EQ(g_builds, 3);
  auto crates = pool->PooledObjects("crate");
  ASSERT_EQ(crates.size(), 3u);
  for (IPooledItem* item : crates) {
    auto* crate = dynamic_cast<Crate*>(item);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(item->ID(), "crate");
    EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
    EXPECT_EQ(item->GetTransform()->Parent(), pool->GetTransform());
    EXPECT_EQ(crate->initializeCalls, 1);
    EXPECT_EQ(crate->initializedWith, pool);
  }
  EXPECT_EQ(pool->PooledObjects("barrel").size(), 2u);
  EXPECT_TRUE(pool->PooledObjects("off").empty());

  // A second Initialize (a manager calling it itself) makes nothing more.
  pool->Initialize();
  EXPECT_EQ(g_builds, 3);
  EXPECT_EQ(pool->PooledObjects("crate").size(), 3u);
}

// With three items prepared and all of them in use, the fourth Get gives null and the list stays
// at 3 if the entry is fixed; if it may expand, one more item is built and the list grows to 4.
TEST_F(PoolManagerTest, FourthGetWithoutReleaseDependsOnExpand) {
  struct Case {
    bool expand;
    bool fourthGiven;
    size_t listAfter;
  };
  for (Case c : {Case{false, false, 3}, Case{true, true, 4}}) {
    SCOPED_TRACE(c.expand ? "expand" : "fixed");
    PoolManager* pool = MakePool({Entry("crate", 3, "PoolTestCrate", c.expand)});
    std::set<IPooledItem*> handedOut;
    for (int i = 0; i < 3; ++i) {
      IPooledItem* item = pool->Get("crate");
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
      handedOut.insert(item);
    }
    EXPECT_EQ(handedOut.size(), 3u) << "each Get hands out a different idle item";
    IPooledItem* fourth = pool->Get("crate");
    EXPECT_EQ(fourth != nullptr, c.fourthGiven);
    if (fourth) {
      // The extra item must be new, not one that is already in use.
      EXPECT_EQ(handedOut.count(fourth), 0u);
      EXPECT_TRUE(fourth->GetGameObject()->ActiveSelf());
      EXPECT_EQ(fourth->ID(), "crate");
      // An item added later is set up like the prepared ones, with the same id and the pool as its
      // parent.
      EXPECT_EQ(fourth->GetTransform()->Parent(), pool->GetTransform());
    }
    EXPECT_EQ(pool->PooledObjects("crate").size(), c.listAfter);
    // Both cases share one world, so the first pool is removed before the next is made.
    Engine::Object::Destroy(pool->GetGameObject());
    world.StepFrames(1);
  }
}

TEST_F(PoolManagerTest, ReleasedItemsComeBackInListOrder) {
  PoolManager* pool = MakePool({Entry("crate", 3, "PoolTestCrate")});
  auto all = pool->PooledObjects("crate");
  IPooledItem* a = pool->Get("crate");
  IPooledItem* b = pool->Get("crate");
  EXPECT_EQ(a, all[0]);
  EXPECT_EQ(b, all[1]);

  // In use, the item may live anywhere in the scene.
  auto* road = Engine::GameObject::Create("Road");
  a->GetTransform()->SetParent(road->GetTransform());
  EXPECT_TRUE(pool->Release(a));
  EXPECT_EQ(a->GetTransform()->Parent(), pool->GetTransform());
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
  EXPECT_EQ(dynamic_cast<Crate*>(a)->releasedCalls, 1);

  // Now all[0] and all[2] are idle and all[1] is in use. The search starts at the front, so a
  // comes back before all[2], which has not been handed out yet.
  EXPECT_EQ(pool->Get("crate"), a) << "the first idle item in list order";
  EXPECT_EQ(pool->Get("crate"), all[2]);
  EXPECT_EQ(pool->PooledObjects("crate").size(), 3u);
}

// Release answers false and leaves the item untouched, in use and under its own pool. A matching
// id is not enough: the item itself must be in this pool's list.
TEST_F(PoolManagerTest, ReleaseIgnoresItemsThePoolDoesNotHold) {
  PoolManager* pool = MakePool({Entry("crate", 1, "PoolTestCrate")});
  PoolManager* other = MakePool({Entry("crate", 1, "PoolTestCrate"), Entry("barrel", 1, "PoolTestBarrel")});
  IPooledItem* foreign = other->Get("crate");
  IPooledItem* barrel = other->Get("barrel");

  EXPECT_FALSE(pool->Release(foreign));  // same id, other pool
  EXPECT_FALSE(pool->Release(barrel));   // id this pool has no list for
  EXPECT_FALSE(pool->Release(nullptr));
  EXPECT_TRUE(foreign->GetGameObject()->ActiveSelf());
  EXPECT_EQ(foreign->GetTransform()->Parent(), other->GetTransform());
}

TEST_F(PoolManagerTest, AllReleaseTakesBackEveryItemInUse) {
  PoolManager* pool = MakePool({Entry("crate", 2, "PoolTestCrate"), Entry("barrel", 2, "PoolTestBarrel")});
  auto* road = Engine::GameObject::Create("Road");
  // Two crates and one barrel go out and are moved under road, which leaves the second barrel
  // idle.
  for (const char* id : {"crate", "crate", "barrel"}) pool->Get(id)->GetTransform()->SetParent(road->GetTransform());
  pool->AllRelease();
  EXPECT_EQ(road->GetTransform()->ChildCount(), 0);
  for (const char* id : {"crate", "barrel"})
    for (IPooledItem* item : pool->PooledObjects(id)) {
      EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
      EXPECT_EQ(item->GetTransform()->Parent(), pool->GetTransform());
    }
  // Only items that were in use were released.
  int released = 0;
  for (const char* id : {"crate", "barrel"})
    for (IPooledItem* item : pool->PooledObjects(id)) released += dynamic_cast<Crate*>(item)->releasedCalls;
  EXPECT_EQ(released, 3);
}

// An id without a list throws from Get, which separates a wrong id from a known id that has run
// out of items and gives null.
TEST_F(PoolManagerTest, GetOfAnIdWithoutAListIsAProgrammingError) {
  PoolManager* pool = MakePool({Entry("crate", 1, "PoolTestCrate"), Entry("off", 1, "PoolTestCrate", true, true)});
  try {
    pool->Get("missing");
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    // The message must quote the id, so a wrong entry can be found from the error text.
    EXPECT_NE(std::string(e.what()).find("\"missing\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(pool->Get("off"), std::logic_error) << "a disabled entry has no list, even if it may expand";
  EXPECT_EQ(pool->Expand("missing"), nullptr) << "Expand itself only answers none";
}

TEST_F(PoolManagerTest, TypedGetAnswersNoneForAnotherType) {
  PoolManager* pool = MakePool({Entry("crate", 1, "PoolTestCrate"), Entry("barrel", 1, "PoolTestBarrel")});
  EXPECT_NE(pool->Get<Barrel>("barrel"), nullptr);
  // The cast fails only after the crate has been taken out, so a Get with the wrong type still
  // uses up an item. The next line shows this: the crate stays in use and nothing is left to hand
  // out.
  EXPECT_EQ(pool->Get<Barrel>("crate"), nullptr);
  EXPECT_EQ(pool->Get<Crate>("crate"), nullptr) << "the only crate is in use now";
}

TEST_F(PoolManagerTest, PooledItemDestructReturnsItToItsPoolAndTellsListeners) {
  PoolManager* pool = MakePool({Entry("crate", 1, "PoolTestCrate")});
  auto* crate = pool->Get<Crate>("crate");
  ASSERT_NE(crate, nullptr);
  auto* road = Engine::GameObject::Create("Road");
  crate->GetTransform()->SetParent(road->GetTransform());
  std::vector<BaseBehaviour*> destructed;
  crate->Destructed.Add([&](BaseBehaviour* sender) { destructed.push_back(sender); });

  crate->Destruct();
  // A step lets a pending destruction take effect, so the check below would notice if Destruct had
  // destroyed the item.
  world.StepFrames(1);

  Engine::Ref<Crate> ref(crate);
  ASSERT_TRUE(ref) << "pooled items are never destroyed by Destruct";
  EXPECT_FALSE(crate->GetGameObject()->ActiveSelf());
  EXPECT_EQ(crate->GetTransform()->Parent(), pool->GetTransform());
  EXPECT_EQ(destructed, (std::vector<BaseBehaviour*>{crate}));
  // Getting the same crate again proves that it went back as idle and not merely inactive.
  EXPECT_EQ(pool->Get<Crate>("crate"), crate);
}

TEST_F(PoolManagerTest, ItemsOutlivingTheirPoolAreDestroyedByDestruct) {
  PoolManager* pool = MakePool({Entry("crate", 1, "PoolTestCrate")});
  auto* crate = pool->Get<Crate>("crate");
  // Moves the crate out of the pool's hierarchy, so that destroying the pool object leaves it
  // alive.
  crate->GetTransform()->SetParent(nullptr);
  Engine::Object::Destroy(pool->GetGameObject());
  world.StepFrames(1);
  Engine::Ref<Crate> ref(crate);
  ASSERT_TRUE(ref);
  // With its pool gone there is nowhere to return to, so Destruct now destroys the object as it
  // does for an ordinary behaviour.
  crate->Destruct();
  world.StepFrames(1);
  EXPECT_FALSE(ref);
}

// Both entries may expand, so Get tries to build a copy again and still gives null. It does not
// throw, so even an entry that produced no items has a list.
TEST_F(PoolManagerTest, BrokenEntriesYieldNoItemsInsteadOfCrashing) {
  PoolManager* pool = MakePool({Entry("ghost", 2, "PoolTestNoSuchTemplate", true), Entry("plain", 2, "PoolTestPlain", true)});
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "PoolTestNoSuchTemplate"));
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "has no pooled item component"));
  EXPECT_EQ(pool->Get("ghost"), nullptr);
  EXPECT_EQ(pool->Get("plain"), nullptr);
  // Rejected copies may stay until the end of the frame, so children are counted after a step.
  world.StepFrames(1);
  EXPECT_EQ(pool->GetTransform()->ChildCount(), 0) << "copies without a pooled item are not left behind";
}

TEST_F(PoolManagerTest, ItemsDestroyedBehindThePoolsBackAreNotHandedOut) {
  PoolManager* pool = MakePool({Entry("crate", 2, "PoolTestCrate")});
  auto items = pool->PooledObjects("crate");
  // After the next step items[0] is a stale pointer and must not be used; only items[1] is read
  // below.
  Engine::Object::Destroy(items[0]->GetGameObject());
  world.StepFrames(1);
  EXPECT_EQ(pool->Get("crate"), items[1]);
  // The destroyed crate is not replaced: the entry is fixed, so one item is all that remains of
  // two.
  EXPECT_EQ(pool->Get("crate"), nullptr);
}

TEST_F(PoolManagerTest, APoolCreatedOutsideConstructionCanDeferInitialization) {
  auto* go = Engine::GameObject::Create("Pool");
  // An inactive object does not wake its components, which leaves time to set the switch and the
  // entries before SetActive(true) runs Awake.
  go->SetActive(false);
  auto* pool = go->AddComponent<PoolManager>();
  pool->SetInitOnAwake(false);
  pool->SetItems({Entry("crate", 2, "PoolTestCrate")});
  go->SetActive(true);
  EXPECT_FALSE(pool->IsInitialized());
  // Until Initialize has run there are no lists, so even a configured id is treated as unknown.
  EXPECT_THROW(pool->Get("crate"), std::logic_error);
  pool->Initialize();
  EXPECT_NE(pool->Get("crate"), nullptr);
}
