/*
 * Checks the two JSON views of a parsed level: Layout, which lists what stands in each lane, and
 * Summary, which reduces it to counts. Both tests parse a short record through LevelsData and
 * compare the entire result with a written-out expectation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/level/LevelReport.h"
#include "platform/storage/Json.h"

using namespace Korvo::Blockhaul;

namespace {
// Goes through the real parser, so string numbers such as "60" and omitted fields are already
// resolved when the report sees the level.
LevelData Record(const char* text) {
  return LevelsData::Parse(std::string("{\"Levels\": [") + text + "]}", "r.json").Levels.at(0);
}
}  // namespace

TEST(LevelReportTest, LayoutWritesLaneKeysInShortestForm) {
  LevelData level = Record(R"({"ID": 8, "Seed": 3, "RoadTypes": [1, 0],
      "Obstacles": [[[3, 40, 80]], [], [[1, 0.96]]], "Stones": [[], [12.5], [], [4]],
      "Gates": [[], [["1", "x2", "60"], [0, "+1"]], []]})");
  nlohmann::ordered_json got = LevelReport::Layout(level);
  // ordered_json compares keys in order too, so the sequence of fields is part of the expectation.
  // Lanes 0 to 2 appear even when empty, while a fourth appears only where the record has one, as
  // in Stones. Its key is 3.0999997 because of single-precision rounding.
  nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
      "ID": 8, "Seed": 3, "GameMode": 0,
      "RoadDatas": [{"count": 1, "generatorType": 1}, {"count": 1, "generatorType": 0}, {"count": 5, "generatorType": 2}],
      "ObstacleTypes": {"-1.55": {"3": [40, 80]}, "0": {}, "1.55": {"1": [0.96]}},
      "Stones": {"-1.55": [], "0": [12.5], "1.55": [], "3.0999997": [4]},
      "Coins": {"-1.55": [], "0": [], "1.55": []},
      "Keys": {"-1.55": [], "0": [], "1.55": []},
      "Golds": {"-1.55": [], "0": [], "1.55": []},
      "Gates": {"-1.55": [], "0": [{"text": "x2", "type": 1, "distances": [60]}, {"text": "+1", "type": 0, "distances": []}], "1.55": []}
  })");
  EXPECT_EQ(got, expected) << got.dump(2);
  // Single-precision distances print as they were written, not as 0.9599999785….
  EXPECT_NE(got.dump().find("[0.96]"), std::string::npos) << got.dump();
}

TEST(LevelReportTest, SummaryCountsWhatTheLayoutPlaces) {
  // Distances are counted, not entries. Obstacles give 2 + 0 + 1 = 3, with the fourth lane left
  // out. Gates give 2: "x2" has no distance and "x" is no valid gate text. Sections are the Length
  // of 6 plus 5, the count that also closes RoadDatas in the Layout test.
  LevelData level = Record(R"({"ID": 2, "GameMode": -1, "Length": 6,
      "Obstacles": [[[3, 40, 80], [5]], [[0, 1]], [], [[0, 9]]],
      "Stones": [[1, 2], [3]], "Coins": [[1]], "Golds": [[], [5, 6]], "Keys": [[], [], [7]],
      "Gates": [[[0, "+5", 60, 70]], [[1, "x2"]], [[0, "x", 5]]]})");
  nlohmann::ordered_json expected = {{"ID", 2},     {"GameMode", -1}, {"Seed", 2},  {"Sections", 11}, {"Obstacles", 3},
                                     {"Stones", 3}, {"Coins", 1},     {"Golds", 2}, {"Keys", 1},      {"Gates", 2}};
  EXPECT_EQ(LevelReport::Summary(level), expected);
}
