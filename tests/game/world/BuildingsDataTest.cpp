/*
 * Pins down how a buildings document is read and how its faults are worded. Parse turns valid text
 * into building records and throws on a faulty one, while CheckDocument returns its findings as a
 * list. The tests wrap short building snippets into a whole document and compare the findings as
 * one text, so a change in wording, order or number of errors fails them.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/world/BuildingsData.h"
#include "platform/storage/Json.h"

using namespace Korvo::Blockhaul;

namespace {
// The argument may also hold several buildings separated by commas, or be empty, which gives an
// empty array.
std::string Doc(const std::string& building) { return "{\"Buildings\": [" + building + "]}"; }

// Ends each error with a newline, so two errors give two lines and a document without errors gives
// an empty string.
std::string Describe(const std::vector<PackagingError>& errors) {
  std::string out;
  for (const auto& e : errors) out += e.ToString() + "\n";
  return out;
}
}  // namespace

TEST(BuildingsDataTest, ReadsTheGridAndItsPalette) {
  auto data = BuildingsData::Parse(
      Doc(R"({"ID": 3, "Column": 4, "Colors": ["C0392B", "f1c40f"], "Cells": [0, 1, 1, 0, 1, 2, 2, 1, 1, 1, 1, 1]})"),
      "BuildingsData.json");
  ASSERT_EQ(data.Buildings.size(), 1u);
  const BuildingData& b = data.Buildings[0];
  EXPECT_EQ(b.ID, 3);
  EXPECT_EQ(b.Column, 4);
  EXPECT_EQ(b.Rows(), 3);
  EXPECT_EQ(b.Cells.size(), 12u);
  // Cell values count colours from 1, so 1 picks the first entry, C0392B: red 0xC0, blue 0x2B.
  auto red = b.ColorOf(1);
  ASSERT_TRUE(red);
  EXPECT_NEAR(red->r, 0xC0 / 255.0f, 1e-6f);
  EXPECT_NEAR(red->b, 0x2B / 255.0f, 1e-6f);
  EXPECT_TRUE(b.ColorOf(2));
  // 0 marks an empty cell and 3 lies past the two-colour palette; neither has a colour.
  EXPECT_FALSE(b.ColorOf(0));
  EXPECT_FALSE(b.ColorOf(3));
  EXPECT_TRUE(BuildingsData::CheckDocument(Doc(R"({"ID": 3, "Column": 2, "Colors": ["000000"], "Cells": [0, 1]})"), "b.json").Ok());
}

TEST(BuildingsDataTest, PackagingChecksNameTheBuildingAndTheField) {
  struct Case {
    std::string doc;
    std::string expected;  // every error line, in order
  };
  // Malformed colours still count towards the palette size: building 5 has four entries, three of
  // them bad, and its cell value 4 raises no error. A column count of 0 is reported alone, without
  // a complaint about the cell count.
  const Case cases[] = {
      {Doc(R"({"ID": 1, "Column": 4, "Colors": ["ffffff"], "Cells": [1, 1, 1, 1, 1]})"),
       "B.json: building 1: Buildings[0].Cells: 5 cells are not a multiple of the 4 columns\n"},
      {Doc(R"({"ID": 2, "Column": 2, "Colors": ["ffffff"], "Cells": [1, 2, -1, 0]})"),
       "B.json: building 2: Buildings[0].Cells[1]: colour index 2 is outside the palette of 1 colours (0 is an empty cell)\n"
       "B.json: building 2: Buildings[0].Cells[2]: colour index -1 is outside the palette of 1 colours (0 is an empty cell)\n"},
      {Doc(R"({"ID": 3, "Column": 2, "Colors": ["ffffff"], "Cells": [0, 0]})"),
       "B.json: building 3: Buildings[0].Cells: the building has no filled cell\n"},
      {Doc(R"({"ID": 4, "Column": 1, "Colors": [], "Cells": []})"), "B.json: building 4: Buildings[0].Cells: the building has no filled cell\n"},
      {Doc(R"({"ID": 5, "Column": 1, "Colors": ["#ff0000", "12345", "GG0000", "00ff00"], "Cells": [4]})"),
       "B.json: building 5: Buildings[0].Colors[0]: colour \"#ff0000\" is not six hexadecimal digits\n"
       "B.json: building 5: Buildings[0].Colors[1]: colour \"12345\" is not six hexadecimal digits\n"
       "B.json: building 5: Buildings[0].Colors[2]: colour \"GG0000\" is not six hexadecimal digits\n"},
      {Doc(R"({"ID": 6, "Column": 0, "Colors": ["ffffff"], "Cells": [1]})"),
       "B.json: building 6: Buildings[0].Column: a building needs at least 1 column, found 0\n"},
      {Doc(R"({"ID": 7, "Colors": ["ffffff"], "Cells": [1]})"), "B.json: building 7: Buildings[0].Column: is missing\n"},
      {Doc(R"({"ID": 8, "Column": 1, "Colors": ["ffffff"], "Cells": [1]}, {"ID": 8, "Column": 1, "Colors": ["000000"], "Cells": [1]})"),
       "B.json: building 8: Buildings[1].ID: building ID used twice\n"},
      {Doc(""), "B.json: Buildings: the file holds no building\n"},
      {R"({"Houses": []})", "B.json: Buildings: is missing\n"},
      {"", "B.json: the file is empty\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(BuildingsData::CheckDocument(c.doc, "B.json").errors), c.expected) << c.doc;

  auto syntax = BuildingsData::CheckDocument("{\"Buildings\": [\n{\"ID\": 1,,}]}", "B.json");
  ASSERT_EQ(syntax.errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the column number open.
  EXPECT_EQ(syntax.errors[0].field.rfind("line 2, column", 0), 0u) << syntax.errors[0].field;
  EXPECT_THROW(BuildingsData::Parse("{\"Buildings\": [{\"ID\": 1}]}", "B.json"), Engine::JsonException);
}
