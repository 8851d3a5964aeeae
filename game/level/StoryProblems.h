#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvo::Blockhaul {

// The arithmetic of the gates' labels.
class StoryProblems {
 public:
  // A gate label split into its operator (the first character) and its amount.
  struct Label {
    std::string oper;
    int32_t amount = 0;
  };

  // "-": value1 − value2, but never below 0; "x": value1 × value2; "+": value1 + value2;
  // any other operator: value1 ÷ value2 truncated toward zero. Results beyond the int32
  // range saturate, and a division by 0 leaves value1 as it is (the packaging check
  // refuses such a label, so a shipped level never has one).
  static int32_t Calc(std::string_view oper, int32_t value1, int32_t value2);

  // Reads a label such as "+5", "x2", "-3" or "/2": the operator is the first character
  // (a whole UTF-8 character, so "÷2" works), the amount the rest as a whole number.
  // Nothing when the label is empty or the amount does not parse ("x", "+five").
  static std::optional<Label> ParseLabel(std::string_view label);

  // Whether the operator is one of "-", "x", "+" (everything else divides).
  static bool IsKnownOperator(std::string_view oper);

  // Calc with a label's operator and amount; nothing when the label does not parse.
  static std::optional<int32_t> Apply(std::string_view label, int32_t value);
};

// Reads a whole number as the game's data files write it: optional spaces around an
// optional sign and decimal digits. Nothing for anything else or out of int32 range.
std::optional<int32_t> ParseWholeNumber(std::string_view text);
// Reads a decimal number (as "60", "-2.5", "1e3"); nothing for anything else.
std::optional<float> ParseDecimalNumber(std::string_view text);

}  // namespace Korvo::Blockhaul
