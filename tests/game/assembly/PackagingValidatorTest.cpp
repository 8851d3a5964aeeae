/*
 * Runs ValidatePackagedData over folders of game data and checks which file, level, field and
 * message its findings name. A test describes its change as file names with new text,
 * LevelFixtures::MakeDataDir turns that into a data folder under the world's save folder, and the
 * validator reads the folder. Errors and warnings come back in one list, told apart by a flag, so
 * a test either counts the whole list or filters it first. The TestWorld has to exist before the
 * folder is made, and the table tests use one world for all their rows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/LevelFixtures.h"
#include "game/assembly/PackagingValidator.h"
#include "platform/storage/Json.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {
// The explicit json::array matters: braces around a single json value may be taken as a copy of
// that value instead of a list of one. dump() throws on text that is not UTF-8, so cases with
// broken bytes write their file by hand.
std::string OneLevel(const nlohmann::json& record) {
  return nlohmann::json{{"Levels", nlohmann::json::array({record})}}.dump();
}

// The fixtures with level 2's file replaced by one record of ID 9 (the catalogue still
// holds levels other than 1 in the second file).
std::vector<PackagingError> ValidateWithLevel(const Testing::TestWorld& world, const nlohmann::json& record) {
  // The record is the only one in its file, so the expected field paths start with Levels[0]:
  // paths count from 0, level IDs from 1.
  return ValidatePackagedData(LevelFixtures::MakeDataDir(world.SaveDir(), {{"LevelData_1_3.json", OneLevel(record)}}));
}

// ToString reads the same for an error and a warning, so the prefix is added here to tell them
// apart in failure output.
std::string Describe(const std::vector<PackagingError>& errors) {
  std::string out;
  for (const auto& e : errors) out += (e.warning ? "warning: " : "") + e.ToString() + "\n";
  return out;
}

// Takes its own copy to erase from, so the caller keeps the full list, warnings included, for
// Describe. The order of the remaining errors is unchanged.
std::vector<PackagingError> ErrorsOnly(std::vector<PackagingError> found) {
  std::erase_if(found, [](const PackagingError& e) { return e.warning; });
  return found;
}

// Comparing these lines as one vector checks the wording, the order and that nothing is missing or
// extra.
std::vector<std::string> Lines(const std::vector<PackagingError>& found) {
  std::vector<std::string> lines;
  for (const auto& e : found) lines.push_back(e.ToString());
  return lines;
}
}  // namespace

TEST(PackagingValidatorTest, TheFixturesPassWithTheWarningsADesignerMayMean) {
  Testing::TestWorld world;
  auto found = ValidatePackagedData(LevelFixtures::FixtureDir());
  // Findings are present but all are warnings, which HasErrors does not count.
  EXPECT_FALSE(HasErrors(found)) << Describe(found);
  // A path reads lane, entry, value. An obstacle entry is a type followed by distances, so
  // Obstacles[1][1][1] is the first distance of the second entry in lane 1. A gate entry has a
  // text after its type, so index 3 in Gates[2][0][3] is its second distance.
  EXPECT_EQ(Lines(found), (std::vector<std::string>{
                              "LevelData_1_3.json: level 2: Levels[1].Obstacles[1][1][1]: distance 120 lies beyond the end "
                              "of the road (about 110 units); the item stands at the end",
                              "LevelData_1_3.json: level 2: Levels[1].Obstacles[1][2]: an obstacle entry needs a type and at "
                              "least one distance; this one places nothing",
                              "LevelData_1_3.json: level 2: Levels[1].Gates[2][0][3]: distance 130 lies beyond the end of the "
                              "road (about 110 units); the item stands at the end",
                          }));
  // The validator reads from the folder it is given. If that folder stayed set, later loads in
  // this process would read the fixtures.
  EXPECT_EQ(Engine::Resources::DataDirectory(), world.DataDir()) << "the reader's folder is put back";
}

TEST(PackagingValidatorTest, LevelRecordsNameFileLevelAndField) {
  Testing::TestWorld world;
  struct Case {
    // One gate entry is parsed from text because braces would turn a pair whose first item is a
    // string into an object: "0" would become a key and "+2" its value.
    nlohmann::json record;
    const char* field;
    // Only a part of the finding's message, while the field has to match in full.
    const char* message;
    // Rows that leave this out expect an error.
    bool warning = false;
  };
  // The gate rows show a label being tried with more than one load. "/-1" fails at 10 stones with
  // -10 and "+-100" with -90. "x101" passes at 10, since 1010 is within 0 to 10000, and fails at
  // 100 with 10100. "x2147483647" is reported as 2147483647 and not as a wrapped product, so the
  // arithmetic has to stop at the largest 32-bit value.
  const Case cases[] = {
      // The road: 20 generated sections and the finish, about 250 units.
      {{{"ID", 9}, {"Length", 2000000000}}, "Levels[0].Length", "a road has at most 1000 sections before its finish, found 2000000000"},
      {{{"ID", 9}, {"RoadTypes", std::vector<int>(1001, 1)}}, "Levels[0].RoadTypes", "a road has at most 1000 sections"},
      {{{"ID", 9}, {"Length", -4}}, "Levels[0].Length", "a generated road has at least 2 sections, found -4", true},
      // Items beside the road, or off its ends.
      {{{"ID", 9}, {"Stones", {{}, {}, {}, {5}}}}, "Levels[0].Stones[3]", "Stones may use lanes 0 to 2 only"},
      {{{"ID", 9}, {"Keys", {{}, {}, {}, {}, {5}}}}, "Levels[0].Keys[4]", "Keys may use lanes 0 to 2 only"},
      {{{"ID", 9}, {"Stones", {{10, -50}}}}, "Levels[0].Stones[0][1]", "distance -50 is outside 0 to 100000"},
      {{{"ID", 9}, {"Coins", {{}, {-1e30}}}}, "Levels[0].Coins[1][0]", "distance -1e+30 is outside 0 to 100000"},
      {{{"ID", 9}, {"Golds", {{1e39}}}}, "Levels[0].Golds[0][0]", "the number 1e+39 is out of range"},
      {{{"ID", 9}, {"Obstacles", {{{0, 1e6}}}}}, "Levels[0].Obstacles[0][0][1]", "distance 1e+06 is outside 0 to 100000"},
      {{{"ID", 9}, {"Gates", {{{"0", "+2", "-5"}}}}}, "Levels[0].Gates[0][0][2]", "distance -5 is outside"},
      {{{"ID", 9}, {"Coins", {{400}}}}, "Levels[0].Coins[0][0]", "distance 400 lies beyond the end of the road (about 250 units)", true},
      // Entries.
      {{{"ID", 9}, {"Obstacles", {{{2.7, 10}}}}}, "Levels[0].Obstacles[0][0][0]", "obstacle type 2.7 is not a whole number"},
      {{{"ID", 9}, {"Obstacles", {{{4}}}}}, "Levels[0].Obstacles[0][0]", "this one places nothing", true},
      {{{"ID", 9}, {"Gates", {{{"0"}}}}}, "Levels[0].Gates[0][0]", "a gate entry needs a gate type and a gate text, found 1"},
      {{{"ID", 9}, {"Gates", {{nlohmann::json::array()}}}}, "Levels[0].Gates[0][0]", "found 0 value(s)"},
      {nlohmann::json::parse(R"({"ID": 9, "Gates": [[["0", "+2"]]]})"), "Levels[0].Gates[0][0]", "a gate entry without distances places no gate", true},
      // Gate labels, tried through the gates' arithmetic.
      {{{"ID", 9}, {"Gates", {{{"0", "?5", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gate text \"?5\" starts with \"?\", which is not one of +, -, x, /"},
      {{{"ID", 9}, {"Gates", {{{"0", "/-1", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gives -10 stones to a truck carrying 10"},
      {{{"ID", 9}, {"Gates", {{{"0", "x-3", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gives -30 stones to a truck carrying 10"},
      {{{"ID", 9}, {"Gates", {{{"0", "+-100", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gives -90 stones to a truck carrying 10"},
      {{{"ID", 9}, {"Gates", {{{"0", "x2147483647", "10"}}}}}, "Levels[0].Gates[0][0][1]",
       "gives 2147483647 stones to a truck carrying 10; a gate must leave 0 to 10000"},
      {{{"ID", 9}, {"Gates", {{{"0", "x101", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gives 10100 stones to a truck carrying 100"},
      {{{"ID", 9}, {"Gates", {{{"0", "x+3", "10"}}}}}, "Levels[0].Gates[0][0][1]", "write the amount after the operator as digits only"},
      {{{"ID", 9}, {"Gates", {{{"0", "x0", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gate text \"x0\" takes every stone", true},
      {{{"ID", 9}, {"Gates", {{{"0", "/1", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gate text \"/1\" changes no stone count", true},
      {{{"ID", 9}, {"Gates", {{{"0", "+0", "10"}}}}}, "Levels[0].Gates[0][0][1]", "changes no stone count", true},
      {{{"ID", 9}, {"Gates", {{{"0", "x", "10"}}}}}, "Levels[0].Gates[0][0][1]", "gate text \"x\" is not an operator followed by a whole number"},
      {{{"ID", 9}, {"Gates", {{{"0", "", "10"}}}}}, "Levels[0].Gates[0][0][1]", "is not an operator followed by a whole number"},
      {{{"ID", 9}, {"Gates", {{{"0", "/0", "10"}}}}}, "Levels[0].Gates[0][0][1]", "divides by 0"},
      {nlohmann::json::parse(R"({"ID": 9, "Gates": [[["0", "?0", 10]]]})"), "Levels[0].Gates[0][0][1]", "divides by 0"},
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
    // Warnings count here too, so one bad value must not cause a second finding. The fixtures' own
    // three warnings do not interfere, because they belong to the file that the record replaces.
    // The assertion also guards errors[0] below against an empty list.
    ASSERT_EQ(errors.size(), 1u) << c.record.dump() << "\n" << Describe(errors);
    const PackagingError& e = errors[0];
    EXPECT_EQ(e.warning, c.warning) << c.record.dump();
    EXPECT_EQ(e.file, "LevelData_1_3.json");
    // The record is const, and operator[] on a const json cannot add a missing key, so every row
    // needs an ID. The row with ID 0 is refused for that number but still reported under it.
    EXPECT_EQ(e.levelID, c.record["ID"].get<int32_t>()) << c.record.dump();
    EXPECT_EQ(e.field, c.field) << c.record.dump();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.record.dump() << ": " << e.message;
  }
}

TEST(PackagingValidatorTest, EveryProblemOfAFileIsListed) {
  Testing::TestWorld world;
  // Three records with one fault each: a gate text without an amount, an ID that is not a number,
  // and obstacles in a fourth lane. A reader that stopped at the first fault would return one
  // finding instead of three.
  std::string text = nlohmann::json{{"Levels",
                                     {{{"ID", 7}, {"Gates", {{{"0", "x", "10"}}}}},
                                      {{"ID", "eight"}},
                                      {{"ID", 9}, {"Obstacles", {{}, {}, {}, {{1, 5}}}}}}}}
                         .dump();
  auto errors = ValidatePackagedData(LevelFixtures::MakeDataDir(world.SaveDir(), {{"LevelData_1_3.json", text}}));
  ASSERT_EQ(errors.size(), 3u) << Describe(errors);
  EXPECT_EQ(errors[0].levelID, 7);
  EXPECT_EQ(errors[1].field, "Levels[1].ID");
  // With no usable number the level is left empty, and only the position in the field path
  // identifies the record. The levels after it are still checked.
  EXPECT_FALSE(errors[1].levelID.has_value());
  EXPECT_EQ(errors[2].levelID, 9);
  EXPECT_EQ(errors[0].ToString(), "LevelData_1_3.json: level 7: Levels[0].Gates[0][0][1]: gate text \"x\" is not an operator "
                                  "followed by a whole number; the entry is left out");
}

TEST(PackagingValidatorTest, CatalogueRules) {
  Testing::TestWorld world;
  struct Case {
    // Maps a file name to its new text. A name the fixtures lack adds a file, and nullopt leaves
    // the file out of the folder.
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
      {{{"LevelData_4_5.json", "{}"}}, "LevelData_4_5.json", "Levels", "the file holds no \"Levels\""},
      {{{"LevelData_4_5.json", R"({"Levels": null})"}}, "LevelData_4_5.json", "Levels", "the file holds no \"Levels\""},
      {{{"LevelData_4_5.json", R"({"Levels": []})"}}, "LevelData_4_5.json", "Levels", "the file holds no level"},
      {{{"levels.txt", "LevelData_1_3.json|LevelData_4_5.json|LevelData_\xFF\xFE.json"}}, "levels.txt", "",
       "the file name \"LevelData_\\xFF\\xFE.json\" is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    auto errors = ValidatePackagedData(LevelFixtures::MakeDataDir(world.SaveDir(), c.changes));
    bool found = false;
    // Looks for one finding that matches in file, field and message together; further findings do
    // not fail the row.
    for (const auto& e : errors)
      found |= e.file == c.file && e.field == c.field && e.message.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.message << "\n" << Describe(errors);
  }
}

TEST(PackagingValidatorTest, BuildingsAndConfigurationAreCheckedToo) {
  Testing::TestWorld world;
  // The building breaks two rules at once: 3 cells do not fill rows of 2 columns, and with one
  // colour in the palette only 0 (empty) and 1 are valid, so the cell holding 2 is outside. Both
  // must be reported.
  auto errors = ValidatePackagedData(LevelFixtures::MakeDataDir(
      world.SaveDir(), {{"BuildingsData.json", R"({"Buildings": [{"ID": 4, "Column": 2, "Colors": ["ff0000"], "Cells": [1, 1, 2]}]})"},
                        {"GameConfigurationData.json", R"({"_speed": "fast", "_adminModePassword": "letmein",
                                                            "_extraBoosterCost": [{"BoosterType": 0, "Amount": 1}, {"BoosterType": 1, "Amount": 1}]})"}}));
  // The fixtures' level warnings are filtered out first. The remaining order is part of the check:
  // buildings come before the configuration.
  EXPECT_EQ(Lines(ErrorsOnly(errors)), (std::vector<std::string>{
                       "BuildingsData.json: building 4: Buildings[0].Cells: 3 cells are not a multiple of the 2 columns",
                       "BuildingsData.json: building 4: Buildings[0].Cells[2]: colour index 2 is outside the palette of 1 "
                       "colours (0 is an empty cell)",
                       "GameConfigurationData.json: _speed: expected a number, found a string; the field keeps its value",
                       "GameConfigurationData.json: _adminModePassword: the packaged configuration must carry no admin code; "
                       "set it in GameConfigurationData.local.json in the save folder",
                   }));
}

// One bad value in any data file is one clear error naming the file and the field; the
// reader never stops the program (each of these once ended it with an uncaught exception).
TEST(PackagingValidatorTest, EachBadDataFileIsOneErrorNamingFileAndField) {
  Testing::TestWorld world;
  // Left without its closing brace so that a row can append one more field and close the object
  // itself.
  const std::string kPrices = R"({"_extraBoosterCost": [{"BoosterType": 0, "Amount": 1}, {"BoosterType": 1, "Amount": 1}])";
  struct Case {
    const char* file;
    std::string text;
    const char* field;
    const char* message;
  };
  // 1e400 is beyond the range of a double, so these rows hold file text and not json values. The
  // literal is split after \xFF because the 5 would otherwise be read as another hex digit of the
  // escape. That byte is the 39th of its line, just after the opening quote, which gives column
  // 39.
  const Case cases[] = {
      {"LevelData_4_5.json", R"({"Levels": [{"ID": 4, "Seed": 1e400}]})", "Levels[0].Seed", "the number 1e400 is out of range"},
      {"LevelData_4_5.json", "{\"Levels\": [{\"ID\": 4, \"Gates\": [[[0, \"\xFF" "5\", 10]]]}]}", "line 1, column 39",
       "invalid string: ill-formed UTF-8 byte; last read: '\"\\xFF'"},
      {"BuildingsData.json", R"({"Buildings": [{"ID": 1, "Column": 1e400, "Colors": [], "Cells": []}]})", "Buildings[0].Column",
       "the number 1e400 is out of range"},
      {"BuildingsData.json", R"({"Buildings": [{"ID": 1, "Column": 100, "Colors": ["ffffff"], "Cells": [1]}]})", "Buildings[0].Column",
       "a building has at most 64 columns, found 100"},
      {"GameConfigurationData.json", R"({"_speed": 1e400})", "_speed", "the number 1e400 is out of range"},
      {"GameConfigurationData.json", kPrices + R"(, "_speed": 1e30})", "_speed", "must be 1 to 40, found 1e+30; the field keeps its value"},
      {"GameConfigurationData.json", kPrices + R"(, "_initialStoneCount": 2000000000})", "_initialStoneCount", "must be 0 to 1000"},
      {"GeneratorDatas.json", R"([{"type": 0, "cPStepSize": 1e400}])", "[0].cPStepSize", "the number 1e400 is out of range"},
      {"GeneratorDatas.json", "", "", "the file is empty"},
      {"LocalizationData.json", R"({"Languages": ["English"], "Terms": [{"Key": "Level", "Translations": [], "n": -1e400}]})",
       "Terms[0].n", "the number -1e400 is out of range"},
      {"LocalizationData.json", R"({"Terms": [{"Key": 5}]})", "Terms[0].Key", "expected a string, found a number"},
  };
  for (const auto& c : cases) {
    auto found = ValidatePackagedData(LevelFixtures::MakeDataDir(world.SaveDir(), {{c.file, c.text}}));
    // Unlike the level record test, most rows here leave LevelData_1_3.json as it is, so its
    // warnings are still in the list and must be dropped before counting.
    auto errors = ErrorsOnly(found);
    ASSERT_EQ(errors.size(), 1u) << c.text << "\n" << Describe(found);
    EXPECT_EQ(errors[0].file, c.file);
    EXPECT_EQ(errors[0].field, c.field) << c.text;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    // A message may quote bytes from the file, so they have to be escaped before they get into it.
    EXPECT_TRUE(Engine::IsValidUtf8(errors[0].ToString())) << "printable whatever the file held";
  }
}

// Road settings: finite, positive, bounded, every road type present.
TEST(PackagingValidatorTest, RoadSettingsAreBounded) {
  Testing::TestWorld world;
  // Starts with a comma and ends the array, so it completes whatever entry is put before it. Types
  // 1 and 2 are valid here, which leaves type 0 as the only source of errors.
  const std::string rest = R"(, {"type": 1, "cPStepSize": 10, "curvationX": 0, "curvationY": 0},
                              {"type": 2, "cPStepSize": 10, "curvationX": 0, "curvationY": 0}])";
  struct Case {
    const char* entry;
    const char* field;
    const char* message;
  };
  // 1e38 still fits a float and is refused by the 0 to 10 limit. 1e39 does not fit, so it is
  // reported as out of range before any limit applies.
  const Case cases[] = {
      {R"({"type": 0, "cPStepSize": 1e30, "curvationX": 1, "curvationY": 5})", "[0].cPStepSize", "must be from 0.5 to 50, found 1e+30"},
      {R"({"type": 0, "cPStepSize": 0, "curvationX": 1, "curvationY": 5})", "[0].cPStepSize", "must be from 0.5 to 50, found 0"},
      {R"({"type": 0, "cPStepSize": 10, "curvationX": 1e38, "curvationY": 5})", "[0].curvationX", "must be from 0 to 10"},
      {R"({"type": 0, "cPStepSize": 10, "curvationX": -1, "curvationY": 5})", "[0].curvationX", "must be from 0 to 10"},
      {R"({"type": 0, "cPStepSize": 10, "curvationX": 1, "curvationY": 90})", "[0].curvationY", "must be from 0 to 45"},
      {R"({"type": 0, "cPStepSize": 10, "curvationX": 1, "curvationY": 1e39})", "[0].curvationY", "the number 1e+39 is out of range"},
  };
  for (const auto& c : cases) {
    auto errors = ValidatePackagedData(
        LevelFixtures::MakeDataDir(world.SaveDir(), {{"GeneratorDatas.json", "[" + std::string(c.entry) + rest}}));
    // The entry is refused, so its road type has no settings either.
    auto lines = Lines(ErrorsOnly(errors));
    ASSERT_EQ(lines.size(), 2u) << Describe(errors);
    // rfind with position 0 tests for a prefix: file, field and the start of the message must
    // match, and the text after that is free.
    EXPECT_EQ(lines[0].rfind("GeneratorDatas.json: " + std::string(c.field) + ": " + c.message, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "GeneratorDatas.json: no settings for road type Default");
  }
}

TEST(PackagingValidatorTest, TheShippedDataPassesOnceItExists) {
  Testing::TestWorld world;
  // Looks in the data directory the TestWorld has set, so the world must be created first. Without
  // a level index the test is skipped, not failed.
  if (!Engine::Resources::Exists("levels.txt")) GTEST_SKIP() << "no packaged levels in " << world.DataDir() << " yet";
  auto errors = ValidatePackagedData(world.DataDir());
  // Stricter than the fixtures test: here even a warning fails.
  EXPECT_TRUE(errors.empty()) << Describe(errors);
}
