#include <gtest/gtest.h>

#include <string>

#include "platform/storage/Json.h"

using namespace Engine;

namespace {

JsonError ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const JsonException& e) {
    return e.Error();
  }
  ADD_FAILURE() << "expected a JsonException";
  return {};
}

TEST(Json, ASyntaxErrorNamesTheFileLineAndColumn) {
  const std::string text = "{\n  \"Levels\": [\n    {\"ID\": 1,}\n  ]\n}";
  JsonError e = ErrorOf([&] { ParseJson(text, "LevelData_1.json"); });
  EXPECT_EQ(e.file, "LevelData_1.json");
  EXPECT_EQ(e.line, 3);
  EXPECT_EQ(e.column, 14);  // the stray "}"
  EXPECT_TRUE(e.field.empty());
  EXPECT_EQ(e.message.find("[json.exception"), std::string::npos) << e.message;
  EXPECT_EQ(e.ToString().rfind("LevelData_1.json:3:14: ", 0), 0u) << e.ToString();

  JsonError quiet;
  EXPECT_FALSE(TryParseJson("", "empty.json", quiet).has_value());
  EXPECT_EQ(quiet.file, "empty.json");
  EXPECT_EQ(quiet.line, 1);
  EXPECT_TRUE(TryParseJson(" [1, 2] ", "ok.json", quiet).has_value());
}

TEST(Json, EveryAccessorFailsWithTheFieldPathAndWhatWasFound) {
  const nlohmann::json doc = ParseJson(
      R"({"Levels":[{"ID":1,"Seed":"x","Stones":[[1.5,2],[3]],"Big":3000000000,"Whole":4.0,"Half":4.5,"On":1}]})",
      "levels.json");
  JsonValue root(doc, "levels.json");
  JsonValue level = root["Levels"].At(0);

  struct Case {
    std::function<void()> read;
    const char* field;
    const char* message;
  } cases[] = {
      {[&] { level["Seed"].AsInt32(); }, "Levels[0].Seed", "expected a whole number, found a string"},
      {[&] { level["Name"]; }, "Levels[0].Name", "is missing"},
      {[&] { level["Stones"].At(1).At(4); }, "Levels[0].Stones[1][4]", "is missing (the array has 1 items)"},
      {[&] { level["Stones"].At(0).At(0).AsInt32(); }, "Levels[0].Stones[0][0]", "expected a whole number, found 1.5"},
      {[&] { level["Big"].AsInt32(); }, "Levels[0].Big", "the number 3000000000 is out of range"},
      {[&] { level["Half"].AsInt64(); }, "Levels[0].Half", "expected a whole number, found 4.5"},
      {[&] { level["On"].AsBool(); }, "Levels[0].On", "expected true or false, found a number"},
      {[&] { level["ID"].AsString(); }, "Levels[0].ID", "expected a string, found a number"},
      {[&] { level["ID"].Size(); }, "Levels[0].ID", "expected an array, found a number"},
      {[&] { root["Levels"]["ID"]; }, "Levels", "expected an object, found an array"},
      {[&] { level.Get<int16_t>("Big", 0); }, "Levels[0].Big", "the number 3000000000 is out of range"},
  };
  for (auto& c : cases) {
    JsonError e = ErrorOf(c.read);
    EXPECT_EQ(e.file, "levels.json");
    EXPECT_EQ(e.field, c.field);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.ToString(), std::string("levels.json: ") + c.field + ": " + c.message);
  }
}

TEST(Json, OptionalMembersAndValuesReadThrough) {
  const nlohmann::json doc = ParseJson(R"({"ID":7,"Whole":4.0,"Gone":null,"Name":"Barn","Lanes":[[1],[2,3]],"On":false})", "x");
  JsonValue v(doc, "x");
  EXPECT_EQ(v.Get<int32_t>("ID", 1), 7);
  EXPECT_EQ(v.Get<int32_t>("Seed", -1), -1);
  EXPECT_EQ(v.Get<int32_t>("Gone", 5), 5);
  EXPECT_EQ(v.Get<std::string>("Name", ""), "Barn");
  EXPECT_EQ(v.Get<bool>("On", true), false);
  EXPECT_EQ(v["Whole"].AsInt32(), 4);
  EXPECT_FLOAT_EQ(v["ID"].AsFloat(), 7.0f);
  EXPECT_FALSE(v.Find("Missing").has_value());
  ASSERT_TRUE(v.Find("Gone").has_value());
  EXPECT_TRUE(v.Find("Gone")->IsNull());
  auto lanes = v["Lanes"].Items();
  ASSERT_EQ(lanes.size(), 2u);
  EXPECT_EQ(lanes[1].Path(), "Lanes[1]");
  EXPECT_EQ(lanes[1].At(1).AsInt32(), 3);
  EXPECT_EQ(v.Keys(), (std::vector<std::string>{"Gone", "ID", "Lanes", "Name", "On", "Whole"}));
}

}  // namespace
