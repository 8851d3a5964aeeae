/*
 * Checks the JSON layer from raw text to typed values. Text goes through ParseJson, which throws,
 * or TryParseJson, which fills in a JsonError. The parsed document is then wrapped in a JsonValue
 * whose lookups extend a field path. Parse failures are located by line and column, accessor
 * failures by that path, and the tests compare the exact wording because it is what a reader of a
 * bad file sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/Json.h"

using namespace Engine;

namespace {

// Runs the read and hands back the error it threw, so that a test can inspect its parts. If
// nothing is thrown the test is marked failed but goes on, with a blank error for the caller's
// comparisons. An exception of another type is not caught here.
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
  // The JSON library's own message prefix must not leak into the text shown.
  EXPECT_EQ(e.message.find("[json.exception"), std::string::npos) << e.message;
  // rfind with position 0 can match only at the start, so this is a "begins with" check.
  EXPECT_EQ(e.ToString().rfind("LevelData_1.json:3:14: ", 0), 0u) << e.ToString();

  JsonError quiet;
  EXPECT_FALSE(TryParseJson("", "empty.json", quiet).has_value());
  EXPECT_EQ(quiet.file, "empty.json");
  EXPECT_EQ(quiet.line, 1);
  EXPECT_TRUE(TryParseJson(" [1, 2] ", "ok.json", quiet).has_value());
}

// Numbers the reader cannot hold used to escape as an unexpected exception and stop the
// program; now they are a bad file like any other, with the field they sit in.
TEST(Json, ANumberBeyondRangeIsABadFileNamingItsField) {
  struct Case {
    const char* text;
    const char* field;
    int line, column;
  } cases[] = {
      {"1e400", "", 1, 1},
      {R"({"Levels": [{"ID": 1}, {"ID": 2, "Seed": 1e400}]})", "Levels[1].Seed", 1, 42},
      {"{\n  \"a\": [[0, -1e999], 2]\n}", "a[0][1]", 2, 13},
      {R"([{"type": 0, "cPStepSize": 1E+400}])", "[0].cPStepSize", 1, 28},
      {R"({"x": {"y": [1, 2, {"z": -2e308}]}})", "x.y[2].z", 1, 26},
  };
  for (const auto& c : cases) {
    JsonError e;
    EXPECT_FALSE(TryParseJson(c.text, "data.json", e).has_value()) << c.text;
    EXPECT_EQ(e.field, c.field) << c.text;
    EXPECT_NE(e.message.find("is out of range"), std::string::npos) << e.message;
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.column, c.column) << c.text;
    // The throwing and the non-throwing entry points must report the same error.
    JsonError thrown = ErrorOf([&] { ParseJson(c.text, "data.json"); });
    EXPECT_EQ(thrown.ToString(), e.ToString());
  }
  // Within double range but beyond single precision: refused by the float reader, whose
  // conversion would otherwise be undefined.
  const nlohmann::json doc = ParseJson(R"({"d": 1e39, "ok": 3.4e38})", "f.json");
  JsonValue v(doc, "f.json");
  EXPECT_EQ(ErrorOf([&] { v["d"].AsFloat(); }).ToString(), "f.json: d: the number 1e+39 is out of range");
  EXPECT_FLOAT_EQ(v["ok"].AsFloat(), 3.4e38f);
}

TEST(Json, BytesThatAreNotUtf8AreShownAsEscapes) {
  JsonError e;
  EXPECT_FALSE(TryParseJson("[\"ab\xFF\"]", "bad.json", e).has_value());
  // The message quotes the bad input, yet must itself be valid UTF-8.
  EXPECT_TRUE(IsValidUtf8(e.ToString())) << e.ToString();
  EXPECT_NE(e.message.find("\\xFF"), std::string::npos) << e.message;

  // Validity and printability are separate: a newline is valid UTF-8 but is still escaped, while
  // well-formed multi-byte characters pass through unchanged.
  struct Case {
    std::string text;
    bool valid;
    std::string printable;
  } cases[] = {
      {"plain", true, "plain"},
      {"\xC3\xB7 and \xE2\x82\xAC", true, "\xC3\xB7 and \xE2\x82\xAC"},
      {"Level\xFF.json", false, "Level\\xFF.json"},
      {"\xC3", false, "\\xC3"},               // cut short
      {"\xC0\xAF", false, "\\xC0\\xAF"},      // overlong "/"
      {"\xED\xA0\x80", false, "\\xED\\xA0\\x80"},  // a surrogate
      {"a\nb", true, "a\\x0Ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.printable;
    EXPECT_EQ(PrintableText(c.text), c.printable);
  }
}

TEST(Json, EveryAccessorFailsWithTheFieldPathAndWhatWasFound) {
  const nlohmann::json doc = ParseJson(
      R"({"Levels":[{"ID":1,"Seed":"x","Stones":[[1.5,2],[3]],"Big":3000000000,"Whole":4.0,"Half":4.5,"On":1}]})",
      "levels.json");
  JsonValue root(doc, "levels.json");
  JsonValue level = root["Levels"].At(0);

  // Each read is wrapped in a function so that it throws inside ErrorOf and not while the table is
  // built. A missing member is named by its own path, but a lookup on the wrong kind of value
  // names the container, as with "Levels". Get throws for a value that is present but does not
  // fit, and does not fall back to its default.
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
  // A null member counts as absent for Get, while Find below still tells the two apart.
  EXPECT_EQ(v.Get<int32_t>("Gone", 5), 5);
  EXPECT_EQ(v.Get<std::string>("Name", ""), "Barn");
  EXPECT_EQ(v.Get<bool>("On", true), false);
  // 4.0 has no fractional part, so it reads as a whole number; 4.5 is refused in the test above.
  EXPECT_EQ(v["Whole"].AsInt32(), 4);
  EXPECT_FLOAT_EQ(v["ID"].AsFloat(), 7.0f);
  EXPECT_FALSE(v.Find("Missing").has_value());
  ASSERT_TRUE(v.Find("Gone").has_value());
  EXPECT_TRUE(v.Find("Gone")->IsNull());
  auto lanes = v["Lanes"].Items();
  ASSERT_EQ(lanes.size(), 2u);
  EXPECT_EQ(lanes[1].Path(), "Lanes[1]");
  EXPECT_EQ(lanes[1].At(1).AsInt32(), 3);
  // Keys come back in alphabetical order, not in the order of the text.
  EXPECT_EQ(v.Keys(), (std::vector<std::string>{"Gone", "ID", "Lanes", "Name", "On", "Whole"}));
}

}  // namespace
