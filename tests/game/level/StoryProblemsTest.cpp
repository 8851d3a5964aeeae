/*
 * Checks how a story problem turns an operator and an amount into a new count. Calc is tried on
 * the bare numbers, ParseLabel on splitting a label such as "x12" into operator and amount, and
 * Apply on both steps in one call. The last test covers the two number readers. Input that doesn't
 * read is expected to give an empty result, never a number or an exception.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/level/StoryProblems.h"

using namespace Korvo::Blockhaul;

TEST(StoryProblemsTest, CalcAppliesTheOperator) {
  struct Case {
    const char* oper;
    int32_t a, b, expected;
  };
  const Case cases[] = {
      {"-", 3, 5, 0},      // never below zero
      {"-", 5, 3, 2},      {"-", 4, 4, 0},     {"x", 4, 3, 12},   {"x", 7, 0, 0},   {"+", 2, 3, 5},
      {"/", 7, 2, 3},      // any other operator divides, truncating toward zero
      {"/", -7, 2, -3},    {"÷", 9, 3, 3},     {":", 1, 4, 0},
      {"x", 2000000000, 2, INT32_MAX},         // saturates instead of wrapping
      {"+", INT32_MAX, 1, INT32_MAX},          {"/", INT32_MIN, -1, INT32_MAX},
      {"/", 7, 0, 7},      // a division by 0 leaves the count as it is
  };
  for (const auto& c : cases) EXPECT_EQ(StoryProblems::Calc(c.oper, c.a, c.b), c.expected) << c.oper << " " << c.a << " " << c.b;
}

TEST(StoryProblemsTest, LabelsSplitIntoOperatorAndAmount) {
  struct Case {
    const char* label;
    bool ok;
    const char* oper;
    int32_t amount;
  };
  const Case cases[] = {
      {"+5", true, "+", 5}, {"x2", true, "x", 2},  {"-3", true, "-", 3},   {"/2", true, "/", 2},
      {"÷4", true, "÷", 4}, {"x12", true, "x", 12}, {"x", false, "", 0},    {"", false, "", 0},
      {"+five", false, "", 0}, {"x2.5", false, "", 0}, {"+99999999999", false, "", 0},
  };
  for (const auto& c : cases) {
    auto label = StoryProblems::ParseLabel(c.label);
    // Stops the test before label is dereferenced if it is unexpectedly empty.
    ASSERT_EQ(label.has_value(), c.ok) << c.label;
    if (!c.ok) continue;
    EXPECT_EQ(label->oper, c.oper) << c.label;
    EXPECT_EQ(label->amount, c.amount) << c.label;
  }
  // 4 times 3 gives 12, while 4 minus 9 stops at 0 as in Calc.
  EXPECT_EQ(StoryProblems::Apply("x3", 4), 12);
  EXPECT_EQ(StoryProblems::Apply("-9", 4), 0);
  EXPECT_FALSE(StoryProblems::Apply("x", 4).has_value());
}

TEST(StoryProblemsTest, NumbersReadFromGateTexts) {
  EXPECT_EQ(ParseWholeNumber(" 42 "), 42);
  EXPECT_EQ(ParseWholeNumber("+7"), 7);
  EXPECT_EQ(ParseWholeNumber("-3"), -3);
  // The whole text must be a number, so a rest such as ".0" or " 2" refuses it.
  EXPECT_FALSE(ParseWholeNumber("3.0"));
  EXPECT_FALSE(ParseWholeNumber(""));
  EXPECT_FALSE(ParseWholeNumber("1 2"));
  EXPECT_EQ(ParseDecimalNumber("60"), 60.0f);
  EXPECT_EQ(ParseDecimalNumber("95.5"), 95.5f);
  EXPECT_EQ(ParseDecimalNumber("1e2"), 100.0f);
  EXPECT_FALSE(ParseDecimalNumber("far"));
  EXPECT_FALSE(ParseDecimalNumber("12m"));
  EXPECT_FALSE(ParseDecimalNumber("1e999"));
}
