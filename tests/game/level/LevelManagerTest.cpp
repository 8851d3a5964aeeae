/*
 * Checks how the level catalogue is built and queried: levels.txt names the JSON files, their
 * records form the list, and remote records then replace entries by position. Each test owns a
 * TestWorld, prepares the data it needs, points Resources or RemoteConfig at it and then loads,
 * either with Initialize or through the first lookup. A loaded catalogue is kept, so loading it a
 * second time needs a Reset first. Expected IDs and lengths show which source record came through,
 * and log text shows why another did not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/level/LevelFixtures.h"
#include "game/level/LevelManager.h"
#include "game/level/RandomGenerator.h"
#include "platform/core/Application.h"
#include "platform/services/RemoteConfig.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::LogLevel;

namespace {
// Levels() returns what is already loaded and does not load by itself, so a test has to call
// Initialize or a lookup first. The IDs stay in catalogue order, which the position checks below
// depend on.
std::vector<int32_t> CatalogueIds() {
  std::vector<int32_t> ids;
  for (const auto& l : LevelManager::Levels()) ids.push_back(l.ID);
  return ids;
}

// A levels document with the given IDs; each record remembers its ID in its "Length".
std::string LevelsText(int32_t first, int32_t last, nlohmann::json extra = nlohmann::json::object()) {
  // Each record starts as a copy of extra, then ID and Length are set over it, so extra can add
  // fields but cannot change these two. Length = 100 + ID survives renumbering and so identifies
  // the source: a copy with Length 120 came from level 20.
  nlohmann::json levels = nlohmann::json::array();
  for (int32_t id = first; id <= last; ++id) {
    nlohmann::json l = extra;
    l["ID"] = id;
    l["Length"] = 100 + id;
    levels.push_back(l);
  }
  return nlohmann::json{{"Levels", levels}}.dump();
}

// Writes the override file into this world's save folder. Reload has to follow the write, because
// RemoteConfig would otherwise go on answering from what it read before.
void WriteRemote(const Testing::TestWorld& world, const nlohmann::json& content) {
  LevelFixtures::WriteFile(std::filesystem::path(world.SaveDir()) / "remote_config.json", content.dump());
  Engine::RemoteConfig::Reload();
}

class LevelManagerTest : public ::testing::Test {
 protected:
  // The world member is constructed before SetUp runs, so the fixture folder is selected with the
  // world already in place.
  void SetUp() override { LevelFixtures::UseFixtures(); }
  Testing::TestWorld world;
};
}  // namespace

TEST_F(LevelManagerTest, CatalogueFollowsTheIndexAndSkipsOtherNames) {
  // These two checks must come before the lookup: neither call loads anything, while
  // FindLevelData(3) below fills the whole catalogue on demand.
  EXPECT_TRUE(LevelManager::Levels().empty());
  EXPECT_FALSE(LevelManager::IsInitialized());
  const LevelData* three = LevelManager::FindLevelData(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->Length, 12);
  EXPECT_EQ(CatalogueIds(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(LevelManager::FindLevelData(4)->Seed(), 7);
  EXPECT_EQ(LevelManager::FindLevelData(9), nullptr);
  EXPECT_EQ(world.Log()->Count(LogLevel::Error), 0);
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 0);

  // Names are split at bars and line breaks, trimmed, and dropped when nothing is left. Here the
  // blank pieces come from the break after the first bar and from the double bar at the end, so
  // two names remain.
  EXPECT_EQ(LevelManager::SplitIndex(" LevelData_1.json |\r\nLevelData_2.json||\n"),
            (std::vector<std::string>{"LevelData_1.json", "LevelData_2.json"}));
}

TEST_F(LevelManagerTest, BrokenOrMissingFilesAreLoggedAndTheRestLoads) {
  // MakeDataDir starts from the fixtures and applies the listed changes. LevelData_gone.json is
  // named in the index but gets no content, and the three faulty names stand between the two good
  // files to show that loading goes on past them.
  std::string dir = LevelFixtures::MakeDataDir(
      world.SaveDir(), {{"levels.txt", "LevelData_1_3.json|LevelData_bad.json|LevelData_gone.json|LevelData_empty.json|LevelData_4_5.json"},
                        {"LevelData_bad.json", "{\"Levels\": [\n{\"ID\": 8,,}]}"},
                        {"LevelData_empty.json", ""}});
  Engine::Resources::SetDataDirectory(dir);
  LevelManager::Initialize();
  EXPECT_EQ(CatalogueIds(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Error, "LevelData_bad.json:2:"));
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Error, "LevelData_gone.json: listed in levels.txt but missing"));
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Error, "LevelData_empty.json: the file is empty"));

  // A value of nullopt leaves the file out of the folder. The separate name "noindex" keeps this
  // folder apart from the one made above.
  std::string noIndex = LevelFixtures::MakeDataDir(world.SaveDir(), {{"levels.txt", std::nullopt}}, "noindex");
  Engine::Resources::SetDataDirectory(noIndex);
  // LoadLevels reads the current folder again and returns the result, so it comes back empty
  // although the catalogue from Initialize held five levels.
  EXPECT_TRUE(LevelManager::LoadLevels().empty());
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Error, "levels.txt: the level index is missing"));
}

TEST_F(LevelManagerTest, BeyondTheCatalogueACopyOfAnotherLevelIsRenumbered) {
  std::string dir = LevelFixtures::MakeDataDir(world.SaveDir(), {{"levels.txt", "LevelData_1_50.json"},
                                                                 {"LevelData_1_50.json", LevelsText(1, 50)}});
  Engine::Resources::SetDataDirectory(dir);
  // IDs 2..50 remain after removing 1 (49 of them); the first draw for seed 51 is
  // 794427846, and trunc(794427846 / 2147483647 × 49) = 18, so ids[18] = level 20.
  LevelData got = RandomLevel::Get(51);
  // The copy takes the requested number, while its Length of 120 = 100 + 20 still shows that level
  // 20 was the source.
  EXPECT_EQ(got.ID, 51);
  EXPECT_EQ(got.Length, 120);
  EXPECT_EQ(got.Seed(), 51) << "without a seed of its own the copy seeds with its new number";
  ASSERT_NE(LevelManager::FindLevelData(20), nullptr);
  // Renumbering must work on a copy. If it touched the stored record, level 20 would vanish from
  // the catalogue and a later choice from the same candidates would differ.
  EXPECT_EQ(LevelManager::FindLevelData(20)->ID, 20);
  EXPECT_EQ(LevelManager::FindLevelData(20)->Seed(), 20);
  EXPECT_EQ(LevelManager::FindLevelData(51), nullptr);
  // The choice consumed the first value of seed 51's shared sequence; the next seeded
  // call continues it (second draw: trunc(1678633972 / M × 49) = 38).
  EXPECT_EQ(RandomGenerator::GetSeed(), 51);
  EXPECT_EQ(RandomGenerator::Next(0, 49, 51), 38);

  // The same number gives the same level even while seed 51's sequence is running (as it
  // is after that level's road was laid from seed 51).
  EXPECT_EQ(LevelManager::GetLevelOrRandom(51), got);
  // Had the second choice merely continued the running sequence, it would have used the third draw
  // and this call the fourth. Getting the second draw again shows that the choice restarts the
  // seed.
  EXPECT_EQ(RandomGenerator::Next(0, 49, 51), 38) << "and the draws after the choice are the same again";
  // A number the catalogue holds is answered with its own record, with no draw for a substitute:
  // Length 107 = 100 + 7.
  EXPECT_EQ(LevelManager::GetLevelOrRandom(7).ID, 7);
  EXPECT_EQ(LevelManager::GetLevelOrRandom(7).Length, 107);
}

TEST_F(LevelManagerTest, ACopyKeepsASeedOfItsOwn) {
  // Fixtures 1..5: candidates 2, 3, 4, 5. Seed 6 draws 1848543519 first: index
  // trunc(0.86 × 4) = 3, level 5, without a seed. Seed 13 picks index 2, level 4, which
  // stores seed 7.
  LevelData six = RandomLevel::Get(6);
  EXPECT_EQ(six.ID, 6);
  EXPECT_EQ(six.Seed(), 6);
  // IDs cannot identify the source after renumbering, so the road types are compared with those of
  // level 5.
  EXPECT_EQ(six.RoadTypes, LevelManager::FindLevelData(5)->RoadTypes);
  LevelData thirteen = RandomLevel::Get(13);
  EXPECT_EQ(thirteen.ID, 13);
  // A stored seed travels with the copy, so level 13 is laid out from 7, not from 13. Only a
  // source without a seed falls back to its new number, as level 6 does above.
  EXPECT_EQ(thirteen.Seed(), 7);
  EXPECT_EQ(thirteen.Length, LevelManager::FindLevelData(4)->Length);
}

TEST_F(LevelManagerTest, ACatalogueWithNothingToReplayFallsBackAndSaysSo) {
  std::string dir = LevelFixtures::MakeDataDir(world.SaveDir(), {{"levels.txt", "LevelData_one.json"},
                                                                 {"LevelData_one.json", LevelsText(1, 1)}});
  Engine::Resources::SetDataDirectory(dir);
  // Level 1 is excluded from the candidates, which leaves none here. The record of level 1 is then
  // used after all, as Length 101 shows, and the error is logged.
  LevelData got = RandomLevel::Get(9);
  EXPECT_EQ(got.ID, 9);
  EXPECT_EQ(got.Length, 101);
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Error, "no level other than 1"));

  // Without the Reset the one-level catalogue would still be loaded and the new folder would not
  // be read.
  LevelManager::Reset();
  std::string empty = LevelFixtures::MakeDataDir(world.SaveDir(), {{"levels.txt", ""}}, "empty");
  Engine::Resources::SetDataDirectory(empty);
  LevelData fallback = RandomLevel::Get(3);
  EXPECT_EQ(fallback.ID, 3);
  // 20 does not fit the 100 + ID pattern, so this length comes from no record written by the test.
  EXPECT_EQ(fallback.Length, 20);
}

TEST_F(LevelManagerTest, RemoteLevelsReplaceTheFirstEntriesByPosition) {
  // Three remote records take positions 0 to 2 whatever their IDs are, so levels 1 to 3 disappear
  // and 4 and 5 stay. The unrelated key "other" causes no error.
  WriteRemote(world, {{"LevelData_1_50", LevelsText(100, 102)}, {"other", 5}});
  LevelManager::Initialize();
  EXPECT_EQ(CatalogueIds(), (std::vector<int32_t>{100, 101, 102, 4, 5}));
  EXPECT_EQ(LevelManager::FindLevelData(100)->Length, 200);
  EXPECT_EQ(LevelManager::FindLevelData(1), nullptr);
  EXPECT_EQ(world.Log()->Count(LogLevel::Error), 0);
}

TEST_F(LevelManagerTest, RemoteLevelsBeyondTheCatalogueAreIgnored) {
  // IDs 11 to 17 are seven records for five positions: 11 to 15 replace the catalogue and the last
  // two are dropped with a warning.
  WriteRemote(world, {{"LevelData_1_50", LevelsText(11, 17)}});
  LevelManager::Initialize();
  EXPECT_EQ(CatalogueIds(), (std::vector<int32_t>{11, 12, 13, 14, 15}));
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "2 entries beyond the catalogue's 5 levels are ignored"));
}

TEST_F(LevelManagerTest, BadRemoteLevelsAreLoggedAndIgnored) {
  struct Case {
    nlohmann::json remote;
    const char* logged;
  };
  // The expected fragments give the path to the fault. Levels[0].Gates[0][0][1] is the first
  // record, first lane, first gate, second element, which is the gate's text.
  const Case cases[] = {
      {{{"LevelData_1_50", "{\"Levels\": [ {\"ID\": 2 ]}"}}, "remote LevelData_1_50"},
      {{{"LevelData_1_50", LevelsText(1, 2, {{"Gates", {{{"0", "x", "10"}}}}})}}, "Levels[0].Gates[0][0][1]"},
      {{{"LevelData_1_50", LevelsText(1, 2, {{"Obstacles", {{}, {}, {}, {{0, 5}}}}})}}, "Levels[0].Obstacles[3]"},
      {{{"LevelData_1_50", R"({"Levels": [{"ID": "one"}]})"}}, "Levels[0].ID"},
      // Each of these once stopped the game on every start, or put it out of memory.
      {{{"LevelData_1_50", R"({"Levels": [{"ID": 1, "Seed": 1e400}]})"}}, "Levels[0].Seed: the number 1e400 is out of range"},
      {{{"LevelData_1_50", R"({"Levels": [{"ID": 1, "Length": 2000000000}]})"}}, "Levels[0].Length: a road has at most 1000 sections"},
      {{{"LevelData_1_50", LevelsText(1, 2, {{"Gates", {{{"0", "x-3", "10"}}}}})}}, "gives -30 stones to a truck carrying 10"},
      {{{"LevelData_1_50", R"({"Levels": []})"}}, "the file holds no level"},
  };
  for (const auto& c : cases) {
    LevelManager::Reset();
    // Clearing the log for each case matters because all cases end in the same "ignored" warning,
    // and one left from an earlier case would satisfy the check.
    world.Log()->Clear();
    WriteRemote(world, c.remote);
    LevelManager::Initialize();
    // One fault discards the remote set as a whole; the packaged levels stay complete and are not
    // mixed with the remote records that could be read.
    EXPECT_EQ(CatalogueIds(), (std::vector<int32_t>{1, 2, 3, 4, 5})) << c.remote.dump();
    EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, c.logged)) << c.remote.dump();
    EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "the remote levels are ignored")) << c.remote.dump();
    EXPECT_EQ(world.Log()->Count(LogLevel::Error), 0) << "the remote side is not ours to stop the game over";
  }
}

TEST_F(LevelManagerTest, RemoteConfigurationFileItself) {
  // An inline object stands for its JSON text; an empty text means no override.
  WriteRemote(world, {{"LevelData_1_50", nlohmann::json::parse(LevelsText(60, 60))}, {"n", 3}, {"gone", nullptr}});
  EXPECT_EQ(Engine::RemoteConfig::GetString("n"), "3");
  EXPECT_FALSE(Engine::RemoteConfig::GetString("gone"));
  EXPECT_FALSE(Engine::RemoteConfig::GetString("absent"));
  LevelManager::Initialize();
  // The single remote record replaces position 0 only, hence the check of the front entry.
  EXPECT_EQ(CatalogueIds().front(), 60);

  LevelManager::Reset();
  WriteRemote(world, {{"LevelData_1_50", ""}});
  LevelManager::Initialize();
  EXPECT_EQ(CatalogueIds().front(), 1);

  // A broken file is reported once, naming it, and counts as empty.
  LevelManager::Reset();
  LevelFixtures::WriteFile(std::filesystem::path(world.SaveDir()) / "remote_config.json", "{\"LevelData_1_50\": ");
  Engine::RemoteConfig::Reload();
  // The log is cleared after Reload and the warning is still expected below, so the file is parsed
  // when a value is first asked for, not in Reload.
  world.Log()->Clear();
  LevelManager::Initialize();
  EXPECT_FALSE(Engine::RemoteConfig::GetString("LevelData_1_50"));
  EXPECT_EQ(CatalogueIds().front(), 1);
  // The count is taken after both Initialize and GetString, so a further read of the broken file
  // must not log it again.
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "remote_config.json:1:"));

  // So is a number the reader cannot hold, with its field.
  LevelManager::Reset();
  LevelFixtures::WriteFile(std::filesystem::path(world.SaveDir()) / "remote_config.json", R"({"n": 3, "m": 1e400})");
  Engine::RemoteConfig::Reload();
  world.Log()->Clear();
  LevelManager::Initialize();
  // The field n is valid in itself, but one unreadable number makes the whole file count as empty.
  EXPECT_FALSE(Engine::RemoteConfig::GetString("n"));
  EXPECT_EQ(CatalogueIds().front(), 1);
  // Column 15 is where 1e400 begins in the text, counting the opening brace as column 1. The value
  // exceeds the range of a double, which ends near 1.8e308.
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "remote_config.json:1:15: m: the number 1e400 is out of range"));
}
