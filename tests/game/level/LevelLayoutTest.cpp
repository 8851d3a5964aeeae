/*
 * Checks how a level record becomes the tables the road is built from. LevelLayout merges road
 * sections into runs, generates them from a seed if the record lists none, and sorts obstacles,
 * pickups and gates by lane. Entries it cannot use are collected as problems with the path of the
 * field, and the rest is still placed. DataSource wraps a layout in a component, rebuilds it when
 * the level number changes and logs the problems. Lanes are looked up by float keys, so the tests
 * first fix the exact value of those keys.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "game/level/DataSource.h"
#include "game/level/LevelLayout.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Json.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {
constexpr RoadType D = RoadType::Default;
constexpr RoadType S = RoadType::Straight;
constexpr RoadType F = RoadType::Finish;

// Reads a single record without the surrounding "Levels" document, so the tests can write levels
// as JSON literals.
LevelData Record(const nlohmann::json& j) {
  return LevelData::FromJson(Engine::JsonValue(j, "test.json"));
}

// Copying the bytes allows an exact comparison without breaking the aliasing rules. It also tells
// 0.0f from -0.0f, which == treats as equal.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Left, centre and right lane. They must be the same single-precision values that LaneKey returns,
// or the lookups below would find no lane.
const float L = -1.55f, C = 0.0f, R = 1.55f;
}  // namespace

TEST(LevelLayoutTest, LaneKeysAreSinglePrecisionMultiplesOfTheLaneSpacing) {
  EXPECT_EQ(Bits(LevelLayout::LaneKey(0)), Bits(-1.55f));
  EXPECT_EQ(Bits(LevelLayout::LaneKey(1)), Bits(0.0f));
  EXPECT_EQ(Bits(LevelLayout::LaneKey(2)), Bits(1.55f));
  // 1.55f widened to double is not 1.55, so a key computed in double precision would not match.
  EXPECT_DOUBLE_EQ(static_cast<double>(LevelLayout::LaneKey(2)), 1.5499999523162842);
  // A fourth lane: −1.55f + 3 × 1.55f, each step rounded to single precision.
  EXPECT_DOUBLE_EQ(static_cast<double>(LevelLayout::LaneKey(3)), 3.0999996662139893);
}

TEST(LevelLayoutTest, AuthoredSectionsMergeIntoRunsAndEndInTheFinish) {
  struct Case {
    std::vector<RoadType> types;
    std::vector<RoadData> expected;
  };
  const Case cases[] = {
      {{S, S, D, D, D, S}, {{2, S}, {3, D}, {1, S}, {5, F}}},
      {{D}, {{1, D}, {5, F}}},
      {{S, D, S, D}, {{1, S}, {1, D}, {1, S}, {1, D}, {5, F}}},
      {{F, F, S}, {{2, F}, {1, S}, {5, F}}},
  };
  // An authored list sets the road by itself: the length 20 and the seed 1 do not show in the
  // results. Five finish sections follow each list, and authored finish sections at the start stay
  // a run of their own.
  for (const auto& c : cases) EXPECT_EQ(LevelLayout::GetRoadDatas(20, c.types, 1), c.expected);
}

TEST(LevelLayoutTest, EmptySectionListIsGeneratedFromTheSeed) {
  // Length 2 or less: only the first and the last straight section.
  for (int32_t length : {2, 1, 0, -4})
    EXPECT_EQ(LevelLayout::GetRoadDatas(length, {}, 9), (std::vector<RoadData>{{2, S}, {5, F}})) << length;

  // Seed 3 draws NextInt(0, 2) = 0,1,1,0,1,0,0,1 for the eight middle sections of a
  // length-10 road: S | D S S D S D D S | S.
  EXPECT_EQ(LevelLayout::GenerateRoadTypes(10, 3), (std::vector<RoadType>{S, D, S, S, D, S, D, D, S, S}));
  // The last drawn section is straight and merges with the fixed last one into {2, S}. Without the
  // finish the runs add up to 1 + 1 + 2 + 1 + 1 + 2 + 2 = 10.
  EXPECT_EQ(LevelLayout::GetRoadDatas(10, {}, 3),
            (std::vector<RoadData>{{1, S}, {1, D}, {2, S}, {1, D}, {1, S}, {2, D}, {2, S}, {5, F}}));

  auto twenty = LevelLayout::GenerateRoadTypes(20, 20);
  ASSERT_EQ(twenty.size(), 20u);
  EXPECT_EQ(twenty.front(), S);
  EXPECT_EQ(twenty.back(), S);
  // The same seed must give the same road each time, or a retried level would look different.
  EXPECT_EQ(twenty, LevelLayout::GenerateRoadTypes(20, 20));
  EXPECT_NE(twenty, LevelLayout::GenerateRoadTypes(20, 7));
  int total = 0;
  for (const auto& r : LevelLayout::GetRoadDatas(20, {}, 20)) total += r.count;
  EXPECT_EQ(total, 20 + LevelLayout::FINISH_ROAD_COUNT);
}

// A road of two billion sections once ran the game out of memory before anything could
// refuse it; the layout never makes more than the bound, whatever the record says.
TEST(LevelLayoutTest, TheRoadIsCutAtItsBound) {
  // Adds up in 64 bits, so a road far beyond the bound would still be counted correctly and fail
  // the check.
  auto count = [](const std::vector<RoadData>& road) {
    int64_t n = 0;
    for (const RoadData& r : road) n += r.count;
    return n;
  };
  // The finish comes on top of the bound, so even a cut road keeps its end.
  const int64_t most = LevelLayout::kMaxRoadSections + LevelLayout::FINISH_ROAD_COUNT;
  EXPECT_EQ(count(LevelLayout::GetRoadDatas(2000000000, {}, 5)), most);
  EXPECT_EQ(count(LevelLayout::GetRoadDatas(LevelLayout::kMaxRoadSections, {}, 5)), most) << "the bound itself is allowed";
  // An authored list is cut as well, not just a generated one.
  EXPECT_EQ(count(LevelLayout::GetRoadDatas(20, std::vector<RoadType>(5000, RoadType::Straight), 5)), most);

  LevelData level;
  level.Length = 2000000000;
  LevelLayout layout;
  layout.Build(level);
  EXPECT_EQ(count(layout.RoadDatas()), most);
  // The level is still built; the cut is reported once, under the field that asked for too much.
  ASSERT_EQ(layout.Problems().size(), 1u);
  EXPECT_EQ(layout.Problems()[0].field, "Length");
}

TEST(LevelLayoutTest, GeneratedSectionsUseTheEffectiveSeedNotTheRecord) {
  LevelLayout byId, bySeed, other;
  LevelData seven = Record({{"ID", 7}, {"Length", 14}});
  // ID 30 with the stored seed 7 has the same effective seed as ID 7 without one, so both must
  // give the same road.
  LevelData seeded = Record({{"ID", 30}, {"Seed", 7}, {"Length", 14}});
  byId.Build(seven);
  bySeed.Build(seeded);
  other.Build(Record({{"ID", 8}, {"Length", 14}}));
  EXPECT_EQ(byId.RoadDatas(), bySeed.RoadDatas());
  EXPECT_NE(byId.RoadDatas(), other.RoadDatas());
  EXPECT_TRUE(seven.RoadTypes.empty()) << "the record itself is not changed";
}

TEST(LevelLayoutTest, ObstacleEntriesPoolByTypeWithinALane) {
  LevelLayout layout;
  // In each entry the first number is the type and the others are distances. An empty lane is
  // written as json::array(), because bare braces would not make an empty array.
  layout.Build(Record({{"Obstacles", {nlohmann::json::array(), {{3, 40, 80}, {1, 50}, {3, 120}, {5}, {3.7, 130}}, {{2, 9.5}}}}}));
  const ObstacleTable& t = layout.ObstacleTypes();
  ASSERT_EQ(t.Keys(), (std::vector<float>{L, C, R}));
  EXPECT_TRUE(t.At(L).Empty());
  const auto& centre = t.At(C);
  // Type 3 first (it came first), its distances in entry order; 3.7 truncates to 3; [5]
  // alone places nothing and makes no entry.
  ASSERT_EQ(centre.Keys(), (std::vector<ObstacleType>{ObstacleType::Cube1x2, ObstacleType::Cube2x1LRAnim}));
  EXPECT_EQ(centre.At(ObstacleType::Cube1x2), (DistanceList{40, 80, 120, 130}));
  EXPECT_EQ(centre.At(ObstacleType::Cube2x1LRAnim), (DistanceList{50}));
  EXPECT_EQ(t.At(R).At(ObstacleType::Cube2x1RLAnim), (DistanceList{9.5f}));
  EXPECT_TRUE(layout.Problems().empty());
}

TEST(LevelLayoutTest, DistanceTablesCopyLanesIncludingAFourth) {
  LevelLayout layout;
  // Four lanes of stones add a fourth key. The other tables have one, none and two lanes listed,
  // yet still get their three standard keys, so a consumer can look up any of those without
  // checking first.
  layout.Build(Record({{"Stones", {{10, 11}, nlohmann::json::array(), {5}, {7}}},
                       {"Coins", {{1}}},
                       {"Keys", nlohmann::json::array()},
                       {"Golds", {nlohmann::json::array(), {99}}}}));
  EXPECT_EQ(layout.Stones().Keys(), (std::vector<float>{L, C, R, LevelLayout::LaneKey(3)}));
  EXPECT_EQ(layout.Stones().At(L), (DistanceList{10, 11}));
  EXPECT_EQ(layout.Stones().At(LevelLayout::LaneKey(3)), (DistanceList{7}));
  EXPECT_EQ(layout.Coins().At(L), (DistanceList{1}));
  EXPECT_TRUE(layout.Coins().At(R).empty());
  EXPECT_EQ(layout.Keys().Keys(), (std::vector<float>{L, C, R}));
  EXPECT_EQ(layout.Golds().At(C), (DistanceList{99}));
}

TEST(LevelLayoutTest, GatesKeyOnLabelAndTypeAndReadNumbersFromText) {
  LevelLayout layout;
  // An entry holds the type, the label and then the distances. "0" and 0 name the same type, so
  // the first two entries share one key and pool 60 and 90. The third has the same label but
  // another type and gets a key of its own.
  layout.Build(Record({{"Gates",
                        {{{"0", "+5", "60"}, {0, "+5", 90}, {1, "+5", 95}, {2, "-3"}},
                         {{1, "x2", 60}},
                         nlohmann::json::array()}}}));
  const GateTable& t = layout.Gates();
  ASSERT_EQ(t.Keys(), (std::vector<float>{L, C, R}));
  const auto& left = t.At(L);
  ASSERT_EQ(left.Size(), 3u);
  EXPECT_EQ(left.At(GateData("+5", GateType::Constant)), (DistanceList{60, 90}));
  EXPECT_EQ(left.At(GateData("+5", GateType::AnimLRGate)), (DistanceList{95}));
  // Exactly two values: the gate exists with no placement.
  EXPECT_TRUE(left.At(GateData("-3", GateType::AnimRLGate)).empty());
  EXPECT_EQ(t.At(C).At(GateData("x2", GateType::AnimLRGate)), (DistanceList{60}));
  EXPECT_TRUE(t.At(R).Empty());
  EXPECT_TRUE(layout.Problems().empty());
}

TEST(LevelLayoutTest, EntriesTheRoadCannotHoldAreLeftOutAndReported) {
  LevelLayout layout;
  // Unlike the distance tables, obstacles and gates accept no fourth lane, so both fourth lanes
  // here are reported as a whole.
  layout.Build(Record({{"Obstacles", {nlohmann::json::array(), {{9, 10}, {0, 20}}, nlohmann::json::array(), {{0, 30}}}},
                       {"Gates",
                        {{{"0", "x", "10"}, {"0", "/0", "20"}, {"q", "+1", "30"}, {"0", "+2", "far", "40"}},
                         nlohmann::json::array(),
                         nlohmann::json::array(),
                         {{"0", "+1", "50"}}}}}));
  std::vector<std::string> fields;
  for (const auto& p : layout.Problems()) fields.push_back(p.field);
  // Problems come in reading order, obstacles before gates. Type 9 is unknown, "x" has no number,
  // "/0" would divide by zero and "q" is no type. For "far" just that distance is dropped: the
  // gate "+2" stays, placed at 40.
  EXPECT_EQ(fields, (std::vector<std::string>{"Obstacles[1][0][0]", "Obstacles[3]", "Gates[0][0][1]", "Gates[0][1][1]",
                                              "Gates[0][2][0]", "Gates[0][3][2]", "Gates[3]"}));
  // What could be used is still placed.
  EXPECT_EQ(layout.ObstacleTypes().At(C).At(ObstacleType::Cube2x1), (DistanceList{20}));
  EXPECT_EQ(layout.ObstacleTypes().Size(), 3u);
  EXPECT_EQ(layout.Gates().At(L).At(GateData("+2", GateType::Constant)), (DistanceList{40}));
  // Of the four gates in this lane the three with an unusable label or type leave no key behind.
  EXPECT_EQ(layout.Gates().At(L).Size(), 1u);
  EXPECT_EQ(layout.Gates().Size(), 3u);
}

TEST(DataSourceTest, RebuildsOnlyForALevelOfAnotherNumber) {
  Testing::TestWorld world;
  auto* source = Engine::GameObject::Create("Manager")->AddComponent<DataSource>();
  // -1 is the number held before the first Initialize, so a first level numbered 4 counts as
  // another one and is built.
  EXPECT_EQ(source->ID(), -1);
  EXPECT_TRUE(source->RoadDatas().empty());

  source->Initialize(Record({{"ID", 4}, {"RoadTypes", {1, 0}}, {"Stones", {{10}}}}));
  EXPECT_EQ(source->ID(), 4);
  EXPECT_EQ(source->RoadDatas(), (std::vector<RoadData>{{1, S}, {1, D}, {5, F}}));

  // The same number with other content (a retry) keeps the tables.
  source->Initialize(Record({{"ID", 4}, {"RoadTypes", {0}}, {"Stones", {{99}}}}));
  // Still 10 and not 99: the level number alone decides, so new content under the same number is
  // ignored until another level has been loaded.
  EXPECT_EQ(source->Stones().At(L), (DistanceList{10}));
  EXPECT_EQ(source->RoadDatas().size(), 3u);

  source->Initialize(Record({{"ID", 5}, {"RoadTypes", {0}}, {"Stones", {{99}}}}));
  EXPECT_EQ(source->ID(), 5);
  EXPECT_EQ(source->Stones().At(L), (DistanceList{99}));
  EXPECT_EQ(source->RoadDatas(), (std::vector<RoadData>{{1, D}, {5, F}}));

  // A consumer's table is its own.
  DistanceTable mine = source->Stones();
  mine.Clear();
  ObstacleTable obstacles = source->ObstacleTypes();
  obstacles.Remove(C);
  EXPECT_EQ(source->Stones().Size(), 3u);
  EXPECT_EQ(source->ObstacleTypes().Size(), 3u);
}

TEST(DataSourceTest, LogsWhatTheLayoutLeftOutNamingLevelAndField) {
  Testing::TestWorld world;
  auto* source = Engine::GameObject::Create("Manager")->AddComponent<DataSource>();
  source->Initialize(Record({{"ID", 12}, {"Gates", {{{"0", "x", "10"}}}}}));
  // The layout knows the field, the level number comes from the record, and the log line joins
  // both so that the entry can be found in the data.
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "Level 12: Gates[0][0][1]: gate text \"x\""));
  // The bad gate is gone but its lane key remains, so looking up the left lane still works.
  EXPECT_TRUE(source->Gates().At(L).Empty());
}
