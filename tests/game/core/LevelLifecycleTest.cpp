/*
 * Drives the level controller through attempts in a simulated world and checks what comes out: the
 * order of its events, the calls it makes on its collaborators, the player's status in memory and
 * in the saved prefs, and the attempt's clock. A test builds a TestWorld, then a LifecycleScene,
 * whose construction already prepares level 1, and usually attaches an EventLog. Frames are
 * stepped by hand at 60 a second, so waits turn into frame counts. EventLog holds the events
 * raised and Calls() the requests the fakes received; tests about a single phase clear these
 * records before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LifecycleFakes.h"
#include "framework/Logger.h"
#include "framework/audio/AudioService.h"
#include "framework/timers/TimerManager.h"
#include "framework/vibration/VibrationService.h"
#include "game/shared/GameConfiguration.h"
#include "game/core/IDebugConsole.h"
#include "game/data/JsonPrefs.h"
#include "game/data/PlayerData.h"
#include "game/shared/MessageAggregator.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace LifecycleTesting;
using Korvo::Blockhaul::LevelStatus;
using Korvo::Blockhaul::PlayerData;

namespace {

// Steps frames until `done` holds; the number of frames it took, or -1 after `limit`.
int FramesUntil(::Testing::TestWorld& world, const std::function<bool()>& done, int limit = 600) {
  // A frame is stepped before each check, so a condition that already holds still costs one frame
  // and returns 1. The default limit of 600 frames is 10 s at full time scale.
  for (int frames = 1; frames <= limit; ++frames) {
    world.StepFrames(1);
    if (done()) return frames;
  }
  return -1;
}

// Both helpers read the prefs afresh instead of asking PlayerData, so a test can tell a value that
// was saved from one that changed in memory alone.
LevelStatus StoredStatus() {
  return Korvo::Serialization::JsonPrefs::Read<LevelPrefsData>()->Status();
}
int32_t StoredLevelNumber() { return Korvo::Serialization::JsonPrefs::Read<LevelPrefsData>()->NumberOf(); }

// Every lifecycle event of the controller as one line each.
struct EventLog {
  std::vector<std::string> lines;
  LevelCompletedEventArgs completed;
  bool lockedDuringCompleted = false;

  // The handlers capture this log's address, so it must stay where it was built; a copy would
  // leave the events writing into the old one. Events raised before it is attached are not
  // recorded. That loses nothing of the first attempt, since LevelInitializing comes about 61
  // frames after the scene is built.
  explicit EventLog(TestGameManager* game) {
    game->LevelInitializing.Add([this] { lines.push_back("LevelInitializing"); });
    game->LevelInitialized.Add([this] { lines.push_back("LevelInitialized"); });
    game->LevelStarted.Add([this] { lines.push_back("LevelStarted"); });
    game->LevelPaused.Add([this](bool v) { lines.push_back(std::string("LevelPaused ") + (v ? "true" : "false")); });
    game->LevelSkipped.Add([this] { lines.push_back("LevelSkipped"); });
    // The status is logged as its number: a restart after a loss reads LevelRestarted 2, one
    // without a result yet LevelRestarted 0.
    game->LevelRestarted.Add([this](LevelRestartEventArgs& a) {
      lines.push_back("LevelRestarted " + std::to_string(static_cast<int>(a.Status)));
    });
    game->LevelCompleting.Add([this](LevelCompletingEventArgs& a) {
      lines.push_back(std::string("LevelCompleting ") + (a.IsSucceed ? "true" : "false"));
    });
    game->LevelCompleted.Add([this, game](LevelCompletedEventArgs& a) {
      lines.push_back(std::string("LevelCompleted ") + (a.IsSucceed ? "true" : "false"));
      // The arguments are copied so that tests can read them after the event is over. The lock is
      // sampled inside the event because it has been released again by the time a test can look.
      completed = a;
      lockedDuringCompleted = game->boosters->locked;
    });
  }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// Runs the level up to LevelInitialized.
void Initialize(::Testing::TestWorld& world, LifecycleScene& scene, EventLog& log) {
  // The road and level waits take about 182 frames together, well inside the default limit of 600.
  // A failing ASSERT returns from this helper alone; the calling test is marked as failed but goes
  // on.
  ASSERT_GT(FramesUntil(world, [&] { return log.Has("LevelInitialized"); }), 0);
  ASSERT_NE(scene.game->Mode(), nullptr);
}

}  // namespace

TEST(LevelLifecycle, SuccessfulAttemptRunsTheWholeSequenceInOrder) {
  ::Testing::TestWorld world;
  LifecycleScene scene(WithTruck);
  TestGameManager* game = scene.game;
  EventLog log(game);
  // Prepare ran while the scene was being built, so its log line is there before a single frame is
  // stepped.
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Info, "Prepare level 1"));

  // The road is ready one frame plus 1.0 s after Prepare; the level 2.0 s after that.
  int toInitializing = FramesUntil(world, [&] { return log.Has("LevelInitializing"); });
  // One frame plus 60 make 61; the two frames above that keep rounding in the summed frame times
  // from deciding the test.
  EXPECT_GE(toInitializing, 61);
  EXPECT_LE(toInitializing, 63);
  int toInitialized = FramesUntil(world, [&] { return log.Has("LevelInitialized"); });
  // 2.0 s are 120 frames, give or take one, counted from the frame in which LevelInitializing was
  // seen.
  EXPECT_GE(toInitialized, 119);
  EXPECT_LE(toInitialized, 121);
  EXPECT_EQ(scene.stones->Count(), 3) << "the starting stones";

  ASSERT_TRUE(game->Play());
  ASSERT_NE(game->GetElapsedTimer(), nullptr);
  EXPECT_TRUE(game->GetElapsedTimer()->IsStarted);
  game->Mode()->Succeed();
  ASSERT_GT(FramesUntil(world, [&] { return log.Has("LevelCompleted true"); }), 0);

  EXPECT_EQ(log.lines, (std::vector<std::string>{"LevelInitializing", "LevelInitialized", "LevelStarted",
                                                 "LevelCompleting true", "LevelCompleted true"}));
  // Covers all calls since the scene constructor emptied the log. The truck is made and its three
  // stones loaded before the boosters are initialized, and all of that comes before mode Begin.
  // The booster lock goes on and off again around the completion.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"booster Destruct", "track Create 1 seed 1", "stones Initialize", "factory Create",
                                               "vehicle AddItem 0.5", "vehicle AddItem 0.5", "vehicle AddItem 0.5",
                                               "booster Initialize", "mode Begin", "vehicle Run 2.0", "booster Locked true",
                                               "booster Locked false"}));
  EXPECT_TRUE(log.lockedDuringCompleted) << "unlocked only after LevelCompleted";
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::Succeed);
  EXPECT_EQ(StoredStatus(), LevelStatus::Succeed);
  EXPECT_TRUE(log.completed.IsSucceed);
  EXPECT_EQ(log.completed.LevelID, 1);
  EXPECT_EQ(log.completed.Data.stone, 3) << "the stones carried to the end";
  // At 60 frames a second these parts add up to about 3.03 s, and the fraction is dropped.
  EXPECT_EQ(log.completed.ElapsedTime, 3) << "one frame, 1.0 s, one frame and 2.0 s";
  EXPECT_EQ(scene.stones->Count(), 3) << "the stones still on the truck stay counted";
  EXPECT_FALSE(game->GetElapsedTimer()->IsStarted);
}

TEST(LevelLifecycle, ElapsedTimeCountsWholeSecondsOfUnpausedGameTime) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  EventLog log(scene.game);
  Initialize(world, scene, log);
  ASSERT_TRUE(scene.game->Play());

  world.StepFrames(360);  // 6.0 s
  ASSERT_TRUE(scene.game->Pause());
  world.StepFrames(300);  // paused: neither game time nor the clock moves
  EXPECT_NEAR(scene.game->GetElapsedTimer()->Value(), 6.0f, 0.02f);
  scene.game->Resume();
  world.StepFrames(414);  // 6.9 s more: 12.9 s in all
  EXPECT_NEAR(scene.game->GetElapsedTimer()->Value(), 12.9f, 0.02f);

  GameCompletedEventArgs done{true};
  // Raised directly, without the completion coroutine, so no more frames pass and the clock still
  // reads about 12.9 s. The expected 12 shows that the fraction is cut off; rounding would give
  // 13.
  scene.game->Mode()->Completed.Invoke(done);
  EXPECT_EQ(log.completed.ElapsedTime, 12);
}

TEST(LevelLifecycle, PauseIsRefusedOutsideAnInteractableRunningAttempt) {
  // Each case changes a running attempt in at most one way before Pause is called, so a refusal
  // can be traced to that one condition. The first case changes nothing and is the one that is
  // accepted.
  struct Case {
    const char* name;
    std::function<void(LifecycleScene&)> setUp;
    bool accepted;
  };
  const Case cases[] = {
      {"running", [](LifecycleScene&) {}, true},
      {"won", [](LifecycleScene&) { PlayerData::Level().SetStatus(LevelStatus::Succeed); }, false},
      {"lost", [](LifecycleScene&) { PlayerData::Level().SetStatus(LevelStatus::Failed); }, false},
      {"not interactable", [](LifecycleScene& s) { s.game->Mode()->SetInteractable(false); }, false},
      // Refused from the first completion step on, a frame before Completing is raised.
      {"completing", [](LifecycleScene& s) { s.game->Mode()->Succeed(); }, false},
  };
  for (const Case& c : cases) {
    ::Testing::TestWorld world;
    LifecycleScene scene;
    EventLog log(scene.game);
    Initialize(world, scene, log);
    ASSERT_TRUE(scene.game->Play());
    c.setUp(scene);
    // Cleared after setUp, so the checks below look only at what Pause itself raises.
    log.lines.clear();
    EXPECT_EQ(scene.game->Pause(), c.accepted) << c.name;
    EXPECT_EQ(log.Has("LevelPaused true"), c.accepted) << c.name;
    // A refused Pause must leave no trace: the time scale stays 1, the timers run and the
    // attempt's clock keeps counting, even where the status is already Succeed or Failed.
    EXPECT_EQ(Engine::Time::TimeScale(), c.accepted ? 0.0f : 1.0f) << c.name;
    EXPECT_EQ(Korvo::TimerManager::Paused(), c.accepted) << c.name;
    EXPECT_EQ(scene.game->GetElapsedTimer()->IsStarted, !c.accepted) << c.name;
    EXPECT_FALSE(log.Has("LevelCompleting true")) << c.name;
  }
}

TEST(LevelLifecycle, ResumeRestoresTheSlowMotionScaleNotOne) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  EventLog log(scene.game);
  Initialize(world, scene, log);
  ASSERT_TRUE(scene.game->Play());
  // The fake leaves the engine's time alone, so the scale is set in both places to put the game
  // into slow motion. A Resume that went back to a fixed 1 would end the slow motion early.
  scene.slowMotion->scale = 0.3f;
  Engine::Time::SetTimeScale(0.3f);
  Calls().clear();
  log.lines.clear();

  ASSERT_TRUE(scene.game->Pause());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Korvo::TimerManager::Paused());
  scene.game->Resume();
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.3f);
  EXPECT_FALSE(Korvo::TimerManager::Paused());
  EXPECT_TRUE(scene.game->GetElapsedTimer()->IsStarted);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"LevelPaused true", "LevelPaused false"}));
  // The game mode hears of each change exactly once.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"mode Pause true", "mode Pause false"}));
}

TEST(LevelLifecycle, PlayThatTheGameModeRefusesRaisesNothing) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  // The scene made its first game mode before this hook was set, so Prepare has to run again to
  // make one that refuses.
  scene.game->onCreated = [](ScriptedGameMode& m) { m.refuseBegin = true; };
  scene.game->Prepare();
  EventLog log(scene.game);
  Initialize(world, scene, log);
  EXPECT_FALSE(scene.game->Play());
  EXPECT_FALSE(log.Has("LevelStarted"));
  // The clock comes with a Play that succeeds. This scene has had none, so the pointer is still
  // null.
  EXPECT_EQ(scene.game->GetElapsedTimer(), nullptr);
}

TEST(LevelLifecycle, NextLevelLoadAdvancesOnlyAfterAFinishedAttempt) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  EventLog log(scene.game);
  Initialize(world, scene, log);
  // Puts a reward object on show, so the first NextLevelLoad has something to clear and that
  // effect can be told apart from advancing a level.
  scene.game->DeserveTreasureActivate(FakeTreasure::Make("shown"));
  GameMode* before = scene.game->CurrentGameMode();
  Calls().clear();

  scene.game->NextLevelLoad();  // status None: only the reward object goes
  EXPECT_EQ(Calls(), (std::vector<std::string>{"shown Destruct"}));
  EXPECT_EQ(scene.game->CurrentTreasureCreator(), nullptr);
  EXPECT_EQ(PlayerData::Level().NumberOf(), 1);
  EXPECT_EQ(scene.game->CurrentGameMode(), before);

  ASSERT_TRUE(scene.game->Play());
  scene.game->Mode()->Succeed();
  ASSERT_GT(FramesUntil(world, [&] { return log.Has("LevelCompleted true"); }), 0);
  // With the status at Succeed the same call now advances: the number goes from 1 to 2 in memory
  // and in the prefs, the status returns to None and the game mode is let go. It does not prepare
  // level 2; that takes the Prepare further down.
  scene.game->NextLevelLoad();
  EXPECT_EQ(PlayerData::Level().NumberOf(), 2);
  EXPECT_EQ(StoredLevelNumber(), 2);
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::None);
  EXPECT_EQ(scene.game->CurrentGameMode(), nullptr);
  // Destruction takes effect in the course of a frame, so the search for the old mode has to wait
  // for one.
  world.StepFrames(1);
  EXPECT_EQ(Engine::FindObjectOfType<ScriptedGameMode>(), nullptr) << "the old game mode is destroyed";

  scene.game->Prepare();
  EXPECT_NE(scene.game->CurrentGameMode(), nullptr);
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Info, "Prepare level 2"));
}

TEST(LevelLifecycle, SkipLevelAnnouncesItselfThenLoadsTheNextLevel) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  EventLog log(scene.game);
  Initialize(world, scene, log);
  // A loss is set by hand instead of being played out. The move from level 1 to 2 shows that
  // skipping works from a lost attempt, with no win needed.
  PlayerData::Level().SetStatus(LevelStatus::Failed);
  scene.game->SkipLevel();
  EXPECT_TRUE(log.Has("LevelSkipped"));
  EXPECT_EQ(PlayerData::Level().NumberOf(), 2);
}

TEST(LevelLifecycle, LoadLevelPreparesThatLevelAndSaysSo) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  // No frame is stepped after this call: saving the number, resetting the status, preparing the
  // level and showing the alert all happen inside it.
  scene.game->LoadLevel(3);
  EXPECT_EQ(StoredLevelNumber(), 3);
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::None);
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Info, "Prepare level 3"));
  ASSERT_EQ(scene.alerts->shown.size(), 1u);
  EXPECT_EQ(scene.alerts->shown[0].first, "Level 3 is loaded.");
  EXPECT_EQ(scene.alerts->shown[0].second, Korvo::AlertType::Success);
}

TEST(LevelLifecycle, LoadLevelOutsideTheLevelRangeLoadsTheNearestAndNamesIt) {
  // Numbers below the range become 1 and numbers above it kMaxLevelNumber. The extremes of int are
  // included because even subtracting or adding one to them would overflow. The alert has to name
  // the level that was loaded, so asking for -5 reads "Level 1 is loaded."
  const struct {
    int asked;
    int loaded;
  } cases[] = {{0, 1}, {-5, 1}, {std::numeric_limits<int>::min(), 1},
               {std::numeric_limits<int>::max(), LevelPrefsData::kMaxLevelNumber}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    ::Testing::TestWorld world;
    LifecycleScene scene;
    scene.game->LoadLevel(c.asked);
    EXPECT_EQ(StoredLevelNumber(), c.loaded);
    ASSERT_EQ(scene.alerts->shown.size(), 1u);
    EXPECT_EQ(scene.alerts->shown[0].first, "Level " + std::to_string(c.loaded) + " is loaded.");
  }
}

TEST(LevelLifecycle, AdminModeSwitchesTheLogAndAlertsOnlyOnChange) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  EXPECT_FALSE(scene.game->AdminMode());

  scene.game->SetAdminMode(true);
  EXPECT_TRUE(Korvo::Logger::Enabled());
  EXPECT_TRUE(PlayerData::SettingsData().AdminMode());
  EXPECT_TRUE(Korvo::Serialization::JsonPrefs::Read<SettingsPrefsData>()->AdminMode()) << "saved";

  // Switched off behind the controller's back as a marker: if setting the same value did its work
  // again, the log would be back on.
  Korvo::Logger::SetEnabled(false);
  scene.game->SetAdminMode(true);  // same value: no alert, the log is not touched
  EXPECT_FALSE(Korvo::Logger::Enabled());

  scene.game->SetAdminMode(false);
  EXPECT_FALSE(PlayerData::SettingsData().AdminMode());
  using Korvo::AlertType;
  // Three calls give two alerts, since the repeated true in the middle gives none.
  EXPECT_EQ(scene.alerts->shown, (std::vector<std::pair<std::string, AlertType>>{
                                     {"Admin mode is activated.", AlertType::Success},
                                     {"Admin mode is deactivated.", AlertType::Warning}}));
}

TEST(LevelLifecycle, RestartReportsTheStatusItLeavesAndPreparesAgain) {
  ::Testing::TestWorld world;
  LifecycleScene scene(WithTruck);
  EventLog log(scene.game);
  // Keeps addresses instead of copies, because the test compares them at the end to prove that
  // both restarts passed the same object. A listener that needs the values later has to copy them.
  std::vector<const LevelRestartEventArgs*> argsSeen;
  scene.game->LevelRestarted.Add([&](LevelRestartEventArgs& a) { argsSeen.push_back(&a); });
  Initialize(world, scene, log);
  ASSERT_TRUE(scene.game->Play());
  scene.game->Mode()->Fail();
  int frames = FramesUntil(world, [&] { return log.Has("LevelCompleted false"); });
  ASSERT_GT(frames, 0);
  // 64 frames are little more than 1.0 s; another 2.0 s would add 120 frames and break this bound.
  EXPECT_LE(frames, 64) << "a failure completes without the 2.0 s interval";
  EXPECT_EQ(StoredStatus(), LevelStatus::Failed);
  EXPECT_EQ(log.completed.Data.stone, 3);

  Engine::Time::SetTimeScale(0.0f);  // a restart from the pause popup resumes the game's time
  GameMode* failed = scene.game->CurrentGameMode();
  EXPECT_TRUE(scene.game->Restart());
  EXPECT_TRUE(log.Has("LevelRestarted 2"));
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::None);
  EXPECT_NE(scene.game->CurrentGameMode(), failed);
  EXPECT_EQ(PlayerData::Level().NumberOf(), 1) << "the same level again";

  // The restart above left the status at None, so this one reports 0 where the first reported 2.
  EXPECT_TRUE(scene.game->Restart());
  EXPECT_TRUE(log.Has("LevelRestarted 0"));
  ASSERT_EQ(argsSeen.size(), 2u);
  EXPECT_EQ(argsSeen[0], argsSeen[1]) << "one record reused for every restart";
}

TEST(LevelLifecycle, ReplacedAttemptRaisesNothingMore) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  EventLog log(scene.game);
  Initialize(world, scene, log);
  ASSERT_TRUE(scene.game->Play());
  scene.game->Mode()->Succeed();
  // Stops between the two completion events, the moment at which the old attempt still has
  // LevelCompleted to raise.
  ASSERT_GT(FramesUntil(world, [&] { return log.Has("LevelCompleting true"); }), 0);
  scene.game->Prepare();
  // 5.0 s give the old completion time to come due and also cover the new attempt's road and level
  // waits of about 3 s. The status None then shows that the old win was not written over the new
  // attempt.
  world.Step(5.0f);
  EXPECT_FALSE(log.Has("LevelCompleted true"));
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::None);
}

TEST(LevelLifecycle, BoosterRunnerIsForwardedAndItsCompletionClearsTheStatus) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  std::vector<std::string> executed;
  scene.game->BoosterExecuted.Add([&](BoosterExecutedEventArgs& a) {
    executed.push_back(std::string(a.Type.Name()) + " " + std::to_string(a.Count) + (a.IsExecuted ? " yes" : " no"));
  });
  Calls().clear();
  // The 1 in the logged call is the number of parameters, here a single value. The 2 in the result
  // and in the event is the count FakeBoosterManager answers with by default.
  auto result = scene.game->ExecuteBooster(Korvo::Type::Named("HintBooster"), {std::any(1)});
  EXPECT_EQ(result, (std::pair<int32_t, bool>{2, true}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"booster Execute HintBooster 1"}));
  EXPECT_EQ(executed, (std::vector<std::string>{"HintBooster 2 yes"}));

  PlayerData::Level().SetStatus(LevelStatus::Succeed);
  // The completion is raised with a null booster, and the status must still go from Succeed to
  // None and be saved.
  scene.game->boosters->completed.Invoke(nullptr);
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::None);
  EXPECT_EQ(StoredStatus(), LevelStatus::None);
}

TEST(LevelLifecycle, CollectedCoinsGoToThePlayerAndToTheAttempt) {
  ::Testing::TestWorld world;
  LifecycleScene scene;
  int32_t before = PlayerData::Collected().Coin();
  // 5 from the single entry and 2 + 3 from the batch make 10. Both forms of Enqueue have to count,
  // and it is the amounts that are added, not the three entries.
  scene.coins->Enqueue(CoinData(5));
  scene.coins->Enqueue(std::vector<CoinData>{CoinData(2), CoinData(3)});
  scene.coins->Dequeue();  // takings-out are no income
  EXPECT_EQ(PlayerData::Collected().Coin(), before + 10);
  EXPECT_EQ(Korvo::Serialization::JsonPrefs::Read<CollectedPrefsData>()->Coin(), before + 10) << "saved";
  EXPECT_EQ(scene.game->CompletedData().coin, 10);
  scene.game->Prepare();
  EXPECT_EQ(scene.game->CompletedData().coin, 0) << "a new attempt counts from zero";
}

TEST(LevelLifecycle, RaisedStartingStonesTopUpTheCargoLoweredOnesRemoveNothing) {
  ::Testing::TestWorld world;
  LifecycleScene scene(WithTruck);
  EventLog log(scene.game);
  Initialize(world, scene, log);
  // A multiplier of 1 gives 3 + 4 × 1 − 4 = 3, the number already loaded, so raising it to 2
  // leaves 4 stones to add.
  ASSERT_EQ(scene.stones->Count(), 3);

  PlayerData::GameData().SetStoneMultiplier(2);  // 3 + 4 × 2 − 4 = 7 starting stones
  ASSERT_EQ(PlayerData::GameData().GetNumberOfStones(), 7);
  world.StepFrames(1);  // the bus delivers on the main queue
  EXPECT_EQ(scene.stones->Count(), 7);

  // The formula gives 3 again, yet the four added stones stay: a target below the present count
  // takes nothing off.
  PlayerData::GameData().SetStoneMultiplier(1);
  world.StepFrames(1);
  EXPECT_EQ(scene.stones->Count(), 7);
}

TEST(LevelLifecycle, SettingsReachAudioAndVibrationAtStartAndOnEveryChange) {
  ::Testing::TestWorld world;
  // The scene sets this directory too, but here the settings are touched before the scene exists.
  Engine::Resources::SetDataDirectory(FixturesDir());
  // Set before the scene is built, so the controller can learn of it only by reading the settings
  // as it starts, not from a change event.
  PlayerData::SettingsData().SetMuteSfx(true);
  LifecycleScene scene;
  EXPECT_TRUE(Korvo::Media::AudioService::MuteSfx());
  EXPECT_FALSE(Korvo::Media::AudioService::MuteMaster());
  EXPECT_TRUE(Korvo::Vibration::VibrationService::IsEnabled());

  // No frame is stepped between these changes and their checks: a setting reaches the services
  // before its setter returns, unlike a new stone count, which has to wait for the message bus.
  PlayerData::SettingsData().SetMuteMaster(true);
  PlayerData::SettingsData().SetVibration(false);
  EXPECT_TRUE(Korvo::Media::AudioService::MuteMaster());
  EXPECT_FALSE(Korvo::Vibration::VibrationService::IsEnabled());
}

namespace {
// Counts its initializations and offers a root object whose visibility a test can watch. The test
// hands it to nobody, so it has to be found in the scene through its component.
class FakeConsole : public Korvo::BaseBehaviour, public IDebugConsole {
 public:
  int initialized = 0;
  Engine::GameObject* root = nullptr;
  void Initialize() override { ++initialized; }
  Engine::GameObject* Root() const override { return root; }
};
}  // namespace

TEST(LevelLifecycle, AdminModeMessageShowsTheDebugConsoleOnlyWithADebugger) {
  for (bool hasDebugger : {true, false}) {
    ::Testing::TestWorld world;
    Engine::Resources::SetDataDirectory(FixturesDir());
    // The configuration is replaced before the scene is built, so the controller meets this
    // round's _hasDebugger from the start. One key is laid over the loaded values.
    GameConfigurationData config = GameConfiguration::Load();
    config.Apply(nlohmann::json{{"_hasDebugger", hasDebugger}}, "test");
    GameConfiguration::SetInstance(config);
    auto* console = Engine::GameObject::Create("Console")->AddComponent<FakeConsole>();
    console->root = Engine::GameObject::Create("ConsoleRoot");
    // Hidden at first, so an active root later on is the work of the message.
    console->root->SetActive(false);
    LifecycleScene scene;

    MessageAggregator::Instance().Publish(AdminModeMessage{true});
    world.StepFrames(1);
    EXPECT_EQ(console->initialized, hasDebugger ? 1 : 0);
    EXPECT_EQ(console->root->ActiveSelf(), hasDebugger);
    // Hiding the console does not initialize it again: with a debugger the count stays at 1,
    // without one at 0.
    MessageAggregator::Instance().Publish(AdminModeMessage{false});
    world.StepFrames(1);
    EXPECT_EQ(console->initialized, hasDebugger ? 1 : 0);
    EXPECT_FALSE(console->root->ActiveSelf());
  }
}

TEST(LevelLifecycle, RewardObjectsAreShownReplacedClaimedAndCleared) {
  ::Testing::TestWorld world;
  auto* treasures = Engine::GameObject::Create("Treasures")->AddComponent<FakeTreasures>();
  LifecycleScene scene([](GameManager::SceneReferences& refs) {
    refs.deserveContainerTransform = Engine::GameObject::Create("DeserveContainer")->GetTransform();
  });
  scene.game->SetDeserveTreasures(treasures);
  FakeTreasure* a = FakeTreasure::Make("a");
  FakeTreasure* b = FakeTreasure::Make("b");
  Calls().clear();

  scene.game->CustomizationChange(a);
  scene.game->CustomizationChange(a);  // the same one stays
  scene.game->CustomizationChange(b);
  scene.game->CustomizationActivate(false);
  scene.game->DeserveTreasureActivate(a);
  scene.game->ClaimDeserveTreasure();
  scene.game->LostDeserveTreasure();
  scene.game->ClearDeserveTreasure();
  scene.game->ClearDeserveTreasure();  // nothing shown any more

  // Showing a a second time creates it again but does not destruct it; showing b first destructs
  // a. CustomizationActivate(false) destructs b. Claim and Lost each reset the progress view but
  // leave a on show, so the first clear still finds it to destruct and the second finds nothing.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a CreateObject DeserveContainer", "a CreateObject DeserveContainer",
                                               "a Destruct", "b CreateObject DeserveContainer", "b Destruct",
                                               "a CreateObject DeserveContainer", "a Claim", "treasures Reset",
                                               "a Lost", "treasures Reset", "a Destruct"}));

  // A reward object or progress view that goes with its screen is let go, never called.
  scene.game->DeserveTreasureActivate(b);
  Engine::Object::Destroy(b->GetGameObject());
  Engine::Object::Destroy(treasures->GetGameObject());
  world.StepFrames(1);
  // Cleared after the frame in which both objects go, so only calls made by the two methods below
  // would show.
  Calls().clear();
  scene.game->ClaimDeserveTreasure();
  scene.game->ClearDeserveTreasure();
  EXPECT_EQ(Calls(), std::vector<std::string>{});
  EXPECT_EQ(scene.game->CurrentTreasureCreator(), nullptr);
}

TEST(LevelLifecycle, ReadyLevelBringsTheCustomizationStandToTheTruck) {
  ::Testing::TestWorld world;
  Engine::Transform* stand = nullptr;
  Engine::Transform* follower = nullptr;
  // Runs inside the LifecycleScene constructor, so the captured pointers are filled before the
  // next statement uses them.
  LifecycleScene scene([&](GameManager::SceneReferences& refs) {
    stand = Engine::GameObject::Create("CustomizationContainer")->GetTransform();
    follower = Engine::GameObject::Create("Follower")->GetTransform();
    refs.customizationContainerTransform = stand;
    refs.controller = follower;
  });
  // Set after construction, so the stand cannot have taken this position from a value read while
  // the scene was built.
  follower->SetPosition(Engine::Vector3(2, 0, 10));
  Engine::Vector3 seenAtReady;
  // Samples the position inside the event. A check made only after Initialize could not tell a
  // move before the event from one just after it.
  scene.game->LevelInitialized.Add([&] { seenAtReady = stand->Position(); });
  EventLog log(scene.game);
  Initialize(world, scene, log);
  EXPECT_EQ(seenAtReady, Engine::Vector3(2, 0, 10)) << "moved before LevelInitialized is raised";
}
