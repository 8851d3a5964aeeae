// Reading the road settings: the packed file, bad entries and missing types.
#include <gtest/gtest.h>

#include "game/world/GeneratorDatas.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

TEST(GeneratorDatas, PackedFileHasEveryRoadTypeAndNoProblems) {
  Testing::TestWorld world;
  std::vector<std::string> problems;
  auto datas = GeneratorDatas::Load(&problems);
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  for (RoadType t : {RoadType::Default, RoadType::Straight, RoadType::Finish}) {
    // Has is asserted before GetData because GetData also answers for a missing type, with an
    // entry carrying the type asked for; the type check below could not tell the two apart.
    ASSERT_TRUE(datas->Has(t));
    const GeneratorData& d = datas->GetData(t);
    EXPECT_EQ(d.type, t);
    EXPECT_GT(d.cPStepSize, 0.0f);
  }
  // The finish stretch is straight and level; ordinary sections curve more than straight ones.
  EXPECT_EQ(datas->GetData(RoadType::Finish).curvationX, 0.0f);
  EXPECT_EQ(datas->GetData(RoadType::Finish).curvationY, 0.0f);
  EXPECT_GT(datas->GetData(RoadType::Default).curvationY, datas->GetData(RoadType::Straight).curvationY);
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 0);
}

// Number 1 stands for Straight, and names match whatever their case: the third entry's "default"
// replaces the first entry's 10 and 5 with 12 and 7.
TEST(GeneratorDatas, TypesByNameOrNumberAndLaterEntriesWin) {
  Testing::TestWorld world;
  auto datas = GeneratorDatas::Parse(R"([
    {"type": "Default", "cPStepSize": 10, "curvationX": 1, "curvationY": 5},
    {"type": 1, "cPStepSize": 8, "curvationX": 0.5, "curvationY": 2},
    {"type": "default", "cPStepSize": 12, "curvationX": 2, "curvationY": 7}
  ])",
                                     "test.json");
  EXPECT_EQ(datas->GetData(RoadType::Default).cPStepSize, 12.0f);
  EXPECT_EQ(datas->GetData(RoadType::Default).curvationY, 7.0f);
  EXPECT_EQ(datas->GetData(RoadType::Straight).cPStepSize, 8.0f);
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 0);
}

TEST(GeneratorDatas, MissingTypeIsReportedOnceNamingFileAndTypeAndStillLaysARoad) {
  Testing::TestWorld world;
  auto datas = GeneratorDatas::Parse(R"([{"type": "Default", "cPStepSize": 10, "curvationX": 1, "curvationY": 5}])",
                                     "GeneratorDatas.json");
  const GeneratorData& finish = datas->GetData(RoadType::Finish);
  EXPECT_EQ(finish.type, RoadType::Finish);
  EXPECT_GT(finish.cPStepSize, 0.0f);
  // Asked a second time only to show that the error is not logged again; the count below must stay
  // at 1.
  datas->GetData(RoadType::Finish);
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 1);
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "GeneratorDatas.json"));
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "Finish"));
}

TEST(GeneratorDatas, BadEntriesAreLeftOutNamingTheField) {
  struct Case {
    const char* text;
    const char* field;  // expected in the message
  };
  // Each text holds a single entry with one thing wrong, so the result must be empty and exactly
  // one problem reported. An unknown type name is quoted itself, hence "Sideways" as the expected
  // text. Among the numbers, 1e30 and 1e38 fit in a float and are still refused for their size,
  // while 1e400 does not even fit in a double.
  for (Case c : {
           Case{R"([{"cPStepSize": 10, "curvationX": 1, "curvationY": 5}])", "type"},
           Case{R"([{"type": "Sideways", "cPStepSize": 10, "curvationX": 1, "curvationY": 5}])", "Sideways"},
           Case{R"([{"type": 7, "cPStepSize": 10, "curvationX": 1, "curvationY": 5}])", "type"},
           Case{R"([{"type": 0, "cPStepSize": "ten", "curvationX": 1, "curvationY": 5}])", "cPStepSize"},
           Case{R"([{"type": 0, "cPStepSize": 0, "curvationX": 1, "curvationY": 5}])", "cPStepSize"},
           Case{R"([{"type": 0, "cPStepSize": 1e30, "curvationX": 1, "curvationY": 5}])", "cPStepSize"},
           Case{R"([{"type": 0, "cPStepSize": 1e400, "curvationX": 1, "curvationY": 5}])", "cPStepSize"},
           Case{R"([{"type": 0, "cPStepSize": 10, "curvationX": 1e38, "curvationY": 5}])", "curvationX"},
           Case{R"([{"type": 0, "cPStepSize": 10, "curvationX": -1, "curvationY": 5}])", "curvationX"},
           Case{R"([{"type": 0, "cPStepSize": 10, "curvationX": 1}])", "curvationY"},
       }) {
    // World and problem list are new for each case, so the count of one cannot include a message
    // from an earlier case.
    Testing::TestWorld world;
    std::vector<std::string> problems;
    auto datas = GeneratorDatas::Parse(c.text, "roads.json", &problems);
    EXPECT_TRUE(datas->Datas().empty()) << c.text;
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_NE(problems[0].find("roads.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.field), std::string::npos) << problems[0];
  }
  // A good entry next to a bad one is kept.
  Testing::TestWorld world;
  // The second entry has a valid type but none of its numbers. It is dropped alone, and the call
  // also shows that the problem list may be left out.
  auto datas = GeneratorDatas::Parse(R"([{"type": 0, "cPStepSize": 10, "curvationX": 1, "curvationY": 5},
                                         {"type": 1}])",
                                     "roads.json");
  EXPECT_EQ(datas->Datas().size(), 1u);
  EXPECT_TRUE(datas->Has(RoadType::Default));
}

TEST(GeneratorDatas, BrokenDocumentIsReportedWithItsPosition) {
  Testing::TestWorld world;
  std::vector<std::string> problems;
  // The line break puts the missing value on the second line of the text, which is the 2 expected
  // after the file name.
  auto datas = GeneratorDatas::Parse("[{\"type\": 0,\n  \"cPStepSize\": }]", "roads.json", &problems);
  EXPECT_TRUE(datas->Datas().empty());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("roads.json:2"), std::string::npos) << problems[0];
  // Emptied so that the next size check counts only the second document's message.
  problems.clear();
  // This one is well-formed JSON, but an object where a list of entries is expected, so the
  // complaint is about its shape and not a position.
  GeneratorDatas::Parse(R"({"type": 0})", "roads.json", &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("list"), std::string::npos) << problems[0];
}

}  // namespace
