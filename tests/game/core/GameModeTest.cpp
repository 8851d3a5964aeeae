/*
 * Runs a game mode through an attempt, from placing the level to completion, failure, replacement
 * or clearing, with fakes in place of the scene's managers. The fakes write their calls to one
 * shared list, Calls(), while FullScene collects the mode's own events as text, so a test can
 * compare both the content and the order. Tests that need a ready level build a TestWorld, then a
 * FullScene, and step frames until Initialized before they call Play or raise the truck's events.
 * Timings are checked as frame counts or game-time spans, with a few frames of slack. The tests at
 * the factory, the tutorial hints and a destroyed road work on modes made without FullScene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LifecycleFakes.h"
#include "game/shared/GameConfiguration.h"
#include "game/core/GameModeFactory.h"
#include "game/core/TutorialGameMode.h"
#include "game/data/PlayerData.h"
#include "game/shared/MessageAggregator.h"
#include "game/world/Gesture.h"
#include "game/truck/InputManager.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/Track.h"
#include "platform/render/Camera.h"
#include "platform/spline/Spline.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace LifecycleTesting;
using Korvo::Blockhaul::PlayerData;

namespace {

// Steps before it tests, so a condition that already holds still costs one frame and returns 1,
// never 0. A timeout returns -1, which is why callers assert a result greater than 0. The default
// limit of 900 frames is 15 s at 60 frames a second.
int FramesUntil(::Testing::TestWorld& world, const std::function<bool()>& done, int limit = 900) {
  for (int frames = 1; frames <= limit; ++frames) {
    world.StepFrames(1);
    if (done()) return frames;
  }
  return -1;
}

// Every manager of the scene as a fake, the truck factory with a stone counter, and the
// level in play chosen before the controller starts.
struct FullScene {
  FakeObstacles* obstacles = nullptr;
  FakeGates* gates = nullptr;
  FakeStones* stoneManager = nullptr;
  FakePickups *coinManager = nullptr, *goldManager = nullptr, *keyManager = nullptr;
  FakeEnvironment* environment = nullptr;
  FakeBuildings* buildings = nullptr;
  FakeVehicleFactory* factory = nullptr;
  // The truck factory is handed a pointer to this recorder, and the callbacks below capture this,
  // so a FullScene has to stay at the address where it was built.
  InventoryRecorder<StoneData> counter;
  std::unique_ptr<LifecycleScene> scene;
  std::vector<std::string> modeEvents;

  explicit FullScene(int level) {
    // The data directory is set before the level is loaded, so that the level comes from the test
    // fixtures.
    Engine::Resources::SetDataDirectory(FixturesDir());
    // For level 1 nothing is loaded here, and PlayerData is left as the fresh world has it.
    if (level != 1) PlayerData::LoadLevel(level);
    scene = std::make_unique<LifecycleScene>([this](GameManager::SceneReferences& refs) {
      obstacles = Make<FakeObstacles>("Obstacles");
      gates = Make<FakeGates>("Gates");
      stoneManager = Make<FakeStones>("Stones");
      coinManager = Pickups("coins");
      goldManager = Pickups("golds");
      keyManager = Pickups("keys");
      environment = Make<FakeEnvironment>("Environment");
      buildings = Make<FakeBuildings>("Buildings");
      factory = Make<FakeVehicleFactory>("VehicleFactory");
      factory->counter = &counter;
      refs.obstacleManager = obstacles;
      refs.gateManager = gates;
      refs.stonePickupManager = stoneManager;
      refs.coinPickupManager = coinManager;
      refs.goldPickupManager = goldManager;
      refs.keyPickupManager = keyManager;
      refs.environmentManager = environment;
      refs.buildingsManager = buildings;
    });
    // The hook catches modes created from now on, such as the one Prepare makes for a new attempt.
    // A mode already made while the scene was being constructed has passed the hook by, so the
    // next line watches it directly. Without both, events of one of them would be missing from
    // modeEvents.
    scene->game->onCreated = [this](ScriptedGameMode& m) { Watch(m); };
    if (GameMode* m = scene->game->CurrentGameMode()) Watch(*m);
  }
  ScriptedGameMode* Mode() const { return scene->game->Mode(); }
  // Gives the truck made last, read from the factory's list and not from the mode. The list keeps
  // its earlier entries after a rebuild, so this can still return a truck the mode has already
  // removed; use the mode's GetVehicle to learn whether there is one now.
  FakeVehicle* Vehicle() const { return factory->made.empty() ? nullptr : factory->made.back(); }
  // Compares whole strings, so the flag belongs to the name: "Completing true" is found,
  // "Completing" alone is not. The list also runs on across attempts, so an event of an earlier
  // mode still counts as seen.
  bool Saw(const std::string& e) const { return std::find(modeEvents.begin(), modeEvents.end(), e) != modeEvents.end(); }

 private:
  template <class T>
  static T* Make(const char* name) {
    return Engine::GameObject::Create(name)->AddComponent<T>();
  }
  static FakePickups* Pickups(const char* kind) {
    auto* p = Make<FakePickups>(kind);
    p->kind = kind;
    return p;
  }
  void Watch(GameMode& m) {
    m.Initializing.Add([this] { modeEvents.push_back("Initializing"); });
    m.Initialized.Add([this] { modeEvents.push_back("Initialized"); });
    m.Began.Add([this] { modeEvents.push_back("Began"); });
    m.Ended.Add([this] { modeEvents.push_back("Ended"); });
    // Keeps the first three characters of the number: 0.0 becomes "0.000000" and then "0.0". This
    // reads well only for values with one digit before the point.
    m.DamageTaken.Add([this](float h) { modeEvents.push_back("DamageTaken " + std::to_string(h).substr(0, 3)); });
    m.Completing.Add([this](GameCompletingEventArgs& a) {
      modeEvents.push_back(std::string("Completing ") + (a.Succeed ? "true" : "false"));
    });
    m.Completed.Add([this](GameCompletedEventArgs& a) {
      modeEvents.push_back(std::string("Completed ") + (a.Succeed ? "true" : "false"));
    });
    m.InteractableChanged.Add([this](bool v) { modeEvents.push_back(std::string("Interactable ") + (v ? "true" : "false")); });
  }
};

// Leaves the level ready but not begun: the truck exists and carries its starting stones, and the
// test itself has to call Play.
void RunToInitialized(::Testing::TestWorld& world, FullScene& s) {
  ASSERT_GT(FramesUntil(world, [&] { return s.Saw("Initialized"); }), 0);
}

}  // namespace

// Compares the full call list, so an additional call fails the test just as a missing or misplaced
// one does.
TEST(GameMode, InitializePlacesTheLevelThenTheTruckWithItsStonesThenReports) {
  ::Testing::TestWorld world;
  FullScene s(2);
  ASSERT_GT(FramesUntil(world, [&] { return s.Saw("Initializing"); }), 0);

  // The road and the obstacles receive the same seed, and the truck is created only after the
  // managers have placed the level. Its stones come last because they need a truck to be added to.
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "booster Destruct", "track Create 2 seed 77", "obstacles Initialize 3 seed 77", "gates Initialize", "stones Initialize",
                         "coins Initialize 1", "golds Initialize 1", "keys Initialize 1", "environment Initialize",
                         "buildings Initialize", "factory Create", "vehicle AddItem 0.5", "vehicle AddItem 0.5",
                         "vehicle AddItem 0.5"}));
  EXPECT_EQ(s.gates->owner, s.Mode());
  FakeVehicle* truck = s.Vehicle();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->GetTransform()->Parent(), s.Mode()->GetTransform()) << "the truck is the game mode's child";
  EXPECT_FLOAT_EQ(truck->absolutePosition, 10.0f);
  ASSERT_EQ(truck->items.size(), 3u);
  for (IStonePickup* stone : truck->items) EXPECT_FALSE(static_cast<FakeStone*>(stone)->enabled);
  // Each stone appears half a unit above the cell of the top stone at that moment.
  ASSERT_EQ(s.stoneManager->madeAt.size(), 3u);
  // The top cell is at 1.0 when the first stone is made and at 1.5 when the third is, which with
  // the half unit gives 1.5 and 2.0. A stack that did not grow between the stones would give 1.5
  // for both.
  EXPECT_FLOAT_EQ(s.stoneManager->madeAt[0].y, 1.5f);
  EXPECT_FLOAT_EQ(s.stoneManager->madeAt[2].y, 2.0f);
  // The recorder is attached while the inventory is still empty, hence "attach 0", and then hears
  // of the three stones in a single update, not in three.
  EXPECT_EQ(s.counter.lines, (std::vector<std::string>{"attach 0", "update 3 [3]"})) << "one batch of three";

  // Initialized follows Initializing by about 2 s, which is 120 frames at 60 a second, with one
  // frame of slack on either side.
  int toInitialized = FramesUntil(world, [&] { return s.Saw("Initialized"); });
  EXPECT_GE(toInitialized, 119);
  EXPECT_LE(toInitialized, 121);
}

TEST(GameMode, NoStartingStonesStillSendsOneEmptyUpdate) {
  ::Testing::TestWorld world;
  // Has to come before the scene is built, because the mode reads the number of starting stones
  // while initializing. With the fixtures' configuration this same level starts with three.
  GameConfiguration::SetInstance(GameConfigurationData{});  // the code defaults: no starting stones
  FullScene s(3);
  ASSERT_EQ(PlayerData::GameData().GetNumberOfStones(), 0);
  RunToInitialized(world, s);
  // The empty update matters to a counter that must be told its starting value even when no stone
  // is added.
  EXPECT_EQ(s.counter.lines, (std::vector<std::string>{"attach 0", "update 0 [0]"}));
  EXPECT_TRUE(s.Vehicle()->items.empty());
}

TEST(GameMode, InitializeEmptiesTheStoneInventoryAndDropsItsObservers) {
  ::Testing::TestWorld world;
  FullScene s(3);
  InventoryRecorder<StoneData> oldCounter;
  // Four stones left over from before. If initializing did not empty the inventory, the final
  // count would be 4 + 3 = 7 and not 3.
  s.scene->stones->Enqueue(std::vector<StoneData>(4));
  s.scene->stones->Attach(&oldCounter);
  // Attaching reports the current count at once, so that line is removed to leave only what
  // initializing sends.
  oldCounter.lines.clear();
  RunToInitialized(world, s);
  // The old observer hears of the emptying but not of the three starting stones added afterwards,
  // which shows that it is dropped between the two steps.
  EXPECT_EQ(oldCounter.lines, (std::vector<std::string>{"update 0 [0]"})) << "told once, then dropped";
  EXPECT_EQ(s.scene->stones->Count(), 3);
}

TEST(GameMode, EndRemovesTheTruckAndClearsEveryManagerInOrderAndIsSafeTwice) {
  ::Testing::TestWorld world;
  FullScene s(2);
  RunToInitialized(world, s);
  FakeVehicle* truck = s.Vehicle();
  Calls().clear();

  s.Mode()->End();
  // The clearing order is not the placing order: the environment is cleared before the stones and
  // pickups, though it was initialized after them.
  const std::vector<std::string> clears = {"obstacles Clear", "gates Clear",  "environment Clear", "stones Clear",
                                           "coins Clear",     "golds Clear",  "keys Clear",        "buildings Clear"};
  // The truck is destructed before any manager is cleared.
  std::vector<std::string> first{"mode End", "vehicle Destruct"};
  first.insert(first.end(), clears.begin(), clears.end());
  EXPECT_EQ(Calls(), first);
  EXPECT_EQ(s.Mode()->GetVehicle(), nullptr);
  // With the handlers gone, an event raised late by the old truck can no longer reach the mode.
  EXPECT_TRUE(truck->dead.Empty() && truck->finished.Empty() && truck->damageTaken.Empty()) << "handlers unhooked";

  Calls().clear();
  s.Mode()->End();
  // The second End finds no truck, so "vehicle Destruct" is absent, but the managers are cleared
  // again. They must therefore accept Clear when they are already empty.
  std::vector<std::string> second{"mode End"};
  second.insert(second.end(), clears.begin(), clears.end());
  EXPECT_EQ(Calls(), second);
  EXPECT_EQ(std::count(s.modeEvents.begin(), s.modeEvents.end(), "Ended"), 2);

  // A game mode that was never given anything ends quietly as well.
  auto* bare = Engine::GameObject::Create("bare")->AddComponent<ScriptedGameMode>();
  Calls().clear();
  // Destruct goes through End, as the logged line shows. No manager or truck was ever set on this
  // mode, so End has to skip the null ones.
  bare->Destruct();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"mode End"}));
}

TEST(GameMode, BeginRunsTheTruckAndPauseHoldsIt) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  Calls().clear();
  EXPECT_TRUE(s.scene->game->Play());
  EXPECT_TRUE(s.Saw("Began"));
  EXPECT_TRUE(s.Mode()->IsStarted());
  ASSERT_TRUE(s.scene->game->Pause());
  s.scene->game->Resume();
  // Pausing and resuming each set the truck's unscaled flag first and its pause second, and the
  // mode's own handler is called ahead of both. The booster is initialized before the mode begins,
  // and only then does the truck run.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"booster Initialize", "mode Begin", "vehicle Run 2.0", "mode Pause true",
                                               "vehicle Unscaled false", "vehicle Pause true", "mode Pause false",
                                               "vehicle Unscaled true", "vehicle Pause false"}));
}

TEST(GameMode, HitsRaiseDamageTakenAndStartOneSlowMotionAtATime) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  FakeVehicle* truck = s.Vehicle();
  Calls().clear();

  // The hits below pass null arguments, so the 0.0 in the events can only come from the truck's
  // own health.
  truck->health = 0.0f;
  truck->damageTaken.Invoke(nullptr, nullptr);
  truck->damageTaken.Invoke(nullptr, nullptr);  // while slow: no second slow motion
  EXPECT_EQ(std::count(s.modeEvents.begin(), s.modeEvents.end(), "DamageTaken 0.0"), 2);
  // Both hits raise DamageTaken, but the second finds a slow motion in progress and starts none.
  // Speeding up again waits for the callback that Arrive triggers.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"slow Start 0.1"}));
  s.scene->slowMotion->Arrive();  // slowed down: it speeds up again over 0.3 s
  EXPECT_EQ(Calls(), (std::vector<std::string>{"slow Start 0.1", "slow Stop 0.3"}));
}

TEST(GameMode, FinishAssemblesTheBuildingThenCompletesOnTheTimeline) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  ASSERT_TRUE(s.scene->game->Play());
  s.Vehicle()->finished.Invoke();
  // No stones are in the air, so the hand-over happens inside the finished event itself, before
  // any frame is stepped.
  EXPECT_EQ(s.buildings->stonesGiven, 3u) << "the carried stones go to the building";

  // Building (0.5 s here) → one frame → Completing → 1.0 s → one frame → 2.0 s → Completed.
  int toCompleting = FramesUntil(world, [&] { return s.Saw("Completing true"); });
  // 0.5 s is 30 frames, and the frame after it makes 31. The two extra frames allow for waits that
  // end on the first frame at or after their due time.
  EXPECT_GE(toCompleting, 31);
  EXPECT_LE(toCompleting, 33);
  int toCompleted = FramesUntil(world, [&] { return s.Saw("Completed true"); });
  // 1.0 s and 2.0 s are 60 + 120 = 180 frames, and the single frame between the two waits makes
  // 181.
  EXPECT_GE(toCompleted, 181);
  EXPECT_LE(toCompleted, 183);
}

// Stones still flying onto the truck when it stops are counted already: the assembly waits
// until they have landed and hands them over with the rest, and the level records them.
TEST(GameMode, TheAssemblyWaitsForStonesStillLandingAndTheLevelCountsThem) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  ASSERT_TRUE(s.scene->game->Play());
  FakeVehicle* truck = s.Vehicle();
  truck->incoming = 2;
  // The inventory now counts 3 + 2 = 5 while the truck holds only 3, the state between picking a
  // stone up and its landing.
  s.scene->stones->Enqueue(std::vector<StoneData>(2));  // picked up, not landed
  int levelStones = -1;
  s.scene->game->LevelCompleted.Add([&](LevelCompletedEventArgs& a) { levelStones = a.Data.stone; });
  Calls().clear();

  truck->finished.Invoke();
  world.StepFrames(3);
  EXPECT_TRUE(Calls().empty()) << "no assembly while stones are in the air";
  // -1 means that the number has not been recorded yet; it is taken when the assembly starts, not
  // when the truck finishes.
  EXPECT_EQ(s.Mode()->StonesAtFinish(), -1);
  // The same stone is entered twice more because only the number of items matters here: 3 + 2 = 5.
  // The incoming count drops to 0 together with this, as it does when stones land.
  truck->items.push_back(truck->items.front());
  truck->items.push_back(truck->items.front());
  truck->incoming = 0;
  // The wait is polled once a frame, so a single frame is enough for the assembly to begin.
  world.StepFrames(1);
  EXPECT_EQ(s.buildings->stonesGiven, 5u);
  EXPECT_EQ(s.Mode()->StonesAtFinish(), 5);
  ASSERT_GT(FramesUntil(world, [&] { return levelStones >= 0; }), 0);
  EXPECT_EQ(levelStones, 5) << "the level's stones are the ones brought to the finish";
}

// Stones for a truck that is not there (its rebuild, a top-up before it is made) are not
// counted: the counters would show stones nobody carries.
TEST(GameMode, StonesGivenWithoutATruckAreNotCounted) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  s.Mode()->RemoveVehicle();
  // Removing the truck takes its three stones out of the count as well.
  EXPECT_EQ(s.scene->stones->Count(), 0);
  s.counter.lines.clear();
  s.Mode()->AddStones(4);
  EXPECT_EQ(s.scene->stones->Count(), 0);
  EXPECT_EQ(s.counter.lines, (std::vector<std::string>{"update 0 [0]"})) << "one update, no records";
}

TEST(GameMode, CompletionTimelineAndPauseRefusalFromTheFirstStep) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  ASSERT_TRUE(s.scene->game->Play());
  s.Mode()->Succeed();
  EXPECT_TRUE(s.Mode()->IsCompleted());
  // The attempt counts as completed from the call to Succeed, a frame before Completing is raised,
  // so a pause cannot slip in between.
  EXPECT_FALSE(s.scene->game->Pause());
  EXPECT_FALSE(s.Saw("Completing true")) << "raised a frame later";
  world.StepFrames(1);
  EXPECT_TRUE(s.Saw("Completing true"));

  // Completed comes one frame plus 2.0 s after the 1.0 s completing delay.
  double completingAt = Engine::Time::GameTime();
  ASSERT_GT(FramesUntil(world, [&] { return s.Saw("Completed true"); }), 0);
  double span = Engine::Time::GameTime() - completingAt;
  // The least span is 1.0 s + one frame + 2.0 s. The upper bound allows 3.5 frames over the 3 s,
  // since each wait can overrun its due time by part of a frame.
  EXPECT_GE(span, 3.0 + 1.0 / 60);
  EXPECT_LE(span, 3.0 + 3.5 / 60);
  EXPECT_EQ(std::count(s.modeEvents.begin(), s.modeEvents.end(), "Completing true"), 1);
  EXPECT_EQ(std::count(s.modeEvents.begin(), s.modeEvents.end(), "Completed true"), 1);
}

TEST(GameMode, SlowMotionLengthensTheCompletionWaits) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  ASSERT_TRUE(s.scene->game->Play());
  s.Mode()->Succeed();
  world.StepFrames(1);
  ASSERT_TRUE(s.Saw("Completing true"));
  // Set after Completing, so that it covers both waits: 3 s of game time at half speed take 6 s of
  // real time, or 360 frames at 60 a second. Waits in real time would end after about 180.
  Engine::Time::SetTimeScale(0.5f);
  int frames = FramesUntil(world, [&] { return s.Saw("Completed true"); });
  EXPECT_GE(frames, 360) << "3 s of game time at half speed";
}

TEST(GameMode, DeathFailsWithoutTheIntervalAndSlowsTheGameBriefly) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  ASSERT_TRUE(s.scene->game->Play());
  // Picks out the slow-motion calls, because a death may log calls of other fakes too. rfind with
  // position 0 matches only at the start of the string.
  auto slowCalls = [] {
    std::vector<std::string> out;
    for (const std::string& c : Calls())
      if (c.rfind("slow ", 0) == 0) out.push_back(c);
    return out;
  };
  Calls().clear();
  s.Vehicle()->dead.Invoke(s.Vehicle());
  EXPECT_EQ(slowCalls(), (std::vector<std::string>{"slow Start 1.0"}));
  ASSERT_GT(FramesUntil(world, [&] { return s.Saw("Completing false"); }), 0);
  double completingAt = Engine::Time::GameTime();
  // By 0.35 s after Completing the game has been told to speed up again, well before the 1.0 s
  // delay is over.
  world.Step(0.35f);
  EXPECT_EQ(slowCalls(), (std::vector<std::string>{"slow Start 1.0", "slow Stop 1.0"}));

  ASSERT_GT(FramesUntil(world, [&] { return s.Saw("Completed false"); }), 0);
  double span = Engine::Time::GameTime() - completingAt;
  // Only the 1.0 s delay and one frame remain here. The span is measured in game time, so a
  // changed time scale would not alter it.
  EXPECT_GE(span, 1.0 + 1.0 / 60);
  EXPECT_LE(span, 1.0 + 3.5 / 60) << "no 2.0 s interval after a failure";
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::Failed);
}

TEST(GameMode, DestroyedDuringTheBuildingNothingMoreIsRaised) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  ASSERT_TRUE(s.scene->game->Play());
  s.Vehicle()->finished.Invoke();
  // 0.2 s lies inside the fake building's 0.5 s, so the assembly is still running when the attempt
  // is replaced.
  world.Step(0.2f);
  s.scene->game->Prepare();  // the attempt is replaced while the building is assembled
  // Left alone, the old attempt would have completed about 3.5 s after the finish, so 5 s is long
  // enough to show that it stays silent. The new mode is watched too but is never started, so it
  // cannot add these events.
  world.Step(5.0f);
  EXPECT_FALSE(s.Saw("Completing true"));
  EXPECT_FALSE(s.Saw("Completed true"));
}

TEST(GameMode, InteractableReportsOnlyChanges) {
  ::Testing::TestWorld world;
  FullScene s(3);
  ScriptedGameMode* m = s.Mode();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->Interactable());
  m->SetInteractable(true);
  m->SetInteractable(false);
  m->SetInteractable(false);
  m->SetInteractable(true);
  // Four calls give two events: the first repeats the initial true and the third repeats false. No
  // frame has been stepped, so the list holds no lifecycle events yet.
  EXPECT_EQ(s.modeEvents, (std::vector<std::string>{"Interactable false", "Interactable true"}));
}

TEST(GameMode, ChangedVehicleIsRebuiltAndTheSameOneIsKept) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  Calls().clear();
  // Naming the vehicle already in use must not cause a rebuild, which would destroy the truck and
  // add its stones again for nothing.
  MessageAggregator::Instance().Publish(CustomizationMessage{"Sedan"});  // what the factory built last
  world.StepFrames(1);
  EXPECT_TRUE(Calls().empty());

  MessageAggregator::Instance().Publish(CustomizationMessage{"FamilyVan"});
  world.StepFrames(1);
  // Only the truck is replaced; no manager appears in the list, so the level stays as it was
  // placed. The new truck is put at the same distance along the road and receives the three stones
  // again.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"vehicle Destruct", "factory Create", "vehicle AddItem 0.5",
                                               "vehicle AddItem 0.5", "vehicle AddItem 0.5"}));
  EXPECT_FLOAT_EQ(s.Vehicle()->absolutePosition, 10.0f);
  EXPECT_EQ(s.factory->made.size(), 2u);
  // If the old truck's stones stayed counted, this would be 3 + 3 = 6. The second change below
  // would expose a count that grows with each rebuild.
  EXPECT_EQ(s.scene->stones->Count(), 3) << "the old truck's stones left with it";
  MessageAggregator::Instance().Publish(CustomizationMessage{"Pickup"});
  world.StepFrames(1);
  EXPECT_EQ(s.scene->stones->Count(), 3);
}

TEST(GameModeFactory, MakesTheClassTheLevelNames) {
  struct Case {
    int level;
    const char* name;
    bool tutorial;
    bool reported;
  };
  const Case cases[] = {{1, "TutorialGameMode", true, false},
                        {3, "DefaultGameMode", false, false},
                        {4, "DefaultGameMode", false, true}};  // GameMode 7 names no class
  for (const Case& c : cases) {
    ::Testing::TestWorld world;
    Engine::Resources::SetDataDirectory(FixturesDir());
    PlayerData::LoadLevel(c.level);
    GameMode* mode = GameModeFactory::Create();
    ASSERT_NE(mode, nullptr) << c.level;
    EXPECT_EQ(mode->GetGameObject()->Name(), c.name);
    EXPECT_EQ(dynamic_cast<TutorialGameMode*>(mode) != nullptr, c.tutorial);
    // Exactly one of the two casts succeeds, so the tutorial mode must not derive from the default
    // one.
    EXPECT_NE(dynamic_cast<DefaultGameMode*>(mode) != nullptr, c.tutorial);
    // An unknown mode number is logged as an error but still yields a playable default mode. Each
    // case has its own world, so its log holds no error from another case.
    EXPECT_EQ(world.Log()->Contains(Engine::LogLevel::Error, "Level 4: GameMode 7"), c.reported);
  }
}

// The hints stand over the road where it passes the first obstacle and the first coin
// placed (not the nearest ones), each only when there is one, and read towards the camera.
TEST(TutorialGameMode, HintsStandOverTheRoadAtTheFirstObstacleAndCoinPlaced) {
  struct Case {
    bool obstacles;
    bool coins;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    ::Testing::TestWorld world;
    auto* camera = Engine::GameObject::Create("Main Camera");
    camera->SetTag(Engine::Camera::kMainCameraTag);
    camera->AddComponent<Engine::Camera>();
    camera->GetTransform()->SetPosition({0, 6, -10});
    auto* spline = Engine::GameObject::Create("Road")->AddComponent<Engine::Spline>();
    // Five points from z = 0 to 100 make a straight road along x = 0, y = 0, so the place where
    // the road passes an object is simply (0, 0, z).
    for (float z = 0; z <= 100.0f; z += 25.0f) spline->AddPoint({0, 0, z});
    spline->Refresh();
    auto* track = Engine::GameObject::Create("Track")->AddComponent<Track>();
    track->SetSpline(spline);
    auto place = [](const char* name, Engine::Vector3 at) {
      auto* t = Engine::GameObject::Create(name)->GetTransform();
      t->SetPosition(at);
      return t;
    };
    auto* obstacles = Engine::GameObject::Create("Obstacles")->AddComponent<FakeObstacles>();
    auto* coins = Engine::GameObject::Create("Coins")->AddComponent<FakePickups>();
    // Placed first, but further along than the later ones at distance 10.
    if (c.obstacles) obstacles->first = place("obstacle", {1.55f, 0.4f, 60});
    if (c.coins) coins->first = place("coin", {-1.55f, 0.3f, 35});
    place("later", {0, 0.3f, 10});
    auto* mode = Engine::GameObject::Create("TutorialGameMode")->AddComponent<TutorialGameMode>();
    mode->SetObstacleManager(obstacles);
    mode->SetCoinPickupManager(coins);
    mode->SetTrack(track);
    mode->CreateProps();
    world.StepFrames(1);

    SCOPED_TRACE(std::string("obstacles ") + (c.obstacles ? "yes" : "no") + ", coins " + (c.coins ? "yes" : "no"));
    ASSERT_EQ(mode->CrashGesture() != nullptr, c.obstacles);
    ASSERT_EQ(mode->CollectGesture() != nullptr, c.coins);
    auto expectOver = [&](Korvo::BaseBehaviour* hint, float z) {
      const Engine::Vector3 p = hint->GetTransform()->Position();
      EXPECT_NEAR(p.x, 0.0f, 1e-3f) << "over the road's centre";
      EXPECT_NEAR(p.y, 1.5f, 1e-3f);
      EXPECT_NEAR(p.z, z, 1e-3f);
      const Engine::Vector3 toHint = (p - camera->GetTransform()->Position()).Normalized();
      // The hint's forward points away from the camera, along the line of sight. For the obstacle
      // that line is (0, -4.5, 70), and a hint merely facing down the road would score 70 / 70.14
      // = 0.998 and fail, so the tilt is checked as well.
      EXPECT_GT(Engine::Vector3::Dot(hint->GetTransform()->Forward(), toHint), 0.999f) << "its face turned to the camera";
    };
    if (c.obstacles) expectOver(mode->CrashGesture(), 60);
    if (c.coins) expectOver(mode->CollectGesture(), 35);
    EXPECT_TRUE(c.obstacles == (Engine::FindObjectOfType<Korvo::Blockhaul::CrashGesture>() != nullptr));

    mode->End();
    // A frame is stepped before searching, so that the destruction can take effect.
    world.StepFrames(1);
    EXPECT_EQ(Engine::FindObjectOfType<Korvo::Blockhaul::CrashGesture>(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Korvo::Blockhaul::CollectGesture>(), nullptr);
  }
}

TEST(TutorialGameMode, HandFollowsItsTargetAndHintsGoWithTheAttempt) {
  ::Testing::TestWorld world;
  auto* mode = Engine::GameObject::Create("TutorialGameMode")->AddComponent<TutorialGameMode>();
  world.StepFrames(1);  // neither hand nor target: nothing to do

  auto* hand = Engine::GameObject::Create("hand")->AddComponent<ScriptedGameMode>();  // any component will do
  hand->GetTransform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));  // forward = +x
  // Starts hidden, so the check below shows that the mode itself switches the hand on once it has
  // a target.
  hand->SetIsActive(false);
  auto* target = Engine::GameObject::Create("target")->GetTransform();
  target->SetPosition(Engine::Vector3(5, 2, 7));
  auto* crash = Engine::GameObject::Create("crash")->AddComponent<ScriptedGameMode>();
  mode->SetHandGesture(hand, target);
  mode->SetCrashGesture(crash);
  world.StepFrames(1);
  EXPECT_TRUE(hand->GetGameObject()->ActiveSelf());
  Engine::Vector3 p = hand->GetTransform()->Position();
  // The hand stops one unit short of the target along its own forward: (5, 2, 7) minus (1, 0, 0)
  // is (4, 2, 7).
  EXPECT_NEAR(p.x, 4.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 7.0f, 1e-4f);

  mode->End();
  // The mode forgets its hints at once, while the objects themselves are looked for only after the
  // next frame.
  EXPECT_EQ(mode->HandGesture(), nullptr);
  EXPECT_EQ(mode->CrashGesture(), nullptr);
  world.StepFrames(1);
  EXPECT_EQ(Engine::Runtime::Current().FindGameObject("hand"), nullptr);
  EXPECT_EQ(Engine::Runtime::Current().FindGameObject("crash"), nullptr);
}

TEST(GameMode, DragSteersTheRunningTruckUntilTheAttemptCompletes) {
  ::Testing::TestWorld world;
  FullScene s(3);
  RunToInitialized(world, s);
  InputManager* input = InputManager::Instance();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->Enabled());
  EXPECT_EQ(input->Mode(), InputManager::InputMode::Running);

  world.Press({100, 100});
  world.StepFrames(1);
  world.Move({180, 100});
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(s.Vehicle()->slid, 0.0f) << "no steering before the run begins";

  ASSERT_TRUE(s.scene->game->Play());
  world.Move({260, 100});
  world.StepFrames(1);
  // Only the movement from 180 to 260 counts, which gives 0.1 for 80 pixels. The 80 pixels dragged
  // before Play are not made up for later; they would double the result.
  EXPECT_NEAR(s.Vehicle()->slid, 0.1f, 1e-5f) << "80 pixels of drag";

  ASSERT_TRUE(s.scene->game->Pause());
  EXPECT_FALSE(input->Enabled()) << "no input while paused";
  s.scene->game->Resume();
  EXPECT_TRUE(input->Enabled());

  s.Mode()->Succeed();
  // The drag that follows is 200 pixels long, so steering that was still active would show clearly
  // against this value.
  float before = s.Vehicle()->slid;
  world.Press({100, 100});
  world.StepFrames(1);
  world.Move({300, 100});
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(s.Vehicle()->slid, before) << "steering stops once the attempt completes";
}

TEST(GameMode, CamerasShowTheMenuThenFollowTheTruck) {
  ::Testing::TestWorld world;
  auto* rig = Engine::GameObject::Create("Cameras");
  auto cam = [rig](const char* n) {
    return Engine::GameObject::Create(n, rig->GetTransform())->AddComponent<Engine::VirtualCamera>();
  };
  Engine::VirtualCamera *success = cam("success"), *follow = cam("follow"), *menu = cam("menu");
  auto* cameras = rig->AddComponent<VirtualCameraManager>();
  // The cameras have to be in place before the scene is built, since preparing the level already
  // selects the menu camera, before any frame is stepped.
  cameras->SetCameras(success, follow, menu);

  FullScene s(3);
  EXPECT_EQ(cameras->Current(), menu) << "a prepared level is shown from the menu camera";
  RunToInitialized(world, s);
  // The follow camera gets its target during initialization, while the menu camera is still
  // showing, so it is already aimed when Play switches to it.
  EXPECT_EQ(follow->LookAt(), s.Vehicle()->FollowTarget());
  ASSERT_TRUE(s.scene->game->Play());
  EXPECT_EQ(cameras->Current(), follow);
}

// The road is rebuilt when a level reloads; a game mode still holding the old one sees
// none rather than a destroyed road.
TEST(GameMode, ARoadDestroyedUnderTheModeIsNoLongerItsTrack) {
  ::Testing::TestWorld world;
  auto* mode = Engine::GameObject::Create("Mode")->AddComponent<DefaultGameMode>();
  auto* road = Engine::GameObject::Create("Road")->AddComponent<Track>();
  mode->SetTrack(road);
  world.StepFrames(1);
  EXPECT_EQ(mode->GetTrack(), road);
  // SetTrack is not called again, so the mode must notice by itself that its road is gone.
  Engine::Object::Destroy(road->GetGameObject());
  world.StepFrames(1);
  EXPECT_EQ(mode->GetTrack(), nullptr);
}
