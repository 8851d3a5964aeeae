/*
 * Follows the player's stored level record from its JSON text to the level in play. Reading the
 * record restores or creates the number and status; PlayerData::Level() then also puts a level in
 * play, moving past a stored win first, and hands out the same record on later calls. Changes made
 * directly on the record stay in memory, while the PlayerData steps write them to the store.
 * Levels come from the fixture catalogue, so the data directory has to be set before levels are
 * looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/shared/GameConfiguration.h"
#include "game/data/JsonPrefs.h"
#include "game/data/LevelPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/level/LevelManager.h"
#include "platform/core/Templates.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Serialization::JsonPrefs;

namespace {

constexpr const char* kLevelKey = "KorvoBlockhaulLevelPrefsData";

// Catalogue: tutorial level 1 and levels 2, 3, 7 and 8.
class LevelProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Resources::SetDataDirectory(Testing::FixtureFolder("game/data/fixtures"));
    LevelManager::Reset();
  }
  std::string Stored() { return Engine::Prefs::GetString(kLevelKey); }
  Testing::TestWorld world;
};

TEST_F(LevelProgress, AFirstStartStoresLevelOneAndPlaysTheTutorial) {
  auto raw = JsonPrefs::Read<LevelPrefsData>();
  EXPECT_EQ(Stored(), R"({"CurrentID":1,"Status":0})");
  EXPECT_EQ(raw->Data(), nullptr) << "reading alone puts no level in play";

  LevelPrefsData& level = PlayerData::Level();
  EXPECT_EQ(level.NumberOf(), 1);
  EXPECT_EQ(level.Status(), LevelStatus::None);
  ASSERT_NE(level.Data(), nullptr);
  EXPECT_EQ(*level.Data(), *LevelManager::FindLevelData(1));
  EXPECT_TRUE(PlayerData::IsTutorial());
  EXPECT_EQ(&PlayerData::Level(), &level) << "every access hands out the same record";
  ILevel& asLevel = level;
  EXPECT_EQ(asLevel.NumberOf(), 1);
}

// What the stored progress record becomes when the game starts.
TEST_F(LevelProgress, TheStartUpAdvancesOnlyPastAStoredWin) {
  // Status 1 is a win and 2 a failure. A stored win on 7 becomes 8 with status 0 and is saved at
  // once, while a failure on 7 is played again with the status cleared in memory and the text left
  // alone. Number 5 is not in the catalogue, yet it still gets a level with that ID.
  struct Case {
    const char* stored;
    int32_t number;
    const char* storedAfterStart;
  } cases[] = {
      {R"({"CurrentID":7,"Status":1})", 8, R"({"CurrentID":8,"Status":0})"},
      {R"({"CurrentID":7,"Status":2})", 7, R"({"CurrentID":7,"Status":2})"},  // saved only on the next change
      {R"({"CurrentID":3,"Status":0})", 3, R"({"CurrentID":3,"Status":0})"},
      {R"({"CurrentID":8,"Status":1})", 9, R"({"CurrentID":9,"Status":0})"},  // past the catalogue
      {R"({"Status":1})", 2, R"({"CurrentID":2,"Status":0})"},               // the number defaults to 1
      {R"({"CurrentID":5})", 5, R"({"CurrentID":5})"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // This world sits inside the fixture's own, so the steps of SetUp are repeated for it. The
    // text has to be stored before the first PlayerData::Level(), which reads it and from then on
    // returns the same record.
    Testing::TestWorld run;  // a fresh start of the game
    Engine::Resources::SetDataDirectory(Testing::FixtureFolder("game/data/fixtures"));
    LevelManager::Reset();
    Engine::Prefs::SetString(kLevelKey, c.stored);

    LevelPrefsData& level = PlayerData::Level();
    EXPECT_EQ(level.NumberOf(), c.number);
    EXPECT_EQ(level.Status(), LevelStatus::None);
    ASSERT_NE(level.Data(), nullptr);
    EXPECT_EQ(level.Data()->ID, c.number);
    EXPECT_EQ(Stored(), c.storedAfterStart);
  }
}

TEST_F(LevelProgress, ANumberBeyondTheCatalogueIsPlayedAsAGeneratedLevel) {
  Engine::Prefs::SetString(kLevelKey, R"({"CurrentID":12,"Status":0})");
  const LevelData* data = PlayerData::Level().Data();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(LevelManager::FindLevelData(12), nullptr);
  EXPECT_EQ(data->ID, 12);
  // A renumbered copy of a catalogue level other than the first.
  int copies = 0;
  // Giving each copy the ID 12 leaves the other fields to decide the comparison. A count of 1
  // requires a match and also that no second candidate has the same content.
  for (const LevelData& authored : LevelManager::Levels()) {
    LevelData renumbered = authored;
    renumbered.ID = 12;
    if (authored.ID != 1 && renumbered == *data) ++copies;
  }
  EXPECT_EQ(copies, 1);
  EXPECT_FALSE(PlayerData::IsTutorial());
}

TEST_F(LevelProgress, LoadingTheLevelInPlayChangesNothing) {
  LevelPrefsData& level = PlayerData::Level();
  level.SetStatus(LevelStatus::Failed);
  const LevelData* before = level.Data();
  // Level 1 is already in play, so Load neither clears the Failed status nor replaces the data;
  // the unchanged pointer shows the latter.
  level.Load(1);
  EXPECT_EQ(level.Status(), LevelStatus::Failed);
  EXPECT_EQ(level.Data(), before);

  // A record read but not yet initialised has no level in play: Load does load it.
  LevelPrefsData fresh;
  fresh.SetStatus(LevelStatus::Failed);
  fresh.Load(1);
  EXPECT_EQ(fresh.Status(), LevelStatus::None);
  ASSERT_NE(fresh.Data(), nullptr);
  EXPECT_EQ(fresh.Data()->ID, 1);
}

TEST_F(LevelProgress, MovingBetweenLevelsSavesOnlyThroughThePlayerDataSteps) {
  LevelPrefsData& level = PlayerData::Level();
  level.SetStatus(LevelStatus::Succeed);
  level.Load(3);
  EXPECT_EQ(level.NumberOf(), 3);
  EXPECT_EQ(level.Status(), LevelStatus::None);
  EXPECT_EQ(level.Data()->Seed(), 77);
  EXPECT_EQ(Stored(), R"({"CurrentID":1,"Status":0})") << "Load does not save";

  // Counts on from the 3 that was loaded but not saved, so the stored number jumps from 1 to 4.
  PlayerData::NextLevel();
  EXPECT_EQ(level.NumberOf(), 4);
  EXPECT_EQ(Stored(), R"({"CurrentID":4,"Status":0})");

  PlayerData::LoadLevel(2);
  EXPECT_EQ(Stored(), R"({"CurrentID":2,"Status":0})");
  level.SetStatus(LevelStatus::Failed);
  // Saves with the Failed status kept: the text ends with Status 2 and the level in play is still
  // 2.
  PlayerData::ResetLevel();
  EXPECT_EQ(Stored(), R"({"CurrentID":2,"Status":2})");
  EXPECT_EQ(level.Data()->ID, 2);
}

TEST_F(LevelProgress, BoostersComeFromTheLevelOrFromTheConfigurationWhenTheLevelNamesNone) {
  GameConfigurationData config;
  // The entries 1 and 0 give FreezeBooster and then HintBooster, so the configured order is kept.
  // Having no level in play and having a level without a list, such as 3, both fall back to these.
  ASSERT_TRUE(config.Apply({{"_defaultBoosters", {1, 0}}}, "test configuration").empty());
  GameConfiguration::SetInstance(config);
  auto names = [](const std::vector<Korvo::Type>& types) {
    std::vector<std::string> out;
    for (auto& t : types) out.emplace_back(t.Name());
    return out;
  };
  struct Case {
    int32_t level;
    std::vector<std::string> boosters;
  } cases[] = {
      {2, {"FreezeBooster"}},
      {7, {"HintBooster", "FreezeBooster"}},
      {8, {}},                                  // an empty list offers none
      {3, {"FreezeBooster", "HintBooster"}},    // no list: the defaults
  };
  LevelPrefsData level;
  EXPECT_EQ(names(level.GetBoosters()), (std::vector<std::string>{"FreezeBooster", "HintBooster"})) << "no level in play";
  for (auto& c : cases) {
    level.Load(c.level);
    EXPECT_EQ(names(level.GetBoosters()), c.boosters) << "level " << c.level;
  }
}

TEST_F(LevelProgress, AWinSurvivesARestartAndIsNotReplayed) {
  LevelPrefsData& level = PlayerData::Level();
  level.SetStatus(LevelStatus::Succeed);
  // SetStatus alone does not reach the store, so the win has to be saved before the restart. The
  // next start then finds level 1 marked as won and moves on to 2.
  PlayerData::SaveLevel();
  world.StepFrames(1);
  Engine::Prefs::Store().FinishWrites();  // as a game that ends does

  Engine::Runtime restart;  // the same save folder, a new start
  LevelManager::Reset();
  EXPECT_EQ(PlayerData::Level().NumberOf(), 2);
  EXPECT_EQ(PlayerData::Level().Data()->ID, 2);
}

}  // namespace
