/*
 * Checks how level files are turned from JSON into records and back. Most tests pass a single
 * record through a helper that wraps it in a whole document, so the normal parser runs, including
 * its error paths. They cover default values, the rule that picks the seed, a full record with a
 * round trip, and the refusal of wrong input. A refusal is an exception that carries the file name
 * and either the path of the field or the line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/LevelData.h"
#include "platform/storage/Json.h"

using namespace Korvo::Blockhaul;

namespace {
LevelData Record(const std::string& text) {
  // The fixed file name is what the error tests expect to find in the exception. at(0) throws if
  // the parser returned no level.
  return LevelsData::Parse("{\"Levels\": [" + text + "]}", "LevelData_9.json").Levels.at(0);
}
}  // namespace

TEST(LevelDataTest, EveryKeyIsOptional) {
  LevelData d = Record("{}");
  EXPECT_EQ(d.ID, 1);
  EXPECT_FALSE(d.Boosters.has_value());
  EXPECT_EQ(d.GameMode, GameModeType::Default);
  EXPECT_TRUE(d.RoadTypes.empty());
  EXPECT_EQ(d.Length, 20);
  EXPECT_TRUE(d.Obstacles.empty() && d.Stones.empty() && d.Coins.empty() && d.Keys.empty() && d.Golds.empty() && d.Gates.empty());
  // -1 stands for "no seed stored", and the effective seed then falls back to the ID, here the
  // default 1.
  EXPECT_EQ(d.StoredSeed(), -1);
  EXPECT_EQ(d.Seed(), 1);
  // Null keeps the default too, except for the booster list where null means "default list".
  LevelData n = Record(R"({"ID": 4, "Length": null, "Stones": null, "Boosters": null, "Seed": null})");
  EXPECT_EQ(n.Length, 20);
  EXPECT_FALSE(n.Boosters.has_value());
  EXPECT_EQ(n.Seed(), 4);
  EXPECT_TRUE(LevelsData::Parse("{}", "x.json").Levels.empty());
}

TEST(LevelDataTest, EffectiveSeedIsTheIdUnlessOneIsStored) {
  EXPECT_EQ(Record(R"({"ID": 12})").Seed(), 12);
  EXPECT_EQ(Record(R"({"ID": 12, "Seed": 7})").Seed(), 7);
  EXPECT_EQ(Record(R"({"ID": 3, "Seed": -1})").Seed(), 3);
  LevelData d = Record(R"({"ID": 12})");
  // The fallback is worked out on each request and not copied while parsing, so a changed ID also
  // changes the seed until one is set.
  d.ID = 40;
  EXPECT_EQ(d.Seed(), 40);
  d.SetSeed(5);
  EXPECT_EQ(d.Seed(), 5);
  // Written out, "Seed" carries the effective seed.
  EXPECT_EQ(Record(R"({"ID": 12})").ToJson()["Seed"], 12);
}

TEST(LevelDataTest, ReadsAWholeRecord) {
  LevelData d = Record(R"({
    "ID": 6, "GameMode": -1, "Boosters": [1, 0], "RoadTypes": [1, 0, 2], "Length": 9,
    "Obstacles": [[], [[3, 40, 80.5]], [[0, 10]]],
    "Stones": [[1, 2], [], [3]], "Coins": [[4]], "Keys": [[], [5]], "Golds": [[], [], [6]],
    "Gates": [[[0, "+5", 60], ["1", "x2", "60.5"]], [], [[2, "-3", 1e2]]],
    "Seed": 77})");
  EXPECT_EQ(d.ID, 6);
  EXPECT_EQ(d.GameMode, GameModeType::Tutorial);
  // Lists hold enum numbers and keep their order: [1, 0] becomes Freeze, then Hint.
  EXPECT_EQ(d.Boosters, (std::vector<BoosterType>{BoosterType::Freeze, BoosterType::Hint}));
  EXPECT_EQ(d.RoadTypes, (std::vector<RoadType>{RoadType::Straight, RoadType::Default, RoadType::Finish}));
  EXPECT_EQ(d.Length, 9);
  ASSERT_EQ(d.Obstacles.size(), 3u);
  EXPECT_EQ(d.Obstacles[1], (std::vector<std::vector<float>>{{3, 40, 80.5f}}));
  EXPECT_EQ(d.Stones, (std::vector<std::vector<float>>{{1, 2}, {}, {3}}));
  EXPECT_EQ(d.Keys[1], std::vector<float>{5});
  // Gate values may be numbers or strings; both become text.
  EXPECT_EQ(d.Gates[0], (std::vector<std::vector<std::string>>{{"0", "+5", "60"}, {"1", "x2", "60.5"}}));
  // The number 1e2 is turned into the text "100", whereas text in the file, such as "60.5" above,
  // is kept as it is.
  EXPECT_EQ(d.Gates[2], (std::vector<std::vector<std::string>>{{"2", "-3", "100"}}));
  EXPECT_EQ(d.Seed(), 77);
  // An empty list is a value of its own: the optional is set and holds no boosters, unlike an
  // absent or null one.
  EXPECT_EQ(Record(R"({"Boosters": []})").Boosters, std::vector<BoosterType>{});

  // Writing and reading back gives the same record.
  nlohmann::json written = LevelsData{{d}}.ToJson();
  EXPECT_EQ(LevelsData::Parse(written.dump(), "again.json").Levels.at(0), d);
}

TEST(LevelDataTest, BadValuesNameTheFileAndTheField) {
  struct Case {
    const char* record;
    const char* field;
    const char* message;
  };
  // The field path counts from 0 at every level: Stones[0][1] is the second distance in the first
  // lane. 3000000000 is a whole number but exceeds the 32-bit maximum of 2147483647, so it gets a
  // different message from "3" or 2.5.
  const Case cases[] = {
      {R"({"ID": "3"})", "Levels[0].ID", "expected a whole number"},
      {R"({"ID": 2.5})", "Levels[0].ID", "expected a whole number"},
      {R"({"Length": 3000000000})", "Levels[0].Length", "out of range"},
      {R"({"Stones": [[1, "a"]]})", "Levels[0].Stones[0][1]", "expected a number"},
      {R"({"Stones": [1, 2]})", "Levels[0].Stones[0]", "expected an array"},
      {R"({"Obstacles": [[[3, "x"]]]})", "Levels[0].Obstacles[0][0][1]", "expected a number"},
      {R"({"Gates": [[[0, "+5", true]]]})", "Levels[0].Gates[0][0][2]", "expected a number or a string"},
      {R"({"RoadTypes": {"a": 1}})", "Levels[0].RoadTypes", "expected an array"},
      {R"({"Boosters": ["Hint"]})", "Levels[0].Boosters[0]", "expected a whole number"},
      {R"(7)", "Levels[0]", "expected a level object"},
  };
  for (const auto& c : cases) {
    try {
      Record(c.record);
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.record;
    } catch (const Engine::JsonException& ex) {
      EXPECT_EQ(ex.Error().file, "LevelData_9.json") << c.record;
      EXPECT_EQ(ex.Error().field, c.field) << c.record;
      // Looks for a part of the message, so further wording around it may change freely.
      EXPECT_NE(ex.Error().message.find(c.message), std::string::npos) << c.record << ": " << ex.Error().message;
    }
  }
}

TEST(LevelDataTest, BrokenDocumentsAreRefusedWithWhere) {
  try {
    LevelsData::Parse("{\"Levels\": [\n  {\"ID\": 1,}\n]}", "LevelData_2.json");
    ADD_FAILURE() << "accepted a syntax error";
  } catch (const Engine::JsonException& ex) {
    EXPECT_EQ(ex.Error().file, "LevelData_2.json");
    // The trailing comma stands behind the line break, on the second line of the text; lines count
    // from 1.
    EXPECT_EQ(ex.Error().line, 2);
  }
  // Blank text, a list at the top and a "Levels" that is no list are each refused, whereas an
  // object without "Levels" is accepted as having no levels.
  EXPECT_THROW(LevelsData::Parse("  \n", "LevelData_3.json"), Engine::JsonException);
  EXPECT_THROW(LevelsData::Parse("[1]", "LevelData_3.json"), Engine::JsonException);
  EXPECT_THROW(LevelsData::Parse(R"({"Levels": 5})", "LevelData_3.json"), Engine::JsonException);
}
