/*
 * Checks the validator that goes through a data folder and returns a list of problems, each with
 * file, level number where known, field path and message. The tests build a folder from the
 * fixtures with a few files changed, run ValidatePackagedData on it and compare the list. They
 * move from single records to several faults in one file, then to rules across files, and at the
 * end to buildings, configuration and the packaged data itself.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/LevelFixtures.h"
#include "game/level/PackagingValidator.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {
std::string OneLevel(const nlohmann::json& record) {
  // json::array makes the one-element list explicit; a bare brace list around a single json value
  // can be taken as that value itself, which would lose the array.
  return nlohmann::json{{"Levels", nlohmann::json::array({record})}}.dump();
}

// The fixtures with level 2's file replaced by one record of ID 9 (the catalogue still
// holds levels other than 1 in the second file).
std::vector<PackagingError> ValidateWithLevel(const Testing::TestWorld& world, const nlohmann::json& record) {
  // The number 9 clashes with neither 4 nor 5 in the untouched second file, so the only errors to
  // expect are those of the record itself.
  return ValidatePackagedData(LevelFixtures::MakeDataDir(world.SaveDir(), {{"LevelData_1_3.json", OneLevel(record)}}));
}

std::string Describe(const std::vector<PackagingError>& errors) {
  std::string out;
  for (const auto& e : errors) out += e.ToString() + "\n";
  return out;
}
}  // namespace

TEST(PackagingValidatorTest, TheFixturesPass) {
  Testing::TestWorld world;
  auto errors = ValidatePackagedData(LevelFixtures::FixtureDir());
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  // The validator reads through the shared Resources folder, so it has to switch that to the
  // folder under test. Without the restore, later loads in the same process would read the wrong
  // data.
  EXPECT_EQ(Engine::Resources::DataDirectory(), world.DataDir()) << "the reader's folder is put back";
}

TEST(PackagingValidatorTest, LevelRecordsNameFileLevelAndField) {
  Testing::TestWorld world;
  // In a gate path the indices are lane, gate and part: part 0 is the type, 1 the text, and 2
  // onwards the distances. The message is only a fragment of the text expected.
  struct Case {
    nlohmann::json record;
    const char* field;
    const char* message;
  };
  // Each record carries a single fault, so the count below also shows that one fault does not
  // cause a second report elsewhere.
  const Case cases[] = {
      {{{"ID", 9}, {"Gates", {{{"0", "x", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gate text \"x\" is not an operator followed by a whole number"},
      {{{"ID", 9}, {"Gates", {{{"0", "", "10"}}}}}, "Levels[0].Gates[0][0][1]", "is not an operator followed by a whole number"},
      {{{"ID", 9}, {"Gates", {{{"0", "/0", "10"}}}}}, "Levels[0].Gates[0][0][1]", "divides by 0"},
      {nlohmann::json::parse(R"({"ID": 9, "Gates": [[["0", "?0"]]]})"), "Levels[0].Gates[0][0][1]", "divides by 0"},
      {{{"ID", 9}, {"Gates", {{{"two", "+2", "10"}}}}}, "Levels[0].Gates[0][0][0]", "gate type \"two\" is not a whole number"},
      {{{"ID", 9}, {"Gates", {{{"3", "+2", "10"}}}}}, "Levels[0].Gates[0][0][0]", "gate type 3 is not one of 0 to 2"},
      {{{"ID", 9}, {"Gates", {{{"0", "+2", "ten"}}}}}, "Levels[0].Gates[0][0][2]", "gate distance \"ten\" is not a number"},
      {{{"ID", 9}, {"Gates", {{}, {}, {}, {{"0", "+2", "10"}}}}}, "Levels[0].Gates[3]", "lanes 0 to 2 only"},
      {{{"ID", 9}, {"Obstacles", {{}, {}, {}, {{0, 10}}}}}, "Levels[0].Obstacles[3]", "lanes 0 to 2 only"},
      {{{"ID", 9}, {"Obstacles", {{{6, 10}}}}}, "Levels[0].Obstacles[0][0][0]", "obstacle type 6 is not one of 0 to 5"},
      {{{"ID", 9}, {"GameMode", 2}}, "Levels[0].GameMode", "game mode 2"},
      {{{"ID", 9}, {"RoadTypes", {1, 4}}}, "Levels[0].RoadTypes[1]", "road type 4"},
      {{{"ID", 9}, {"Boosters", {2}}}, "Levels[0].Boosters[0]", "booster 2"},
      {{{"ID", 0}}, "Levels[0].ID", "count from 1"},
      {{{"ID", 9}, {"Stones", {{"ten"}}}}, "Levels[0].Stones[0][0]", "expected a number"},
  };
  for (const auto& c : cases) {
    auto errors = ValidateWithLevel(world, c.record);
    // ASSERT rather than EXPECT, because errors[0] is read next and must exist. It ends the whole
    // test, so the cases after a failing one do not run.
    ASSERT_EQ(errors.size(), 1u) << c.record.dump() << "\n" << Describe(errors);
    const PackagingError& e = errors[0];
    EXPECT_EQ(e.file, "LevelData_1_3.json");
    // The number is reported even when it is itself the fault, as in the case with ID 0.
    EXPECT_EQ(e.levelID, c.record["ID"].get<int32_t>()) << c.record.dump();
    EXPECT_EQ(e.field, c.field) << c.record.dump();
    // A search instead of equality, since the message may go on with the consequence, such as "the
    // entry is left out".
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.record.dump() << ": " << e.message;
  }
}

TEST(PackagingValidatorTest, EveryProblemOfAFileIsListed) {
  Testing::TestWorld world;
  // Three records with one fault each: a gate text, an ID that is not a number, and an obstacle in
  // a fourth lane. The validator must go on after each and report them in file order.
  std::string text = nlohmann::json{{"Levels",
                                     {{{"ID", 7}, {"Gates", {{{"0", "x", "10"}}}}},
                                      {{"ID", "eight"}},
                                      {{"ID", 9}, {"Obstacles", {{}, {}, {}, {{1, 5}}}}}}}}
                         .dump();
  auto errors = ValidatePackagedData(LevelFixtures::MakeDataDir(world.SaveDir(), {{"LevelData_1_3.json", text}}));
  ASSERT_EQ(errors.size(), 3u) << Describe(errors);
  EXPECT_EQ(errors[0].levelID, 7);
  EXPECT_EQ(errors[1].field, "Levels[1].ID");
  // The ID "eight" cannot be read, so there is no level number to give and only the field path
  // Levels[1].ID locates the record.
  EXPECT_FALSE(errors[1].levelID.has_value());
  EXPECT_EQ(errors[2].levelID, 9);
  EXPECT_EQ(errors[0].ToString(), "LevelData_1_3.json: level 7: Levels[0].Gates[0][0][1]: gate text \"x\" is not an operator "
                                  "followed by a whole number; the entry is left out");
}

TEST(PackagingValidatorTest, CatalogueRules) {
  Testing::TestWorld world;
  struct Case {
    // Maps a file name to its new content; nullopt takes the file out of the folder.
    std::map<std::string, std::optional<std::string>> changes;
    const char* file;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {{{"LevelData_4_5.json", OneLevel({{"ID", 2}})}}, "LevelData_4_5.json", "Levels[0].ID",
       "level number used twice (first in LevelData_1_3.json at Levels[1].ID)"},
      {{{"levels.txt", "LevelData_only.json"}, {"LevelData_only.json", OneLevel({{"ID", 1}})}}, "levels.txt", "",
       "no level other than 1"},
      {{{"LevelData_4_5.json", "{\"Levels\": [\n  {\"ID\": 4\n]}"}}, "LevelData_4_5.json", "line 3, column 1", "syntax error"},
      {{{"LevelData_4_5.json", "   "}}, "LevelData_4_5.json", "", "the file is empty"},
      {{{"LevelData_4_5.json", std::nullopt}}, "LevelData_4_5.json", "", "listed in levels.txt but missing"},
      {{{"levels.txt", std::nullopt}}, "levels.txt", "", "the level index is missing"},
      {{{"LevelData_4_5.json", "[]"}}, "LevelData_4_5.json", "", "expected an object with \"Levels\""},
  };
  for (const auto& c : cases) {
    auto errors = ValidatePackagedData(LevelFixtures::MakeDataDir(world.SaveDir(), c.changes));
    // One change may bring further errors with it, so the expected one is searched for in the list
    // and the total is not checked.
    bool found = false;
    for (const auto& e : errors)
      found |= e.file == c.file && e.field == c.field && e.message.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.message << "\n" << Describe(errors);
  }
}

TEST(PackagingValidatorTest, BuildingsAndConfigurationAreCheckedToo) {
  Testing::TestWorld world;
  // Three cells in rows of 2 leave an incomplete row, and a palette of one colour allows the cell
  // values 0 and 1 only, so the 2 is reported as well. The two booster costs are well formed and
  // add no line.
  auto errors = ValidatePackagedData(LevelFixtures::MakeDataDir(
      world.SaveDir(), {{"BuildingsData.json", R"({"Buildings": [{"ID": 4, "Column": 2, "Colors": ["ff0000"], "Cells": [1, 1, 2]}]})"},
                        {"GameConfigurationData.json", R"({"_speed": "fast", "_adminModePassword": "letmein",
                                                            "_extraBoosterCost": [{"BoosterType": 0, "Amount": 1}, {"BoosterType": 1, "Amount": 1}]})"}}));
  std::vector<std::string> lines;
  for (const auto& e : errors) lines.push_back(e.ToString());
  // Comparing the complete list fixes the order too, buildings before configuration, and shows
  // that the unchanged level files add nothing.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "BuildingsData.json: building 4: Buildings[0].Cells: 3 cells are not a multiple of the 2 columns",
                       "BuildingsData.json: building 4: Buildings[0].Cells[2]: colour index 2 is outside the palette of 1 "
                       "colours (0 is an empty cell)",
                       "GameConfigurationData.json: _speed: expected a number, found a string; the field keeps its value",
                       "GameConfigurationData.json: _adminModePassword: the packaged configuration must carry no admin code; "
                       "set it in GameConfigurationData.local.json in the save folder",
                   }));
}

TEST(PackagingValidatorTest, TheShippedDataPassesOnceItExists) {
  Testing::TestWorld world;
  // Without the skip, a checkout that has no packaged levels would fail here, because the
  // validator reports a missing index as an error.
  if (!Engine::Resources::Exists("levels.txt")) GTEST_SKIP() << "no packaged levels in " << world.DataDir() << " yet";
  auto errors = ValidatePackagedData(world.DataDir());
  EXPECT_TRUE(errors.empty()) << Describe(errors);
}
